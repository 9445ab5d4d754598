#pragma once
// Input guards of the forms' edits.
//
// API (stable):
//   installKeyFilter(QLineEdit*, bool (*allowed)(QChar))  drops key presses whose character
//       is not allowed (Backspace and keys without a character, such as the arrows, pass);
//       a Ctrl combination passes only when its control character is allowed (Ctrl+C is
//       3, Ctrl+V 22, Ctrl+X 24)
//   installUpperCase(QLineEdit*)   letters typed or pasted turn to upper case
//   installDeviceTextGuard(QLineEdit*)  typed or pasted text that its area could not hold (a
//       character without a code page 1251 code, or a control character) is refused as a
//       whole; the length limit stays the edit's own maxLength
//   DeviceTextValidator            the validator behind that guard; acceptable(text) is its
//                                  rule
#include <QChar>
#include <QValidator>

class QLineEdit;

// Keeps a device text field to what its area can hold: characters with a code page 1251 code
// and no control characters (a pasted control character could be the area's terminator).
class DeviceTextValidator : public QValidator {
    Q_OBJECT
public:
    explicit DeviceTextValidator(QObject* parent = nullptr) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;

    static bool acceptable(const QString& text);
};

void installKeyFilter(QLineEdit* edit, bool (*allowed)(QChar));
void installUpperCase(QLineEdit* edit);
void installDeviceTextGuard(QLineEdit* edit);
