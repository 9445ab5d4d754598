/*
 * Declares a Prompter whose dialogs open over one parent widget, which can be changed between
 * calls.
 */
#pragma once
#include "prompter.h"

class QWidget;

// The Prompter of the running programs: modal Qt message boxes and dialogs.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    MsgResult message(const QString& text, const QString& caption, quint32 flags) override;
    std::optional<QString> openFile(const FileDialog& d) override;
    std::optional<QString> saveFile(const FileDialog& d) override;
    std::optional<QString> choosePort() override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& value) override;
    std::optional<QList<OrderItem>> orderItems(const OrderRequest& r) override;

private:
    // Not owned and may be null; a widget set here must outlive its use or be replaced through
    // setParent() first.
    QWidget* m_parent;
};
