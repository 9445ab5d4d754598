#include "ltkareas.h"
#include "cp1251.h"
#include "numbers.h"

namespace {

bool isBlank(QChar c) {
    return c.unicode() <= 32;
}

// The length of the character at i: 2 for a surrogate pair, else 1.
qsizetype charLength(const QString& t, qsizetype i) {
    return t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
}

// Appends the codes as one area, or nothing when the text does not fit.
AreaResult appendArea(WriteList& list, quint16 base, const QString& text, int maxChars,
                      const QByteArray& codes) {
    AreaResult r;
    r.given = codes.isEmpty() ? 0 : 1;
    if (codes.size() > maxChars) {
        r.status = AreaResult::TooLong;
        r.text = text;
        r.given = 0;
        return r;
    }
    quint16 addr = base;
    for (const char c : codes)
        list.add(addr++, static_cast<quint8>(c));
    list.add(addr, AreaTerminator);
    return r;
}

} // namespace

QString trimArea(const QString& text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

AreaResult AddTextRecords(WriteList& list, quint16 base, const QString& text, int maxChars) {
    const QString t = trimArea(text);
    QByteArray codes;
    codes.reserve(t.size());
    // One character at a time, so that a character without a code is named exactly (and a
    // surrogate pair counts as the one character it is).
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype len = charLength(t, i);
        const QString ch = t.mid(i, len);
        bool ok = false;
        const QByteArray b = toCp1251(ch, &ok);
        if (!ok || b.size() != 1) {
            AreaResult r;
            r.status = AreaResult::NoCode;
            r.text = ch;
            return r;
        }
        codes += b;
        i += len - 1;
    }
    return appendArea(list, base, text, maxChars, codes);
}

int dialCode(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    switch (u) {
    case u'U':
    case u'u':
    case u'Г':
    case u'г':
        return DialCodeU;
    case u'G':
    case u'g':
    case u'П':
    case u'п':
        return DialCodeG;
    default:
        return -1;
    }
}

QChar dialChar(quint8 code) {
    if (code == DialCodeU)
        return QChar(u'г');
    if (code == DialCodeG)
        return QChar(u'п');
    const QString s = fromCp1251(QByteArray(1, static_cast<char>(code | 0x30)));
    return s.isEmpty() ? QChar(QChar::ReplacementCharacter) : s[0];
}

bool isDialKey(QChar c) {
    return dialCode(c) >= 0;
}

bool isGsmKey(QChar c) {
    return c == QLatin1Char('+') || (c >= u'0' && c <= u'9');
}

AreaResult AddDialRecords(WriteList& list, quint16 base, const QString& text, int maxChars) {
    const QString t = trimArea(text);
    QByteArray codes;
    codes.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const int code = dialCode(t[i]);
        if (code < 0) {
            // Read as a one-digit number, anything but a digit is a conversion error.
            AreaResult r;
            r.status = AreaResult::BadChar;
            r.text = t.mid(i, charLength(t, i));
            return r;
        }
        codes += static_cast<char>(code);
    }
    return appendArea(list, base, text, maxChars, codes);
}

namespace {

template <class CharOf>
AreaRead readArea(const std::vector<DevFrame>& records, int pos, int maxChars, CharOf charOf) {
    AreaRead r;
    const int n = static_cast<int>(records.size());
    if (pos < 0 || pos >= n)
        return r;
    if (records[static_cast<size_t>(pos)].Data == AreaTerminator)
        return r; // the terminator alone: consumed, the edit stays empty
    int taken = 0;
    while (taken < maxChars && pos + taken < n) {
        const quint8 d = records[static_cast<size_t>(pos + taken)].Data;
        if (d == AreaTerminator)
            break; // left for the walk
        r.text += charOf(d);
        ++taken;
    }
    r.taken = taken > 0 ? taken : 1;
    return r;
}

} // namespace

AreaRead readTextArea(const std::vector<DevFrame>& records, int pos, int maxChars) {
    return readArea(records, pos, maxChars, [](quint8 d) {
        const QString s = fromCp1251(QByteArray(1, static_cast<char>(d)));
        return s.isEmpty() ? QString(QChar(QChar::ReplacementCharacter)) : s;
    });
}

AreaRead readDialArea(const std::vector<DevFrame>& records, int pos, int maxChars) {
    return readArea(records, pos, maxChars, [](quint8 d) { return QString(dialChar(d)); });
}

QString areaErrorText(const AreaResult& r) {
    switch (r.status) {
    case AreaResult::BadChar:
        return conversionErrorText(r.text);
    case AreaResult::NoCode:
        return QStringLiteral("Символ '%1' не может быть записан в устройство").arg(r.text);
    case AreaResult::TooLong:
        return QStringLiteral("Текст '%1' не помещается в память устройства").arg(r.text);
    case AreaResult::Ok:
        break;
    }
    return QString();
}
