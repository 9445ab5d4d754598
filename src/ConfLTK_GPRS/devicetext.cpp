/*
 * Answers Invalid, not Intermediate, so a typed or pasted edit with one bad character is refused
 * whole.
 */
#include "devicetext.h"
#include "cp1251.h"

bool DeviceTextValidator::acceptable(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20)
            return false;
    return isCp1251(text);
}

QValidator::State DeviceTextValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    return acceptable(input) ? Acceptable : Invalid;
}
