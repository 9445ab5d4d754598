#include "dv3profile.h"
#include "cp1251.h"

ConfProfile dv3Profile() {
    ConfProfile p;
    p.mutexName = QStringLiteral("ConfDV3_FirstCopy");
    p.title = QStringLiteral("Таврис ДВ3");
    p.caption = QStringLiteral("Конфигуратор Таврис ДВ3 (вер. 01.08.12)");

    // Three Cyrillic capitals, an underscore and two Latin capitals; bytes 0, 1, 4 and 5 are
    // compared on load.
    p.signature.bytes = toCp1251(QStringLiteral("ТАВ_DB"));
    p.openFilter = QStringLiteral("Файлы конфигурации DB|D*_*.vsg|Все файлы|*.*");
    p.saveFilter = QStringLiteral("Файлы конфигурации ППК|*.vsg|Все файлы|*.*");
    // The save preset is made from the expander number each time (DV3Form::prepareSave).

    // The menu item starts disabled; the first answer of the device enables it for good.
    p.itemWrLatches = true;
    p.itemWrEnabledAtStart = false;

    p.offlineStatus = QStringLiteral("Автономный режим");
    p.offlineTopMost = false;

    // Nothing of this program is top-most.
    p.offlineQuestionFlags = 0x34;
    p.wrongTypeFlags = 0x10;
    p.writeFailFlags = 0x00;
    p.errorFlags = 0x10;
    p.exitFlags = 0x124;

    // No factory settings while the window is created (they come when it is shown); the port
    // is checked once more when shown; an offline exit leaves the port alone.
    p.setDefaultsInCreate = false;
    p.checkPortAtShow = true;
    p.closePortWhenOffline = false;
    return p;
}
