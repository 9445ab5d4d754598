#include "ltkprofile.h"
#include "cp1251.h"

ConfProfile ltkProfile() {
    ConfProfile p;
    // Shared with the panel configurator and the GPRS communicator configurator: only one of
    // the three runs at a time.
    p.mutexName = QStringLiteral("Davi03_RoverEviz");
    p.title = QStringLiteral("Таврис ЛТК");
    p.caption = QStringLiteral("Конфигуратор ЛТК (01.08.12)");
    p.signature.bytes = toCp1251(QStringLiteral("ТАВРИЛ"));
    // The K of the open filter's description is the Latin letter.
    p.openFilter = QStringLiteral("Файлы конфигурации ЛТK|*ltk?.vsg|Все файлы|*.*");
    p.saveFilter = QStringLiteral("Файлы конфигурации ППК|*ltk*.vsg|Все файлы|*.*");
    p.defaultExt = QStringLiteral("*.vsg");
    p.badSignatureText = QStringLiteral("Файл конфигурации не для этого устройства!");
    p.badSignatureCaption = QStringLiteral("Загрузка конфигурации");
    // The communicator paces the line with XON/XOFF in both directions.
    p.port.softwareFlowControl = true;
    p.setDefaultsInCreate = false;
    p.closePortWhenOffline = false;
    return p;
}
