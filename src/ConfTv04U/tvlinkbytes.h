#pragma once
#include "numbers.h"

// What both links of the universal panel share on the line: the panel's one-byte answers and
// the gauge's percentage.
namespace TvLinkBytes {
constexpr quint8 PanelReady = 0x01;
constexpr quint8 PanelAck = 0x06;
constexpr quint8 PanelNak = 0x15;
constexpr quint8 PanelWriteFail = 0x25;

// part of whole in per cent, to the nearest whole number (halves to even); 0 of nothing.
inline int percent(int part, int whole) {
    return whole > 0 ? static_cast<int>(roundHalfEven(part * 100.0 / whole)) : 0;
}
} // namespace TvLinkBytes
