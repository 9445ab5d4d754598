#include "cp1251.h"
#include <QStringDecoder>
#include <QStringEncoder>

QByteArray toCp1251(const QString& text, bool* ok) {
    QStringEncoder enc("windows-1251");
    // A Qt built without the converter has no such encoder: nothing comes out.
    if (!enc.isValid()) {
        if (ok)
            *ok = false;
        return {};
    }
    // One code point at a time: the encoder drops some characters without a code (U+FEFF and
    // the other invisible ones) instead of substituting them, and keeps a trailing high
    // surrogate back waiting for its pair. Each code point gives exactly one byte here, 0x1A
    // for a character without a code and for a surrogate without its pair. The encoder's
    // error flag stays set once raised, so a code point is judged by its own output: one
    // byte, and 0x1A only for U+001A itself.
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        const qsizetype len =
            c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        QByteArray b;
        if (!(len == 1 && c.isSurrogate()))
            b = enc.encode(QStringView(text).mid(i, len));
        if (b.size() == 1 && (b[0] != '\x1A' || c.unicode() == 0x1A)) {
            out += b;
        } else {
            out += '\x1A';
            all = false;
        }
        i += len;
    }
    if (ok)
        *ok = all;
    return out;
}

QString fromCp1251(const QByteArray& bytes) {
    QStringDecoder dec("windows-1251");
    return dec.decode(bytes);
}

bool isCp1251(const QString& text) {
    bool ok = false;
    toCp1251(text, &ok);
    return ok;
}
