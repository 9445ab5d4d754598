/*
 * Keeps two lists in step: the zone masks of the panel and its expanders, and the switching
 * conditions of the output modules, whose slots name zones of the first list. Switching a zone off
 * or disconnecting an expander also frees the slots that name it, and addRef() takes only zones
 * that are on, so editing leaves no condition pointing at a missing zone. The load methods fill
 * the same lists from stored bytes without that cross-check, in the order the caller feeds them.
 * The panel's entry stays at the front, and several methods rely on that position.
 */
#include "modulemodel.h"
#include <algorithm>

namespace {
bool validZone(int zone) {
    return zone >= 1 && zone <= ZonesPerModule;
}
bool validExpander(int id) {
    return id >= 1 && id <= MaxExpanders;
}
bool validGrn(int index) {
    return index >= 0 && index < GrnItems;
}
// Zone 1 gives 0x01 and zone 8 gives 0x80. The zone must be in range before the call, since zone 0
// would shift by a negative count.
quint8 zoneBit(int zone) {
    return static_cast<quint8>(1u << (zone - 1));
}

// A run of one or two decimal digits and nothing else.
std::optional<int> digits(const QString& part) {
    // mid() returns an empty string past the end of a short text, so "15_" is rejected here for
    // its missing zone.
    if (part.isEmpty() || part.size() > 2)
        return std::nullopt;
    int v = 0;
    for (const QChar c : part) {
        // Checked by hand because toInt() would also accept a sign or surrounding blanks.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}
} // namespace

QString zoneRefText(const ZoneRef& ref) {
    // The zone is written in hexadecimal but parseZoneRef() reads decimal; the two agree because
    // zones run only from 1 to 8.
    return QStringLiteral("%1_%2")
        .arg(ref.Module, 2, 10, QLatin1Char('0'))
        .arg(ref.Zone, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The positions are fixed: "00_1" is read as zone 1, but "0_01" fails because its first part is
// "0_". Ranges are not judged here, so "99_99" parses and addRef() turns it down.
std::optional<ZoneRef> parseZoneRef(const QString& text) {
    const auto module = digits(text.mid(0, 2));
    const auto zone = digits(text.mid(3, 2));
    if (!module || !zone || text.size() > 5)
        return std::nullopt;
    ZoneRef r;
    r.Module = static_cast<quint8>(*module);
    r.Zone = static_cast<quint8>(*zone);
    return r;
}

Tav8Model::Tav8Model() {
    m_modules.push_back(ModuleEntry{0, 0xFF, 0xFF});
}

Tav8Model Tav8Model::forLoad() {
    Tav8Model m;
    m.m_modules.front() = ModuleEntry{0, 0, 0};
    return m;
}

const ModuleEntry* Tav8Model::module(int id) const {
    for (const ModuleEntry& e : m_modules)
        if (e.Id == id)
            return &e;
    return nullptr;
}

// The cast is valid because the object is not const here. The pointer lasts only until m_modules
// next grows or loses an entry.
ModuleEntry* Tav8Model::moduleMut(int id) {
    return const_cast<ModuleEntry*>(static_cast<const Tav8Model*>(this)->module(id));
}

bool Tav8Model::zoneOn(int id, int zone) const {
    const ModuleEntry* e = module(id);
    return e && validZone(zone) && e->zoneOn(zone);
}

int Tav8Model::switchZoneOff(int id, int zone) {
    ModuleEntry* e = moduleMut(id);
    if (!e || !validZone(zone))
        return 0;
    // Zone 3 turns a mask of 0xFF into 0xFB. The detector bit can stay, as switchZoneOn() clears
    // it when the zone comes back.
    e->ZoneOnMask = static_cast<quint8>(e->ZoneOnMask & ~zoneBit(zone));
    return removeZoneFromGrnLists(id, zone);
}

void Tav8Model::switchZoneOn(int id, int zone) {
    ModuleEntry* e = moduleMut(id);
    if (!e || !validZone(zone))
        return;
    e->ZoneOnMask = static_cast<quint8>(e->ZoneOnMask | zoneBit(zone));
    e->ZoneNcMask = static_cast<quint8>(e->ZoneNcMask & ~zoneBit(zone));
}

void Tav8Model::setZoneNc(int id, int zone, bool nc) {
    ModuleEntry* e = moduleMut(id);
    if (!e || !validZone(zone))
        return;
    if (nc)
        e->ZoneNcMask = static_cast<quint8>(e->ZoneNcMask | zoneBit(zone));
    else
        e->ZoneNcMask = static_cast<quint8>(e->ZoneNcMask & ~zoneBit(zone));
}

void Tav8Model::connectExpander(int id) {
    if (!validExpander(id))
        return;
    // The conditions keep their references to this expander, which remain valid because all its
    // zones are now on.
    if (ModuleEntry* e = moduleMut(id)) {
        e->ZoneOnMask = 0xFF;
        e->ZoneNcMask = 0xFF;
        return;
    }
    m_modules.push_back(ModuleEntry{static_cast<quint8>(id), 0xFF, 0xFF});
}

int Tav8Model::disconnectExpander(int id) {
    if (!validExpander(id) || !hasModule(id))
        return 0;
    int cleared = 0;
    for (int z = 0; z <= 15; ++z)
        cleared += removeZoneFromGrnLists(id, z);
    // The search starts after the panel's entry, so that entry can never be erased here.
    const auto it = std::find_if(m_modules.begin() + 1, m_modules.end(),
                                 [id](const ModuleEntry& e) { return e.Id == id; });
    if (it != m_modules.end())
        m_modules.erase(it);
    return cleared;
}

void Tav8Model::connectAllExpanders() {
    m_modules.resize(1);
    for (int id = 1; id <= MaxExpanders; ++id)
        m_modules.push_back(ModuleEntry{static_cast<quint8>(id), 0xFF, 0xFF});
}

int Tav8Model::disconnectAllExpanders() {
    int cleared = 0;
    while (m_modules.size() > 1) {
        // The references are freed while the Id can still be read; pop_back() destroys the entry.
        const int id = m_modules.back().Id;
        for (int z = 0; z <= 15; ++z)
            cleared += removeZoneFromGrnLists(id, z);
        m_modules.pop_back();
    }
    return cleared;
}

void Tav8Model::resetPanel() {
    m_modules.front().ZoneOnMask = 0xFF;
    m_modules.front().ZoneNcMask = 0xFF;
}

int Tav8Model::removeZoneFromGrnLists(int moduleId, int zone) {
    int cleared = 0;
    // The search does not stop at the first match: addRef() accepts duplicates, so one zone can
    // fill several slots of several modules.
    for (GrnEntry& g : m_grns)
        for (ZoneRef& r : g.Refs)
            if (r.Module == moduleId && r.Zone == zone) {
                // The later references do not move up. Slot numbers therefore stay equal to grid
                // cells, and addRef() fills the gap first.
                r = ZoneRef{};
                ++cleared;
            }
    return cleared;
}

const GrnEntry* Tav8Model::grn(int index) const {
    for (const GrnEntry& g : m_grns)
        if (g.Index == index)
            return &g;
    return nullptr;
}

GrnEntry* Tav8Model::grnMut(int index) {
    return const_cast<GrnEntry*>(static_cast<const Tav8Model*>(this)->grn(index));
}

void Tav8Model::connectGrn(int index, quint8 logic) {
    if (!validGrn(index))
        return;
    GrnEntry fresh;
    fresh.Index = static_cast<quint8>(index);
    fresh.Logic = logic;
    if (GrnEntry* g = grnMut(index))
        *g = fresh;
    else
        m_grns.push_back(fresh);
}

void Tav8Model::disconnectGrn(int index) {
    const auto it = std::find_if(m_grns.begin(), m_grns.end(),
                                 [index](const GrnEntry& g) { return g.Index == index; });
    if (it != m_grns.end())
        m_grns.erase(it);
}

void Tav8Model::connectAllGrn(quint8 logic) {
    // Clearing first also drops an entry for item 0, which the loop does not create again.
    m_grns.clear();
    for (int i = 1; i < GrnItems; ++i)
        connectGrn(i, logic);
}

void Tav8Model::setLogic(int index, quint8 logic) {
    if (GrnEntry* g = grnMut(index))
        g->Logic = logic;
}

Tav8Model::AddResult Tav8Model::addRef(int index, const QString& text, int* slot) {
    GrnEntry* g = grnMut(index);
    if (!g)
        return AddResult::NoEntry;
    // Both numbers are read and checked before anything changes.
    const auto ref = parseZoneRef(text);
    if (!ref)
        return AddResult::BadText;
    // "16_01" ends here, while "15_01" without expander 15 passes and is reported as NotConnected
    // below.
    if (ref->Module >= ModuleIds || ref->Zone < 1 || ref->Zone > ZonesPerModule)
        return AddResult::NoSuchZone;
    if (!zoneOn(ref->Module, ref->Zone))
        return AddResult::NotConnected;
    for (int i = 0; i < GrnSlotCount; ++i) {
        if (g->Refs[size_t(i)].isFree()) {
            g->Refs[size_t(i)] = *ref;
            if (slot)
                *slot = i;
            return AddResult::Added;
        }
    }
    return AddResult::Full;
}

bool Tav8Model::deleteRef(int index, int slot) {
    GrnEntry* g = grnMut(index);
    if (!g || slot < 0 || slot >= GrnSlotCount)
        return false;
    g->Refs[size_t(slot)] = ZoneRef{};
    return true;
}

QStringList Tav8Model::zoneChoices() const {
    QStringList out;
    for (const ModuleEntry& e : m_modules)
        for (int z = 1; z <= ZonesPerModule; ++z)
            if (e.zoneOn(z))
                out << zoneRefText(ZoneRef{e.Id, static_cast<quint8>(z)});
    // The entries stand in the order they were connected. Both numbers are padded to two digits,
    // so text order is also numeric order.
    std::sort(out.begin(), out.end());
    return out;
}

void Tav8Model::loadExpander(int id) {
    if (validExpander(id) && !hasModule(id))
        m_modules.push_back(ModuleEntry{static_cast<quint8>(id), 0, 0});
}

void Tav8Model::loadZoneByte(int r, quint8 data) {
    if (r < 0 || r >= ModuleIds * ZonesPerModule)
        return;
    // r = 13 is module 1, zone 6: 13 / 8 = 1 and 13 % 8 + 1 = 6.
    ModuleEntry* e = moduleMut(r / ZonesPerModule);
    if (!e)
        return;
    const quint8 bit = zoneBit(r % ZonesPerModule + 1);
    e->ZoneOnMask =
        static_cast<quint8>((data & 0x04) ? (e->ZoneOnMask | bit) : (e->ZoneOnMask & ~bit));
    e->ZoneNcMask =
        static_cast<quint8>((data & 0x80) ? (e->ZoneNcMask | bit) : (e->ZoneNcMask & ~bit));
}

void Tav8Model::loadGrn(int index, quint8 logic) {
    // Unlike connectGrn(), an existing entry is left alone, so slots already loaded are not
    // emptied.
    if (!validGrn(index) || hasGrn(index))
        return;
    GrnEntry g;
    g.Index = static_cast<quint8>(index);
    g.Logic = logic;
    m_grns.push_back(g);
}

void Tav8Model::loadLogic(int index, quint8 logic) {
    if (GrnEntry* g = grnMut(index))
        g->Logic = logic;
}

bool Tav8Model::loadSlot(int index, int slot, quint8 data) {
    GrnEntry* g = grnMut(index);
    if (!g || slot < 0 || slot >= GrnSlotCount)
        return false;
    // The free value must be tested before decoding, or it would become module 31, zone 8. A byte
    // of 0x7F gives module 15, zone 8.
    if (data == FreeByte)
        g->Refs[size_t(slot)] = ZoneRef{};
    else
        g->Refs[size_t(slot)] =
            ZoneRef{static_cast<quint8>(data >> 3), static_cast<quint8>((data & 7) + 1)};
    return true;
}
