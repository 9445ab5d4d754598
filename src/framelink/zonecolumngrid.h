#pragma once
#include "widgets.h"
#include <QString>
#include <QtGlobal>

// ZoneColumnGrid: the zone grid of the panels and expanders whose zones run along the columns.
// Nine columns by four rows, first row and column fixed, not editable, no scroll bars, columns
// 57 pixels wide and rows 30 high. Row 0 holds "ШС1".."ШС8" over the zones, column 0 holds
// "Вкл.", "Чувст", "Извещ" over rows 1 to 3; column z (1..8) is zone z: row 1 "+" (on) or empty
// (off), row 2 the sensitivity text (shown only; the grid never changes it), row 3 "З"
// (normally closed detectors) or "Р" (normally open), empty while the zone is off. The
// constructor fills the fixed texts. A selected cell (mouse press or cursor key) is handled as
// a click: row 1 switches its zone off (rows 1 and 3 emptied) or on (row 1 "+", row 3 "Р"),
// row 3 of a zone that is on alternates "З" and "Р", anything else changes nothing; after a
// change zoneSwitched(zone, on) or detectorChanged(zone, nc) fires (switching on always means
// nc == false). Drawing from code (setZone, setMasks, setZoneFromModeByte, setFactory) fires
// neither, so a model can draw itself without echoes. Reading back: zoneOn/zoneNc, the masks
// (bit z-1 is zone z) and zoneModeByte (0, 0x04 or 0x84, the device's mode byte). Every mouse
// move emits hoverHelp with the help line of the cell under the mouse (empty outside rows 1 and
// 3); connect it to the window's help panel. A hidden grid gets no mouse or key events, so it
// changes nothing and says nothing. Zone numbers outside 1..8 are ignored by the setters and
// read as off.
class ZoneColumnGrid : public StringGrid {
    Q_OBJECT
public:
    static constexpr int Zones = 8;
    enum Row { HeaderRow = 0, OnRow = 1, SensRow = 2, DetectorRow = 3 };

    explicit ZoneColumnGrid(QWidget* parent = nullptr);

    // The fixed texts of row 0 and column 0 (the constructor has put them there already).
    void fillHeaders();
    // Every zone on with normally closed detectors and the sensitivity "1000".
    void setFactory();

    // Draws rows 1 and 3 of one zone; row 2 keeps its text. An off zone gets offText in both.
    void setZone(int zone, bool on, bool nc, const QString& offText = QString());
    // Draws every zone from the masks (bit z-1: zone z on / normally closed).
    void setMasks(quint8 onMask, quint8 ncMask, const QString& offText = QString());
    // Draws rows 1 and 3 of a zone from a device mode byte: bit 2 on, bit 7 normally closed.
    void setZoneFromModeByte(int zone, quint8 mode);

    void setSensitivity(int zone, const QString& text);
    QString sensitivity(int zone) const;

    // A zone is on while row 1, blanks removed, is not empty; its detectors are normally
    // closed while row 3, blanks removed, is exactly "З".
    bool zoneOn(int zone) const;
    bool zoneNc(int zone) const;
    quint8 onMask() const;
    quint8 ncMask() const; // zones whose row 3 reads "З" (only on zones can)
    // 0 for an off zone, else 0x04 plus 0x80 for normally closed detectors.
    quint8 zoneModeByte(int zone) const;
    static quint8 modeByte(bool on, bool nc) { return on ? (nc ? 0x84 : 0x04) : 0x00; }

    // Handles the selection of a cell as a click (what a mouse press or cursor key does).
    void clickCell(int col, int row);
    // The help line for the cell at (col, row); empty for the fixed cells, row 2 and outside.
    QString helpAt(int col, int row) const;

signals:
    void zoneSwitched(int zone, bool on);
    void detectorChanged(int zone, bool nc);
    void hoverHelp(const QString& text);

private:
    static bool validZone(int zone) { return zone >= 1 && zone <= Zones; }
};
