/*
 * Shows each request as a modal Qt dialog over m_parent and turns the outcome into the Prompter's
 * own types. message() decodes the flag word, builds the box from the result and maps the pressed
 * button back. The two file dialogs share setup(), while the port and ordering requests are passed
 * on to their own dialog classes. No dialog object outlives its call.
 */
#include "qtprompter.h"
#include "orderdialog.h"
#include "portdialog.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

MsgResult QtPrompter::message(const QString& text, const QString& caption, quint32 flags) {
    const MsgSpec spec = decodeMsgFlags(flags);
    QMessageBox box(m_parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (spec.icon) {
    case MsgSpec::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgSpec::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgSpec::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgSpec::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgSpec::NoIcon:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // Maps case by case because the numbers differ: Yes is 6 in MsgResult but 0x4000 in Qt.
    const auto standard = [](MsgResult r) {
        switch (r) {
        case MsgResult::Yes:
            return QMessageBox::Yes;
        case MsgResult::No:
            return QMessageBox::No;
        case MsgResult::Cancel:
            return QMessageBox::Cancel;
        case MsgResult::Ok:
            break;
        }
        return QMessageBox::Ok;
    };
    QMessageBox::StandardButtons set;
    for (const MsgResult r : spec.buttons)
        set |= standard(r);
    box.setStandardButtons(set);
    box.setDefaultButton(standard(spec.defaultButton));
    // Escape and the window's close button answer with this button: Cancel when offered, otherwise
    // No. With a lone OK, Qt picks that button itself.
    if (spec.buttons.contains(MsgResult::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (spec.buttons.contains(MsgResult::No))
        box.setEscapeButton(QMessageBox::No);
    if (spec.topMost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The programs speak Russian.
    if (auto* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Да"));
    // button() returns null for a button that is not in the set, so each new text is guarded.
    if (auto* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("Нет"));
    if (auto* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Отмена"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Ok:
        return MsgResult::Ok;
    default:
        // Closed by the window's close button: the answer of the escape button.
        return spec.buttons.contains(MsgResult::No) ? MsgResult::No : MsgResult::Ok;
    }
}

namespace {
void setup(QFileDialog& dlg, const Prompter::FileDialog& d) {
    dlg.setNameFilter(QString());
    // qtFilter joins its entries with ";;"; splitting there again gives the list that
    // setNameFilters takes.
    dlg.setNameFilters(qtFilter(d.filter).split(QStringLiteral(";;")));
    // Qt appends this to a typed name that has no suffix: with "*.vsg", unit1 becomes unit1.vsg.
    dlg.setDefaultSuffix(bareExtension(d.defaultExt));
    dlg.setOption(QFileDialog::DontUseNativeDialog, false);
    dlg.setSizeGripEnabled(true);
}
} // namespace

std::optional<QString> QtPrompter::openFile(const FileDialog& d) {
    QFileDialog dlg(m_parent);
    setup(dlg, d);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtPrompter::saveFile(const FileDialog& d) {
    QFileDialog dlg(m_parent);
    setup(dlg, d);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet, which ExistingFile in openFile
    // refuses.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.selectFile(d.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtPrompter::choosePort() {
    // No value can mean Cancel or an accepted blank name; the caller cannot tell them apart.
    return PortDialog::choose(m_parent);
}

std::optional<QString> QtPrompter::inputBox(const QString& caption, const QString& prompt,
                                            const QString& value) {
    QInputDialog dlg(m_parent);
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Отмена"));
    // Cancel gives no value, while OK on an emptied field gives an empty string; the text is not
    // trimmed.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

std::optional<QList<Prompter::OrderItem>> QtPrompter::orderItems(const OrderRequest& r) {
    return OrderDialog::choose(m_parent, r);
}
