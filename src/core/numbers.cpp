#include "numbers.h"
#include <cfenv>
#include <cmath>

std::optional<quint32> parseHex(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    quint64 v = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else
            return std::nullopt;
        v = (v << 4) | static_cast<quint64>(d);
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<quint32>(v);
}

quint32 hexOr(const QString& text, quint32 fallback) {
    return parseHex(text).value_or(fallback);
}

std::optional<qint32> parseDecimal(const QString& text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return std::nullopt;
    qint64 v = 0;
    for (; i < n; ++i) {
        const ushort u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        v = v * 10 + (u - '0');
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return std::nullopt;
    return static_cast<qint32>(v);
}

std::optional<quint32> parseUnsigned32(const QString& text) {
    QStringView s(text);
    while (!s.isEmpty() && s.front() == QLatin1Char(' '))
        s = s.mid(1);
    if (!s.isEmpty() && s.front() == QLatin1Char('+'))
        s = s.mid(1);
    if (s.isEmpty())
        return std::nullopt;
    quint64 v = 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + static_cast<quint64>(c.unicode() - '0');
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<quint32>(v);
}

qint32 decimalOr(const QString& text, qint32 fallback) {
    return parseDecimal(text).value_or(fallback);
}

qint64 roundHalfEven(double value) {
    // nearbyint follows the current rounding mode; the programs never change it from
    // round-to-nearest-even, but say so explicitly for the reader.
    const int old = std::fegetround();
    if (old != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (old != FE_TONEAREST)
        std::fesetround(old);
    return static_cast<qint64>(r);
}

QString hex2(quint8 value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString conversionErrorText(const QString& text) {
    return QStringLiteral("'%1' - недопустимое целое значение").arg(text);
}
