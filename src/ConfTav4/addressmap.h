#pragma once
#include "panelmap.h"
#include <QtGlobal>

// Device address map of the four-zone panel: the constants of its own zones and modules that
// the write list and the load decode share; the addresses of the general page are those both
// panels share (panelmap.h). The builder and the decoder themselves are TA_Form members in
// addressmap.cpp.
namespace Tav4Map {

// Group addresses of the zones, the modules and the switching conditions.
constexpr quint16 SensitivityAddr = PanelMap::AddrSensitivity; // 16..19, zones 1 to 4
constexpr quint16 ZoneModeAddr = 24;                           // 24..27, zones 1 to 4
constexpr quint16 GrnConnectedAddr = 657; // 657..670, modules 1 to 4 then ten unused places
constexpr int GrnConnectedCount = 14;
constexpr quint16 GrnLogicAddr = 1008; // 1008..1011, modules 1 to 4
// Switching condition of module g: four places from ConditionBase + ConditionStep * g.
constexpr quint16 ConditionBase = 768;
constexpr quint16 ConditionStep = 16;

// The shortest period of the periodic test that the edit accepts, minutes.
constexpr int PeriodMinMinutes = 10;

} // namespace Tav4Map
