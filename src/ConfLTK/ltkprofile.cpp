#include "ltkprofile.h"
#include "cp1251.h"
#include "ltkprofilebase.h"

ConfProfile ltkProfile() {
    ConfProfile p = ltkProfileBase();
    p.title = QStringLiteral("Таврис ЛТК");
    p.caption = QStringLiteral("Конфигуратор ЛТК (01.08.12)");
    p.signature.bytes = toCp1251(QStringLiteral("ТАВРИЛ"));
    // The K of the open filter's description is the Latin letter.
    p.openFilter = QStringLiteral("Файлы конфигурации ЛТK|*ltk?.vsg|Все файлы|*.*");
    p.saveFilter = QStringLiteral("Файлы конфигурации ППК|*ltk*.vsg|Все файлы|*.*");
    return p;
}
