#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// The order of the notification channels of the LTK-GPRS communicator, as logic without
// widgets. A channel is numbered 1 (telephone line), 2 (GSM) or 3 (GPRS); positions in the
// order are 1 (first), 2 (second) and 3 (third).
namespace ChannelOrder {

constexpr int TL = 1;
constexpr int GSM = 2;
constexpr int GPRS = 3;
constexpr int Count = 3;

// Combo tag of a group that takes no part in the order.
constexpr int NotUsed = 255;

// "Телефонная линия", "GSM - канал", "GPRS - канал" for 1, 2, 3; empty for anything else.
QString channelName(int channel);
// The three names, channel 1 first.
QStringList channelNames();

// The tag of the channel group box: 0x11, 0x21 and 0x41 summed over the channels that are on,
// so bits 4 to 6 mark the channels and bits 0 and 1 hold their count.
int enabledTag(bool tl, bool gsm, bool gprs);
inline int tagCount(int tag) {
    return tag & 0x03;
}
inline bool tagHas(int tag, int channel) {
    return channel >= 1 && channel <= Count && (tag & (0x10 << (channel - 1))) != 0;
}
// The byte of the enabled channels: bit 0 telephone line, bit 1 GSM, bit 2 GPRS.
inline quint8 enabledByte(int tag) {
    return static_cast<quint8>((tag >> 4) & 0x07);
}
// The names of the channels that are on, in channel order.
QStringList enabledNames(int tag);

// The order byte from the combo tags: combo N (1 to 3) with tag t in 1..3 puts N into the two
// bits at 2 * (t - 1); any other tag adds nothing.
quint8 orderByte(const std::array<int, Count>& comboTags);

// The channel that each position holds in an order byte: for position p the first channel t
// (1, 2, 3 in this order) whose two bits hold p, or 0 when no channel holds p.
std::array<int, Count> channelsByPosition(quint8 order);

// What the resolution of the three order combos gives.
struct Resolution {
    // The combo tags: a channel number, or NotUsed for a group that is not shown.
    std::array<int, Count> tags{{0, 0, 0}};
    // 0 when every shown group names a distinct channel that is on; otherwise the position
    // (1 to 3) of the first group whose combo is empty, names no channel that is on, or
    // names a channel an earlier group named already.
    int failedPosition = 0;
    bool ok() const { return failedPosition == 0; }
};

// Resolves the combo texts of the groups that the channel tag shows (the first tagCount
// groups); the others are NotUsed. A text counts only when it equals a channel name exactly.
Resolution resolve(int tag, const std::array<QString, Count>& comboTexts);

// "Не определен канал №N!" for position N.
QString undefinedChannelText(int position);

} // namespace ChannelOrder
