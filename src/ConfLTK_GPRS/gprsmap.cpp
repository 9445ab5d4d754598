#include "gprsmap.h"

namespace GprsMap {

int areaAt(quint16 addr) {
    for (int i = 0; i < AreaCount; ++i)
        if (Areas[i].base == addr)
            return i;
    return -1;
}

namespace {
// Item of the GSM protocol group -> code stored in bits 2 to 5 of address 10.
constexpr quint8 GsmCodes[] = {0, 1, 3, 4, 5};
constexpr int GsmItems = static_cast<int>(sizeof(GsmCodes));
} // namespace

quint8 gsmProtocolCode(int item) {
    return item >= 0 && item < GsmItems ? GsmCodes[item] : 0;
}

std::optional<int> gsmProtocolItem(int code) {
    // Codes 0 and 1 are items 0 and 1; the codes above them are one more than their item.
    const int item = code <= 1 ? code : code - 1;
    if (code < 0 || item >= GsmItems)
        return std::nullopt;
    return item;
}

quint8 networksByte(bool vpn, bool pbl, bool pblFirst) {
    return static_cast<quint8>((vpn ? 0x01 : 0) | (pbl ? 0x02 : 0) | (pblFirst ? 0x80 : 0));
}

} // namespace GprsMap
