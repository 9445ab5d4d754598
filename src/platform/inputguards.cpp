#include "inputguards.h"
#include "cp1251.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The key filter of a number edit: a key press that would put a character into the edit
// passes only when the character is allowed; Backspace passes, and so do keys that carry no
// character (arrows, Home, End, Delete). A Ctrl combination passes only when the control
// character it carries (Ctrl+V is 22) is in the allowed set. Tab and Shift+Tab move the focus to
// the next control and never reach the edit's text, so they pass as well: dropping them would hold
// the keyboard focus in the edit.
class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, bool (*allowed)(QChar)) : QObject(parent), m_allowed(allowed) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete ||
            k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        const bool ctrl = k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (ctrl) {
            // Ctrl+A is control character 1, Ctrl+Z 26, whatever text the platform attaches.
            if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z &&
                m_allowed(QChar(static_cast<char16_t>(k->key() - Qt::Key_A + 1))))
                return false;
            return true;
        }
        if (t.size() == 1 && m_allowed(t[0]))
            return false;
        return true; // dropped
    }

private:
    bool (*m_allowed)(QChar);
};

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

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

void installKeyFilter(QLineEdit* edit, bool (*allowed)(QChar)) {
    edit->installEventFilter(new KeyFilter(edit, allowed));
}

void installUpperCase(QLineEdit* edit) {
    edit->setValidator(new UpperCaseValidator(edit));
}

void installDeviceTextGuard(QLineEdit* edit) {
    edit->setValidator(new DeviceTextValidator(edit));
}
