#include "dv3addressmap.h"

void buildDv3WriteList(const Dv3Settings& s, WriteList& out) {
    using namespace Dv3Map;
    // | records | address  | data                    |
    // | 1       | 8        | expander number         |
    // | 2..9    | 16..23   | 200 for every loop      |
    // | 10..17  | 24..31   | mode byte of loops 1..8 |
    out.add(AddrNumber, s.number);
    for (int n = 0; n < Loops; ++n)
        out.add(static_cast<quint16>(AddrSensitivity + n), FixedSensitivity);
    for (int n = 0; n < Loops; ++n)
        out.add(static_cast<quint16>(AddrMode + n), s.modes[static_cast<size_t>(n)]);
}
