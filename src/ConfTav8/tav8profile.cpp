#include "tav8profile.h"
#include "cp1251.h"

ConfProfile tav8Profile() {
    ConfProfile p;
    p.mutexName = QStringLiteral("ConfTav8_FirstCopy");
    p.title = QStringLiteral("Таврис-08");
    p.caption = QStringLiteral("Конфигуратор Таврис-08 (вер.01.08.12)");

    // "ТАВРИ8" in code page 1251; a load compares bytes 0, 1, 4 and 5, so a file of the
    // four-zone panel ("ТАВРИ4") is refused by its last byte.
    p.signature.bytes = toCp1251(QStringLiteral("ТАВРИ8"));
    p.openFilter = QStringLiteral("Файлы конфигурации Таврис-08|*8_*.vsg|Все файлы|*.*");
    p.saveFilter = QStringLiteral("Файлы конфигурации ППК|*.vsg|Все файлы|*.*");
    p.savePreset = QStringLiteral("Tv8_");

    // In offline mode the port is not touched at exit.
    p.closePortWhenOffline = false;

    // Everything else is the profile's defaults: 19200 baud, a 2-tick watchdog, "Автономный"
    // with a top-most window, flags 0x40034 / 0x40010 / 0x40000, the write button sending the
    // first frame itself.
    return p;
}
