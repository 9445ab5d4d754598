#pragma once
#include <QValidator>

// Keeps a device text field to what its area can hold: characters with a code page 1251 code
// and no control characters (a pasted control character could be the area's terminator).
// The length limit is the edit's own maxLength.
class DeviceTextValidator : public QValidator {
    Q_OBJECT
public:
    explicit DeviceTextValidator(QObject* parent = nullptr) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;

    static bool acceptable(const QString& text);
};
