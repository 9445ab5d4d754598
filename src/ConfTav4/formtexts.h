#pragma once
#include <QString>

// Texts of the grid cells of the four-zone panel form, as the rules and the load put them.
// The leading blanks differ with the way a text got into its cell; every comparison ignores
// them (trimmedCell), so only the visible alignment depends on them.
namespace Tav4Text {

// ZoneGrid.
inline const QString ZoneOn = QStringLiteral("+");
inline const QString DetectorNc = QStringLiteral("З"); // normally closed output (НЗ)
inline const QString DetectorNo = QStringLiteral("Р"); // normally open output (НР)
inline const QString Sensitivity = QStringLiteral("1000");

// GrnGrid.
inline const QString GrnNone = QStringLiteral("      ");         // six blanks: not connected
inline const QString GrnOnClick = QStringLiteral("      +");     // connected by a click
inline const QString GrnOnLoad = QStringLiteral("     +");       // connected by a load
inline const QString GrnAndOnConnect = QStringLiteral("     И"); // AND, connected by a click
inline const QString GrnAndToggled = QStringLiteral("       И"); // toggled to AND
inline const QString GrnOrToggled = QStringLiteral("    ИЛИ");   // toggled to OR
inline const QString GrnAndLoad = QStringLiteral("    И");       // AND, set by a load
inline const QString GrnOrLoad = QStringLiteral("   ИЛИ");       // OR, set by a load
inline const QString GrnPlus = QStringLiteral("+");
inline const QString GrnAnd = QStringLiteral("И");
inline const QString GrnOr = QStringLiteral("ИЛИ");

// GrnOnGrid: zone n belongs to the switching condition of module g.
inline const QString GrnMark = QStringLiteral("     *");
inline const QString GrnStar = QStringLiteral("*");

} // namespace Tav4Text
