#pragma once
#include <QDialog>
#include <optional>

class QComboBox;

// Port choice: the machine's serial ports in an editable field that has the keyboard focus,
// so a typed path (a pseudo-terminal, /dev/ttyUSB0) and Enter open it. Escape or Cancel is a
// failure to open.
class PortDialog : public QDialog {
    Q_OBJECT
public:
    explicit PortDialog(QWidget* parent = nullptr);
    QString portName() const;

    static std::optional<QString> choose(QWidget* parent);

private:
    QComboBox* m_combo;
};
