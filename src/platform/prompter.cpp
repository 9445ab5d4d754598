/*
 * Translates Windows-style dialog arguments, namely filter strings, default extensions and message
 * flag words, into forms that Qt dialogs can use; the functions keep no state.
 */
#include "prompter.h"

QString qtFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs, so an unpaired last part, such as the one after a closing '|', is
    // dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // In a Qt wildcard "*.*" demands a dot in the name, which would hide files without an
        // extension.
        if (patterns == QLatin1String("*.*"))
            patterns = QStringLiteral("*");
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString bareExtension(const QString& defaultExt) {
    QString e = defaultExt;
    while (e.startsWith(QLatin1Char('*')) || e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return e;
}

// For example, 0x124 gives the Question icon (0x20), the buttons Yes and No (0x4) and default
// index 1, which is No.
MsgSpec decodeMsgFlags(quint32 flags) {
    MsgSpec m;
    switch (flags & 0xF0u) {
    case MsgFlags::IconError:
        m.icon = MsgSpec::Error;
        break;
    case MsgFlags::IconQuestion:
        m.icon = MsgSpec::Question;
        break;
    case MsgFlags::IconWarning:
        m.icon = MsgSpec::Warning;
        break;
    case MsgFlags::IconInformation:
        m.icon = MsgSpec::Information;
        break;
    default:
        break;
    }
    switch (flags & 0xFu) {
    case MsgFlags::OkCancel:
        m.buttons = {MsgResult::Ok, MsgResult::Cancel};
        break;
    case MsgFlags::YesNoCancel:
        m.buttons = {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
        break;
    case MsgFlags::YesNo:
        m.buttons = {MsgResult::Yes, MsgResult::No};
        break;
    default:
        m.buttons = {MsgResult::Ok};
        break;
    }
    const int def = static_cast<int>((flags >> 8) & 0xFu);
    // Each case above fills buttons, so first() has an element; an index past the end, such as 2
    // with Yes and No, falls back to Yes.
    m.defaultButton = m.buttons.value(def, m.buttons.first());
    m.topMost = (flags & MsgFlags::TopMost) != 0;
    return m;
}
