#include "ltkcodes.h"
#include "cp1251.h"
#include "numbers.h"
#include <QSettings>
#include <algorithm>

const char* const PinSettingKey = "Pin/Default";

namespace {
// The PIN the communicators leave the factory with; used while no setting says otherwise.
QString factoryPin() {
    return QStringLiteral("5183");
}
} // namespace

quint8 codeByte(const QString& text) {
    return static_cast<quint8>(hexOr(text, 0) & 0xFF);
}

QString cellText(quint8 code) {
    return code == 0 || code == 0x0A ? QString() : hex2(code);
}

QString codeText(quint8 code) {
    return hex2(code);
}

QString switchOnText(quint8 code) {
    return code == 0x0A ? QString() : hex2(code);
}

quint8 gainCode(double ku) {
    const qint64 k = std::clamp<qint64>(roundHalfEven(ku), 1, 4);
    switch (k) {
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return 2;
    default:
        return 3;
    }
}

double gainFromByte(quint8 byte) {
    switch (byte >> 6) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 3;
    default:
        return 4;
    }
}

std::optional<quint16> parseAccount(const QString& text) {
    if (text.size() != 4)
        return std::nullopt;
    const auto v = parseHex(text);
    if (!v)
        return std::nullopt;
    return static_cast<quint16>(*v);
}

QString accountText(quint8 hi, quint8 lo) {
    return hex2(hi) + hex2(lo);
}

QString modeSuffix(int mode) {
    static const char* const suffixes[] = {"ltk4", "ltk8", "ltkS", "ltkM", "ltkU"};
    if (mode < 0 || mode > 4)
        return QString();
    return QString::fromLatin1(suffixes[mode]);
}

QString savePresetName(const QString& account, int mode) {
    // The identifier is typed freely; what it holds must not lead the dialog into another
    // folder, so separators and control characters are dropped.
    QString bare;
    for (const QChar c : account) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            continue;
        bare += c;
    }
    return bare + modeSuffix(mode);
}

quint8 restoreCode(quint8 breakRestore, quint8 shortRestore) {
    // The device has one restore code for both faults of the link line: the break's, or the
    // short circuit's when only that one is given.
    return breakRestore != 0 ? breakRestore : shortRestore;
}

bool isPinComplete(const QString& text) {
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::array<quint8, 4> pinBytes(const QString& text, bool on) {
    std::array<quint8, 4> out{{0, 0, 0, 0}};
    if (!on)
        return out;
    for (int i = 0; i < 4; ++i) {
        out[static_cast<size_t>(i)] = 0x20;
        if (i < text.size()) {
            bool ok = false;
            const QByteArray b = toCp1251(text.mid(i, 1), &ok);
            if (ok && b.size() == 1)
                out[static_cast<size_t>(i)] = static_cast<quint8>(b[0]);
        }
    }
    return out;
}

QString pinFromBytes(const std::array<quint8, 4>& codes, int count) {
    QString s;
    for (int i = 0; i < 4; ++i) {
        const quint8 c = codes[static_cast<size_t>(i)];
        if (i >= count || c == 0) {
            s += QLatin1Char(' ');
            continue;
        }
        const QString ch = fromCp1251(QByteArray(1, static_cast<char>(c)));
        s += ch.isEmpty() ? QString(QLatin1Char(' ')) : ch;
    }
    return s;
}

QString defaultPin(QSettings& settings) {
    const QString v = settings.value(QString::fromLatin1(PinSettingKey), factoryPin()).toString();
    return isPinComplete(v) ? v : factoryPin();
}

QString defaultPin() {
    QSettings settings(QSettings::UserScope, QStringLiteral("Tavris"), QStringLiteral("LTK"));
    return defaultPin(settings);
}
