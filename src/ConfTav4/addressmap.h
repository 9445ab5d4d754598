#pragma once
#include <QtGlobal>

// Device address map of the four-zone panel: the constants that the write list and the load
// decode share. The builder and the decoder themselves are TA_Form members in addressmap.cpp.
namespace Tav4Map {

// Four constant bytes written to addresses 296 to 299 by every write. The form has no
// control for them. PLACEHOLDERS: these values are not documented yet; replace them by the
// device's documented values as soon as they are known.
constexpr quint16 FixedBytesAddr = 296;
constexpr quint8 FixedBytes[4] = {0x01, 0x00, 0x00, 0x00};

// Addresses of the SysGrid event codes by row (1 to 7): code on "Нарушен", on "Восстановлен".
// Rows 6 and 7 take 86/94 and 85/93: the row order and the address order differ there.
constexpr quint16 SysCodeAddrs[7][2] = {{80, 88}, {81, 89}, {82, 90}, {83, 91},
                                        {84, 92}, {86, 94}, {85, 93}};

// Eight addresses that receive 0x41 to 0x48 in this order on every write.
constexpr quint16 FixedCodeAddrs[8] = {0x181, 0x161, 0x151, 0x185, 0x165, 0x155, 0x189, 0x169};
constexpr quint8 FixedCodeFirst = 0x41;

// Group addresses of the zones, the modules and the switching conditions.
constexpr quint16 SensitivityAddr = 16;   // 16..19, zones 1 to 4
constexpr quint16 ZoneModeAddr = 24;      // 24..27, zones 1 to 4
constexpr quint16 GrnConnectedAddr = 657; // 657..670, modules 1 to 4 then ten unused places
constexpr int GrnConnectedCount = 14;
constexpr quint16 GrnLogicAddr = 1008; // 1008..1011, modules 1 to 4
// Switching condition of module g: four places from ConditionBase + ConditionStep * g.
constexpr quint16 ConditionBase = 768;
constexpr quint16 ConditionStep = 16;

// Period of the periodic test: a 16-bit count of 5-second units at 41 (low) and 42 (high).
constexpr quint16 PeriodLoAddr = 41;
constexpr quint16 PeriodHiAddr = 42;
// The largest period (minutes) that the 16 bits hold whole in steps of the edit.
constexpr int PeriodMaxMinutes = 5460;
constexpr int PeriodMinMinutes = 10;

// Factory fallback of the periodic test code when the edit does not hold a hexadecimal number.
constexpr quint8 CodeTestFallback = 99; // 0x63
// Sensitivity figure of a cell that does not hold a decimal number (an empty cell included).
constexpr int SensitivityFallback = 1000;

} // namespace Tav4Map
