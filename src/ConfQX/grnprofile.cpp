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
    // The save preset is made from the module number each time (GrnForm::prepareSave). The
    // link, the offline mode and the message flags are the profile's defaults.

    // The factory settings come with the first showing only; the showing opens the port once
    // more and ends the program when that fails; offline there is no port to close at exit.
    p.setDefaultsInCreate = false;
    p.checkPortAtShow = true;
    p.closePortWhenOffline = false;
    return p;
}
