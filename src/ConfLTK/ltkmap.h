#pragma once
#include <QtGlobal>
#include <vector>

// Device address map of the LTK communicator: the single bytes in the order of the write list
// (and of a configuration file). Data comes from the form unless the row gives a fixed value.
struct LtkOrderRow {
    quint16 addr;
    int fixed; // the byte written, or -1 for the form's value
};

const std::vector<LtkOrderRow>& ltkWriteOrder();

// Mode 3 only: 768 + k for address k + 1 of the gas-alarm system, k = 0..14.
constexpr quint16 MirdanBase = 768;
constexpr int MirdanCount = 15;
constexpr quint8 MirdanUnused = 0xFF;
