/*
 * Each request is recorded first and then answered from the front of its own queue, so a cancelled
 * dialog is on record too. Message boxes also run onBox between the two steps, while the box
 * counts as open.
 */
#include "scriptedprompter.h"
#include <algorithm>

namespace {
std::optional<QString> takeFront(std::deque<std::optional<QString>>& q) {
    if (q.empty())
        return std::nullopt;
    // The answer is copied out before pop_front destroys it. A queued empty optional is used up as
    // one Cancel.
    const bool given = q.front().has_value();
    const QString value = given ? *q.front() : QString();
    q.pop_front();
    if (!given)
        return std::nullopt;
    return value;
}
} // namespace

MsgResult ScriptedPrompter::message(const QString& text, const QString& caption, quint32 flags) {
    const Box b{text, caption, flags};
    boxes << b;
    // A box opened from onBox raises openBoxes to 2 here.
    deepestNesting = std::max(deepestNesting, ++openBoxes);
    if (onBox)
        onBox(b);
    --openBoxes;
    // Looked up after onBox, so onBox can still queue this box's answer, and a nested box takes
    // its answer first.
    if (!answers.empty()) {
        const MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    // Just the low four bits are compared; higher flag bits do not hide a Yes/No box.
    return (flags & 0xFu) == MsgFlags::YesNo ? MsgResult::No : MsgResult::Ok;
}

std::optional<QString> ScriptedPrompter::openFile(const FileDialog& d) {
    openDialogs << d;
    return takeFront(openAnswers);
}

std::optional<QString> ScriptedPrompter::saveFile(const FileDialog& d) {
    saveDialogs << d;
    return takeFront(saveAnswers);
}

std::optional<QString> ScriptedPrompter::choosePort() {
    ++portDialogs;
    return takeFront(portAnswers);
}

std::optional<QString> ScriptedPrompter::inputBox(const QString& caption, const QString& prompt,
                                                  const QString& value) {
    inputs << Input{caption, prompt, value};
    return takeFront(inputAnswers);
}

std::optional<QList<Prompter::OrderItem>> ScriptedPrompter::orderItems(const OrderRequest& r) {
    orderDialogs << r;
    if (orderAnswers.empty())
        return std::nullopt;
    const std::optional<QList<int>> codes = orderAnswers.front();
    orderAnswers.pop_front();
    if (!codes)
        return std::nullopt;
    // The user can only move what the dialog offers: the left list and what stands right.
    QList<OrderItem> offered = r.left + r.right;
    QList<OrderItem> out;
    for (const int code : *codes) {
        const auto it = std::find_if(offered.begin(), offered.end(),
                                     [code](const OrderItem& i) { return i.code == code; });
        if (it == offered.end()) {
            qWarning("ordering dialog: code %d is not offered", code);
            continue;
        }
        out << *it;
        // A used item is no longer offered, so repeating its code warns unless another item shares
        // it.
        offered.erase(it);
    }
    return out;
}
