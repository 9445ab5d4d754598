#include "scriptedprompter.h"

MsgResult ScriptedPrompter::message(const QString& text, const QString& caption, quint32 flags) {
    const Box b{text, caption, flags};
    boxes << b;
    if (onBox)
        onBox(b);
    if (!answers.empty()) {
        const MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    return (flags & 0xFu) == MsgFlags::YesNo ? MsgResult::No : MsgResult::Ok;
}

std::optional<QString> ScriptedPrompter::openFile(const FileDialog& d) {
    openDialogs << d;
    if (openAnswers.empty())
        return std::nullopt;
    auto r = openAnswers.front();
    openAnswers.pop_front();
    return r;
}

std::optional<QString> ScriptedPrompter::saveFile(const FileDialog& d) {
    saveDialogs << d;
    if (saveAnswers.empty())
        return std::nullopt;
    auto r = saveAnswers.front();
    saveAnswers.pop_front();
    return r;
}

std::optional<QString> ScriptedPrompter::choosePort() {
    ++portDialogs;
    if (portAnswers.empty())
        return std::nullopt;
    auto r = portAnswers.front();
    portAnswers.pop_front();
    return r;
}
