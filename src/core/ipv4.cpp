#include "ipv4.h"

namespace {
// A decimal octet: one or more ASCII digits and nothing else, value 0 to 255.
bool octet(QStringView s, quint32* out) {
    if (s.isEmpty())
        return false;
    quint32 v = 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + static_cast<quint32>(c.unicode() - '0');
        if (v > 255)
            return false;
    }
    *out = v;
    return true;
}
} // namespace

QString IpToText(quint32 value) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 24) & 0xFF);
}

quint32 TextToIp(const QString& text) {
    QStringView rest(text);
    quint32 result = 0;
    for (int i = 0; i < 3; ++i) {
        const auto dot = rest.indexOf(QLatin1Char('.'));
        // The dot stands after one to three characters.
        if (dot < 1 || dot > 3)
            return 0;
        quint32 v = 0;
        if (!octet(rest.left(dot), &v))
            return 0;
        result |= v << (8 * i);
        rest = rest.mid(dot + 1);
    }
    quint32 v = 0;
    if (!octet(rest, &v))
        return 0;
    return result | (v << 24);
}
