#pragma once
#include "devframe.h"
#include <QtGlobal>
#include <array>

// Configuration memory of the DV3 loop expander as the configurator writes it.
namespace Dv3Map {
constexpr int Loops = 8;
constexpr quint16 AddrNumber = 8;       // expander number, 1 to 15
constexpr quint16 AddrSensitivity = 16; // 16..23: loops 1 to 8, always FixedSensitivity
constexpr quint16 AddrMode = 24;        // 24..31: loops 1 to 8, the loop mode byte
constexpr quint8 FixedSensitivity = 200;
constexpr int RecordCount = 1 + 2 * Loops;
constexpr int MaxNumber = 15;
} // namespace Dv3Map

// What one write carries: the expander number and the mode byte of each loop (0x00 off, 0x04
// on with normally open detectors, 0x84 on with normally closed ones).
struct Dv3Settings {
    quint8 number = 1;
    std::array<quint8, Dv3Map::Loops> modes{};
};

// Appends the 17 records of a write in send order (also the file order).
void buildDv3WriteList(const Dv3Settings& s, WriteList& out);
