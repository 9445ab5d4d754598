#pragma once
#include "devframe.h"
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One relay row of the form's grid, as the cells hold it.
struct GrnRelay {
    QString use;      // column 1: "+" relay in use, "-" not in use
    QString delay;    // column 2: switch-on delay in seconds
    QString onTime;   // column 3: on-time in seconds
    QString block;    // column 4: "+" switching blocked by the door sensor
    QString switchOn; // column 5: event code of the switch-on
    QString restored; // column 6: event code of the end of a relay fault
    QString fault;    // column 7: event code of a relay fault

    bool operator==(const GrnRelay& o) const;
    bool operator!=(const GrnRelay& o) const { return !(*this == o); }
};

// Everything the form of the GRN module configurator holds. The supply limits are kept in
// hundredths of a volt, the unit of the device, so a value loaded from a file goes back
// unchanged although the form shows one decimal.
struct GrnSettings {
    static constexpr int RelayCount = 4;

    QString account; // module number text ("11" ... "1E"), empty when none is chosen
    std::array<GrnRelay, RelayCount> relays;
    int umaxCentis = 0;
    int uminCentis = 0;

    bool operator==(const GrnSettings& o) const;
    bool operator!=(const GrnSettings& o) const { return !(*this == o); }
};

namespace grn {

constexpr int MaxDelay = 1270;   // seconds; 254 in the device
constexpr int MaxOnTime = 1275;  // seconds; 255 in the device
constexpr quint8 NotInUse = 255; // delay byte of a relay that is not in use
constexpr int FirstModule = 0x11;
constexpr int LastModule = 0x1E;
constexpr int RecordCount = 38;

// The items of the module number list: "11", "12" ... "19", "1A" ... "1E".
QStringList moduleNumbers();

// The factory settings of the form: every relay in use without delay, on-time 0, not
// blocked, codes 11/21/31 ... 14/24/34; no module; limits 20.0 V and 10.0 V.
GrnSettings factorySettings();

// The checks made before a write list is built.
enum class Check { Ok, ModuleNumber, Supply };
Check check(const GrnSettings& s);

// Volts as the device stores them: hundredths, rounded to the nearest, halves to even.
int voltsToCentis(double volts);

// Delay or on-time cell: the text with blanks trimmed read as a decimal number of seconds (0
// when it is none, and never below 0); a value above `limit` rewrites the cell to the limit.
// The device byte is the number of seconds divided by 5.
quint8 encodeSeconds(QString& cell, int limit);
// Event code cell: "$" + the trimmed text read as hexadecimal, its low byte; `fallback` when
// the text is not a hexadecimal number.
quint8 encodeCode(const QString& cell, quint8 fallback);
// Address 8: bit r-1 set for every relay r whose column 4 holds exactly "+".
quint8 blockingBits(const GrnSettings& s);

// Builds the 38 write records in send order (also the record order of a configuration file).
// Delay and on-time cells above their limits are rewritten in `s`. The checks must have passed.
void buildWriteList(GrnSettings& s, WriteList& out);

// Applies the record at `pos` (and, for a group address, the records after it by position) to
// `s` and returns the number of records taken: at least 1, never past the end of `records`.
int decodeRecord(const std::vector<DevFrame>& records, int pos, GrnSettings& s);

} // namespace grn
