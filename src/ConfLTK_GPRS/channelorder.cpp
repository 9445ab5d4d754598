/*
 * Converts between the channel check boxes, the texts of the three order combos and the bytes
 * stored for them, keeping no state. The tag from enabledTag tells enabledNames what to offer and
 * resolve what to accept. The combo tags from resolve feed orderByte, and channelsByPosition turns
 * that byte back into channels.
 */
#include "channelorder.h"

namespace ChannelOrder {

QString channelName(int channel) {
    switch (channel) {
    case TL:
        return QStringLiteral("Телефонная линия");
    case GSM:
        return QStringLiteral("GSM - канал");
    case GPRS:
        return QStringLiteral("GPRS - канал");
    default:
        return QString();
    }
}

QStringList channelNames() {
    return {channelName(TL), channelName(GSM), channelName(GPRS)};
}

// Telephone line and GPRS give 0x11 + 0x41 = 0x52, a count of 2. Three channels give 0x73, so the
// count never carries into bit 4.
int enabledTag(bool tl, bool gsm, bool gprs) {
    int tag = 0;
    if (tl)
        tag += 0x11;
    if (gsm)
        tag += 0x21;
    if (gprs)
        tag += 0x41;
    return tag;
}

QStringList enabledNames(int tag) {
    QStringList names;
    for (int ch = 1; ch <= Count; ++ch)
        if (tagHas(tag, ch))
            names << channelName(ch);
    return names;
}

// Tags {2, 1, 255} give (1 << 2) | (2 << 0) = 6, which channelsByPosition reads back as {2, 1, 0}.
quint8 orderByte(const std::array<int, Count>& comboTags) {
    int order = 0;
    for (int n = 1; n <= Count; ++n) {
        const int t = comboTags[static_cast<size_t>(n - 1)];
        if (t >= 1 && t <= Count)
            order |= n << (2 * (t - 1));
    }
    return static_cast<quint8>(order);
}

std::array<int, Count> channelsByPosition(quint8 order) {
    std::array<int, Count> channels{{0, 0, 0}};
    for (int p = 1; p <= Count; ++p)
        for (int t = 1; t <= Count; ++t)
            if (((order >> (2 * (t - 1))) & 0x03) == p) {
                channels[static_cast<size_t>(p - 1)] = t;
                // Two channels may claim one position: order 5 gives {1, 0, 0}.
                break;
            }
    return channels;
}

Resolution resolve(int tag, const std::array<QString, Count>& comboTexts) {
    Resolution r;
    const int shown = tagCount(tag);
    for (int p = 1; p <= Count; ++p) {
        const size_t i = static_cast<size_t>(p - 1);
        if (p > shown) {
            r.tags[i] = NotUsed;
            continue;
        }
        int channel = 0;
        for (int ch = 1; ch <= Count; ++ch)
            if (comboTexts[i] == channelName(ch))
                channel = ch;
        // Earlier tags are real channels here, because a failed group returns at once.
        bool taken = false;
        for (size_t j = 0; j < i; ++j)
            taken = taken || r.tags[j] == channel;
        if (channel == 0 || !tagHas(tag, channel) || taken) {
            // Nothing further is resolved: the write stops at this group.
            r.tags[i] = NotUsed;
            r.failedPosition = p;
            for (size_t j = i + 1; j < static_cast<size_t>(Count); ++j)
                r.tags[j] = NotUsed;
            return r;
        }
        r.tags[i] = channel;
    }
    return r;
}

QString undefinedChannelText(int position) {
    return QStringLiteral("Не определен канал №%1!").arg(position);
}

} // namespace ChannelOrder
