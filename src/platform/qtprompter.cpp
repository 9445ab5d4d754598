#include "qtprompter.h"
#include "portdialog.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

MsgResult QtPrompter::message(const QString& text, const QString& caption, quint32 flags) {
    QMessageBox box(m_parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (flags & 0xF0u) {
    case MsgFlags::IconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgFlags::IconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgFlags::IconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgFlags::IconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    QList<QMessageBox::StandardButton> buttons;
    switch (flags & 0xFu) {
    case MsgFlags::OkCancel:
        buttons = {QMessageBox::Ok, QMessageBox::Cancel};
        break;
    case MsgFlags::YesNoCancel:
        buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        break;
    case MsgFlags::YesNo:
        buttons = {QMessageBox::Yes, QMessageBox::No};
        break;
    default:
        buttons = {QMessageBox::Ok};
        break;
    }
    QMessageBox::StandardButtons set;
    for (auto b : buttons)
        set |= b;
    box.setStandardButtons(set);
    const int defIndex = static_cast<int>((flags >> 8) & 0xFu);
    if (defIndex < buttons.size())
        box.setDefaultButton(buttons[defIndex]);
    if (flags & MsgFlags::TopMost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Translate Qt's button texts: the programs speak Russian.
    if (auto* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Да"));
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
    default:
        return (flags & 0xFu) == MsgFlags::YesNo ? MsgResult::No : MsgResult::Ok;
    }
}

namespace {
void setup(QFileDialog& dlg, const Prompter::FileDialog& d) {
    dlg.setNameFilter(QString());
    dlg.setNameFilters(qtFilter(d.filter).split(QStringLiteral(";;")));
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
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.selectFile(d.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtPrompter::choosePort() { return PortDialog::choose(m_parent); }
