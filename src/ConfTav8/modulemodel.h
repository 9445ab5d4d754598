#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

// The modules the panel knows about, kept apart from the widgets so that every rule of the
// expander and output-module pages can be checked without a window.
//
// ModuleList: the panel itself (Id 0, always the first entry) and every connected zone
// expander (Id 1..15, ListDV item Id - 1), each with the on/off state and detector type of its
// eight zones. GrnList: every connected output module (Index 1..14, ListGRN item Index; 0 only
// from a file) with the zones that switch it on.

constexpr int ZonesPerModule = 8;
constexpr int MaxExpanders = 15;  // Id 1..15
constexpr int ModuleIds = 16;     // the panel and fifteen expanders
constexpr int GrnItems = 15;      // ListGRN items 0..14; item 0 has no module of the form
constexpr int GrnSlotCount = 16;  // zones per switching condition
constexpr quint8 FreeByte = 0xFF; // a free slot of a condition

struct ModuleEntry {
    quint8 Id = 0;
    quint8 ZoneOnMask = 0xFF; // bit z-1: zone z is on
    quint8 ZoneNcMask = 0xFF; // bit z-1: zone z has normally closed detectors (counts while on)

    bool zoneOn(int zone) const { return (ZoneOnMask >> (zone - 1)) & 1; }
    bool zoneNc(int zone) const { return (ZoneNcMask >> (zone - 1)) & 1; }
    bool operator==(const ModuleEntry& o) const {
        return Id == o.Id && ZoneOnMask == o.ZoneOnMask && ZoneNcMask == o.ZoneNcMask;
    }
};

// One zone of a condition: the module's Id and the zone 1..8; (0xFF, 0xFF) is a free slot.
struct ZoneRef {
    quint8 Module = FreeByte;
    quint8 Zone = FreeByte;

    bool isFree() const { return Module == FreeByte; }
    bool operator==(const ZoneRef& o) const { return Module == o.Module && Zone == o.Zone; }
};

struct GrnEntry {
    quint8 Index = 0;
    quint8 Logic = 1; // 1 AND, 2 OR (LogGroup index + 1)
    std::array<ZoneRef, GrnSlotCount> Refs{};

    bool operator==(const GrnEntry& o) const {
        return Index == o.Index && Logic == o.Logic && Refs == o.Refs;
    }
};

// The text of a reference in the condition grid and the zone combo box: the module in two
// decimal digits, "_", the zone in two upper-case hexadecimal digits ("00_01", "15_08").
QString zoneRefText(const ZoneRef& ref);

// Reads a typed reference: characters 1-2 and 4-5 are decimal numbers (digits only, nothing
// else), character 3 is not looked at. Nothing when either part is not a number.
std::optional<ZoneRef> parseZoneRef(const QString& text);

class Tav8Model {
public:
    // The state at form creation: the panel with all zones on and normally closed, no
    // expander and no output module.
    Tav8Model();
    // The state a load starts from: the panel entry (0, 0, 0) alone; the file fills it in.
    static Tav8Model forLoad();

    // ---- ModuleList ----
    const std::vector<ModuleEntry>& modules() const { return m_modules; }
    const ModuleEntry& panel() const { return m_modules.front(); }
    // The first entry with this Id, or nothing.
    const ModuleEntry* module(int id) const;
    bool hasModule(int id) const { return module(id) != nullptr; }
    bool zoneOn(int id, int zone) const;

    // Switches zone 1..8 of module id off: clears its on bit and takes the zone out of every
    // condition. Returns the number of condition slots cleared.
    int switchZoneOff(int id, int zone);
    // Switches zone 1..8 on with normally open detectors, as the grid then shows "Р".
    void switchZoneOn(int id, int zone);
    void setZoneNc(int id, int zone, bool nc);
    // Ticking expander 1..15: appends (id, 0xFF, 0xFF); an entry that exists already is
    // reused in its place and reset the same way (one entry per Id).
    void connectExpander(int id);
    // Unticking: clears every reference to the expander and removes its entry. Returns the
    // number of condition slots cleared (0 also when it had no entry).
    int disconnectExpander(int id);
    // "Включить все": every expander anew, in Id order, after the panel; conditions untouched.
    void connectAllExpanders();
    // "Отключить все": only the panel remains; every expander zone leaves the conditions.
    int disconnectAllExpanders();
    // The factory settings of the panel's own zones: all on, all normally closed.
    void resetPanel();

    // Frees every slot that names (module, zone). Returns the number of slots freed.
    int removeZoneFromGrnLists(int moduleId, int zone);

    // ---- GrnList ----
    const std::vector<GrnEntry>& grns() const { return m_grns; }
    // The first entry with this Index, or nothing (also for -1, no selection).
    const GrnEntry* grn(int index) const;
    bool hasGrn(int index) const { return grn(index) != nullptr; }

    // Ticking module 0..14 with the logic shown: appends an entry with every slot free; an
    // entry that exists already is reused and reset the same way.
    void connectGrn(int index, quint8 logic);
    void disconnectGrn(int index);
    void disconnectAllGrn() { m_grns.clear(); }
    // "Включить все": modules 1..14 anew in order, every condition empty.
    void connectAllGrn(quint8 logic);
    void setLogic(int index, quint8 logic);

    enum class AddResult {
        Added,        // *slot is where it went
        NoEntry,      // the selected module has no entry: nothing happens
        BadText,      // not two numbers: no reference at all
        NoSuchZone,   // a zone outside 1..8 or a module beyond the fifteen expanders
        NotConnected, // an expander that is not connected, or a zone that is off
        Full,         // all sixteen slots in use
    };
    // Adds a typed reference to the condition of module index. The reference must name a
    // module that has an entry and a zone 1..8 of it that is on; otherwise nothing changes.
    // The text is judged before a free slot is looked for.
    AddResult addRef(int index, const QString& text, int* slot = nullptr);
    // Frees slot 0..15 of module index; false when there is no entry or no such slot.
    bool deleteRef(int index, int slot);

    // The references of every enabled zone, panel first, sorted as text: the combo's items.
    QStringList zoneChoices() const;

    // ---- load ----
    // Appends (id, 0, 0) for expander 1..15 unless it has an entry.
    void loadExpander(int id);
    // Sets zone r mod 8 + 1 of module r div 8 (r = 0..127) from a stored zone byte; nothing
    // when that module has no entry.
    void loadZoneByte(int r, quint8 data);
    // Appends a module 0..14 with every slot free and the given logic, unless it has one.
    void loadGrn(int index, quint8 logic);
    void loadLogic(int index, quint8 logic);
    // Sets slot 0..15 of module index from a stored condition byte (255: free); false when
    // the module has no entry.
    bool loadSlot(int index, int slot, quint8 data);

    bool operator==(const Tav8Model& o) const {
        return m_modules == o.m_modules && m_grns == o.m_grns;
    }

private:
    ModuleEntry* moduleMut(int id);
    GrnEntry* grnMut(int index);

    std::vector<ModuleEntry> m_modules;
    std::vector<GrnEntry> m_grns;
};
