/*
 * Offers the serial ports found while the dialog is being built and returns the text of the field,
 * whether picked or typed. choose() runs the dialog and reads portName() after OK; the port itself
 * is not opened or checked here.
 */
#include "portdialog.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

PortDialog::PortDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PortDialog"));
    setWindowTitle(QStringLiteral("Выбор порта"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Последовательный порт:"), this));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("PortCombo"));
    m_combo->setEditable(true);
    // With the default policy, Enter would also add the typed text to the list.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumContentsLength(24);
    // Listed ports appear by their full system location, such as /dev/ttyUSB0, the same form a
    // user would type.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        m_combo->addItem(info.systemLocation());
    lay->addWidget(m_combo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Открыть"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter in the editable field accepts the dialog.
    connect(m_combo->lineEdit(), &QLineEdit::returnPressed, this, &QDialog::accept);
    lay->addWidget(buttons);
    m_combo->setFocus();
    setFocusProxy(m_combo);
}

QString PortDialog::portName() const {
    return m_combo->currentText().trimmed();
}

std::optional<QString> PortDialog::choose(QWidget* parent) {
    PortDialog dlg(parent);
    // A blank field accepted with OK counts as no choice, just as Cancel does; portName() trims,
    // so spaces alone are blank too.
    if (dlg.exec() != QDialog::Accepted || dlg.portName().isEmpty())
        return std::nullopt;
    return dlg.portName();
}
