#include "grnprofile.h"
#include "cp1251.h"

ConfProfile grnProfile() {
    ConfProfile p;
    p.mutexName = QStringLiteral("ConfGRN_FirstCopy");
    p.title = QStringLiteral("Таврис ГРН");
    p.caption = QStringLiteral("Конфигуратор ГРН (01.08.12)");

    p.signature.bytes = toCp1251(QStringLiteral("ТАВГРН"));
    p.openFilter = QStringLiteral("Файлы конфигурации ГРН|g*_*.vsg|Все файлы|*.*");
    // The second entry also shows only names that contain grn.
    p.saveFilter = QStringLiteral("Файлы конфигурации ППК|*grn*.vsg|Все файлы|*grn*.*");
    p.defaultExt = QStringLiteral("*.vsg");
    p.savePreset.clear(); // made from the module number each time (GrnForm::prepareSave)

    p.watchdogTicks = 2;
    p.firstPollTicks = 2;
    p.buttonSendsFirstFrame = true;
    p.offlineStatus = QStringLiteral("Автономный");
    p.offlineTopMost = true;
    p.offlineQuestionFlags = 0x40034;
    p.wrongTypeFlags = 0x40010;
    p.writeFailFlags = 0x40000;
    p.errorFlags = 0x40010;
    p.exitFlags = 0x40124;

    // The factory settings come with the first showing only; the showing opens the port once
    // more and ends the program when that fails; offline there is no port to close at exit.
    p.setDefaultsInCreate = false;
    p.checkPortAtShow = true;
    p.closePortWhenOffline = false;
    return p;
}
