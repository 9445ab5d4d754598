#include "tav4profile.h"
#include "cp1251.h"

ConfProfile tav4Profile() {
    ConfProfile p;
    // Shared with the two communicator configurators: only one of the three runs at a time.
    p.mutexName = QStringLiteral("Davi03_RoverEviz");
    p.title = QStringLiteral("Таврис-04");
    p.caption = QStringLiteral("Конфигуратор Таврис-04 (вер.01.08.12)");

    // "ТАВРИ4" in code page 1251; a load compares bytes 0, 1, 4 and 5 (the default mask).
    p.signature.bytes = toCp1251(QStringLiteral("ТАВРИ4"));
    p.openFilter = QStringLiteral("Файлы конфигурации Таврис-04|*4_*.vsg|Все файлы|*.*");
    p.saveFilter = QStringLiteral("Файлы конфигурации ППК|*4*.vsg|Все файлы|*.*");
    p.savePreset = QStringLiteral("Tv4_");

    // The link, the offline mode and the message flags are those of the profile's defaults,
    // which are this program's own: 19200 baud without flow control, a 2-tick watchdog,
    // "Автономный" with a top-most window, flags 0x40034 / 0x40010 / 0x40000, and the write
    // button sending the first frame itself.
    return p;
}
