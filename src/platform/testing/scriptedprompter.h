#pragma once
#include "prompter.h"
#include <QList>
#include <QString>
#include <deque>
#include <functional>

// A Prompter for tests: records every box and dialog and answers from queues. A box with no
// queued answer gets No for Yes/No boxes and Ok otherwise; a dialog with none is cancelled.
class ScriptedPrompter : public Prompter {
public:
    struct Box {
        QString text;
        QString caption;
        quint32 flags;
    };
    QList<Box> boxes;
    std::deque<MsgResult> answers;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> portAnswers;
    // Input boxes as shown, and the answers they get (nothing: Cancel; none queued: Cancel).
    struct Input {
        QString caption;
        QString prompt;
        QString value;
    };
    QList<Input> inputs;
    std::deque<std::optional<QString>> inputAnswers;
    // Answers of the ordering dialog: the codes of the items moved to the right list, in
    // their order (each must be an offered item), or nothing for Cancel. With no queued
    // answer the dialog is cancelled.
    std::deque<std::optional<QList<int>>> orderAnswers;
    QList<OrderRequest> orderDialogs;
    QList<FileDialog> openDialogs;
    QList<FileDialog> saveDialogs;
    int portDialogs = 0;
    // Runs inside every message box, as the event loop of a modal box would (optional).
    std::function<void(const Box&)> onBox;
    // Message boxes open at this moment (onBox runs inside one), and the most that were ever
    // open at once: 1 as long as no box has opened inside another.
    int openBoxes = 0;
    int deepestNesting = 0;

    MsgResult message(const QString& text, const QString& caption, quint32 flags) override;
    std::optional<QString> openFile(const FileDialog& d) override;
    std::optional<QString> saveFile(const FileDialog& d) override;
    std::optional<QString> choosePort() override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& value) override;
    std::optional<QList<OrderItem>> orderItems(const OrderRequest& r) override;

    void answer(MsgResult r) { answers.push_back(r); }
    void clear() { boxes.clear(); }
    // How many of the boxes shown so far had exactly this text.
    int boxCount(const QString& text) const {
        int n = 0;
        for (const Box& b : boxes)
            n += b.text == text;
        return n;
    }
    bool boxShown(const QString& text) const { return boxCount(text) > 0; }
    // The texts of the boxes shown so far, in order.
    QStringList texts() const {
        QStringList t;
        for (const Box& b : boxes)
            t << b.text;
        return t;
    }
};
