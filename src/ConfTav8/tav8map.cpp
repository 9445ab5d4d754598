#include "tav8map.h"
#include "numbers.h"
#include <algorithm>

namespace Tav8Map {

namespace {
quint8 low(qint64 v) {
    return static_cast<quint8>(v & 0xFF);
}
} // namespace

quint8 zoneByte(bool on, bool nc) {
    if (!on)
        return 0x00;
    return nc ? 0x84 : 0x04;
}

int logicIndex(quint8 logic) {
    switch (logic & 3) {
    case 1:
        return 0;
    case 2:
    case 3:
        return 1;
    default:
        return -1;
    }
}

void buildWriteList(const Tav8General& g, const Tav8Model& model, WriteList& out) {
    // 1-3: channels, sensor reset time in 5-second units, periodic test code.
    out.add(AddrChannels, static_cast<quint8>((g.checkTLF ? 1 : 0) | (g.checkGSM ? 2 : 0) |
                                              (g.checkGPRS ? 4 : 0)));
    out.add(AddrRstSensor, low(roundHalfEven(g.rstSensor) / 5));
    out.add(AddrCodeTest, low(hexOr(g.codeTest, 99)));
    // 4: constants.
    for (size_t i = 0; i < FixedBytes.size(); ++i)
        out.add(FixedByteAddrs[i], FixedBytes[i]);
    // 5: the test period in 5-second units, low byte first.
    const qint64 n = roundHalfEven(g.periodTest * 60.0 / 5.0);
    out.add(AddrPeriodLo, low(n));
    out.add(AddrPeriodLo + 1, low(n >> 8));
    // 6-7: communicator and sounder (the two encodings are each other's reverse).
    out.add(AddrMode, g.modeIndex == 0 ? 1 : 255);
    out.add(AddrBell, g.bellIndex == 0 ? 255 : 1);
    // 8: system event codes, row by row, alarm then restore.
    for (size_t row = 0; row < SysCodeAddrs.size(); ++row)
        for (size_t col = 0; col < 2; ++col)
            out.add(SysCodeAddrs[row][col], low(hexOr(g.sysCodes[row][col], 0)));
    // 9: constant codes.
    for (size_t i = 0; i < FixedCodeAddrs.size(); ++i)
        out.add(FixedCodeAddrs[i], static_cast<quint8>(0x41 + i));
    // 10: which expanders are connected.
    for (int j = 1; j <= MaxExpanders; ++j)
        out.add(static_cast<quint16>(640 + j), model.hasModule(j) ? 1 : 255);
    // 11: the zone bytes of the panel and of every expander; one without an entry reads as
    // all zones on with normally closed detectors.
    for (int m = 0; m < ModuleIds; ++m) {
        const ModuleEntry* e = model.module(m);
        for (int z = 1; z <= ZonesPerModule; ++z)
            out.add(static_cast<quint16>(AddrZoneBytes + m * 8 + z - 1),
                    e ? zoneByte(e->zoneOn(z), e->zoneNc(z)) : 0x84);
    }
    // 12-13: which output modules are connected, and their logic.
    for (int k = 0; k < GrnItems; ++k)
        out.add(static_cast<quint16>(AddrGrnOn + k), model.hasGrn(k) ? 1 : 255);
    for (int k = 0; k < GrnItems; ++k) {
        const GrnEntry* e = model.grn(k);
        out.add(static_cast<quint16>(AddrGrnLogic + k), e ? (e->Logic & 3) : 3);
    }
    // 14: the conditions, in list order, gaps closed up.
    for (const GrnEntry& e : model.grns()) {
        const int base = AddrConditions + 16 * e.Index;
        int i = 0;
        for (const ZoneRef& r : e.Refs)
            if (!r.isFree())
                out.add(static_cast<quint16>(base + i++), low(r.Module * 8 + r.Zone - 1));
        while (i < GrnSlotCount)
            out.add(static_cast<quint16>(base + i++), 255);
    }
    // 15: the panel's zone sensitivities.
    for (int c = 1; c <= ZonesPerModule; ++c)
        out.add(static_cast<quint16>(15 + c),
                low(decimalOr(g.sensitivity[size_t(c - 1)], 1000) / 5));
}

int Decoder::step(const std::vector<DevFrame>& records, int pos) {
    const int n = static_cast<int>(records.size());
    if (pos < 0 || pos >= n)
        return 1;
    // The frames a group of `size` can take from pos: those that exist.
    auto avail = [&](int size) { return std::min(size, n - pos); };
    auto data = [&](int k) { return records[size_t(pos + k)].Data; };
    const int addr = records[size_t(pos)].address();

    switch (addr) {
    case AddrChannels:
        m_ops.push_back({LoadOp::Channels, data(0) & 7, 0, {}});
        return 1;
    case AddrRstSensor:
        m_ops.push_back({LoadOp::RstSensor, data(0) * 5, 0, {}});
        return 1;
    case AddrSensitivity: {
        const int k = avail(8);
        for (int c = 0; c < k; ++c) {
            const int d = data(c);
            const QString text = d == 0    ? QString()
                                 : d < 200 ? QStringLiteral("1000")
                                           : QString::number(d * 5);
            m_ops.push_back({LoadOp::Sensitivity, c + 1, 0, text});
        }
        return k;
    }
    case AddrPeriodLo: {
        // Needs the high byte from the next record; without one the period stays.
        if (avail(2) < 2)
            return 1;
        const int units = data(1) * 256 + data(0);
        m_ops.push_back({LoadOp::Period, int(roundHalfEven(units * 5.0 / 60.0)), 0, {}});
        return 2;
    }
    case AddrCodeTest:
        m_ops.push_back({LoadOp::CodeTest, 0, 0, hex2(data(0))});
        return 1;
    case AddrBell:
        m_ops.push_back({LoadOp::Bell, data(0) == 1 ? 1 : 0, 0, {}});
        return 1;
    case AddrMode:
        m_ops.push_back({LoadOp::Mode, data(0) == 1 ? 0 : 1, 0, {}});
        return 1;
    case AddrExpanders: {
        const int k = avail(MaxExpanders);
        for (int j = 0; j < k; ++j)
            if (data(j) != 255)
                m_model.loadExpander(j + 1);
        return k;
    }
    case AddrZoneBytes: {
        const int k = avail(ModuleIds * ZonesPerModule);
        for (int r = 0; r < k; ++r)
            m_model.loadZoneByte(r, data(r));
        m_ops.push_back({LoadOp::SelectFirstExpander, 0, 0, {}});
        return k;
    }
    case AddrGrnOn: {
        const int k = avail(GrnItems);
        for (int j = 0; j < k; ++j)
            if (data(j) != 255)
                m_model.loadGrn(j, DefaultLogic);
        return k;
    }
    case AddrGrnLogic: {
        const int k = avail(GrnItems);
        for (int r = 0; r < k; ++r)
            m_model.loadLogic(r, data(r));
        return k;
    }
    default:
        break;
    }

    for (size_t row = 0; row < SysCodeAddrs.size(); ++row)
        for (size_t col = 0; col < 2; ++col)
            if (SysCodeAddrs[row][col] == addr) {
                m_ops.push_back({LoadOp::SysCode, int(row) + 1, int(col) + 1, hex2(data(0))});
                return 1;
            }

    if (addr >= AddrConditions && addr < AddrConditions + 16 * GrnItems &&
        (addr - AddrConditions) % 16 == 0) {
        const int g = (addr - AddrConditions) / 16;
        const int k = avail(GrnSlotCount);
        if (!m_model.hasGrn(g))
            return k;
        m_ops.push_back({LoadOp::ShowLogic, g, 0, {}});
        for (int i = 0; i < k; ++i)
            m_model.loadSlot(g, i, data(i));
        return k;
    }
    return 1;
}

void Decoder::decodeAll(const std::vector<DevFrame>& records) {
    const int n = static_cast<int>(records.size());
    int pos = 0;
    while (pos < n)
        pos += std::max(1, step(records, pos));
}

} // namespace Tav8Map
