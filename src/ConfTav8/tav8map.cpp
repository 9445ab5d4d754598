#include "tav8map.h"
#include <algorithm>

namespace Tav8Map {

using PanelMap::lowByte;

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

int loadedLogicIndex(quint8 logic) {
    return logic == 0 ? -1 : std::min(logic - 1, 1);
}

void buildWriteList(const Tav8General& g, const Tav8Model& model, WriteList& out) {
    // 1-9: channels, sensor reset, test code, the constant bytes, test period, communicator,
    // sounder, event codes and the fixed codes, as both panels write them.
    PanelMap::addGeneralRecords(g, out);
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
                out.add(static_cast<quint16>(base + i++), lowByte(r.Module * 8 + r.Zone - 1));
        while (i < GrnSlotCount)
            out.add(static_cast<quint16>(base + i++), 255);
    }
    // 15: the panel's zone sensitivities.
    for (int c = 1; c <= ZonesPerModule; ++c)
        out.add(static_cast<quint16>(AddrSensitivity + c - 1),
                PanelMap::sensitivityByte(g.sensitivity[size_t(c - 1)]));
}

int Decoder::step(const std::vector<DevFrame>& records, int pos) {
    const int n = static_cast<int>(records.size());
    if (pos < 0 || pos >= n)
        return 1;
    // The frames a group of `size` can take from pos: those that exist.
    auto avail = [&](int size) { return std::min(size, n - pos); };
    auto data = [&](int k) { return records[size_t(pos + k)].Data; };
    const int addr = records[size_t(pos)].address();

    // The general page first: its addresses are none of this panel's own.
    const PanelMap::GeneralDecode general = PanelMap::decodeGeneral(records, pos);
    if (general.taken > 0) {
        if (general.load)
            m_ops.push_back(LoadOp::fromGeneral(*general.load));
        return general.taken;
    }

    switch (addr) {
    case AddrSensitivity: {
        const int k = avail(8);
        for (int c = 0; c < k; ++c)
            m_ops.push_back({LoadOp::Sensitivity, c + 1, 0, PanelMap::sensitivityText(data(c))});
        return k;
    }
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
