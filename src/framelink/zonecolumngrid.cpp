#include "zonecolumngrid.h"

namespace {
const QString kOn = QStringLiteral("+");
const QString kNc = QStringLiteral("З");
const QString kNo = QStringLiteral("Р");
} // namespace

ZoneColumnGrid::ZoneColumnGrid(QWidget* parent) : StringGrid(Zones + 1, 4, parent) {
    setFixed(1, 1);
    setEditable(false);
    QList<int> widths;
    for (int c = 0; c <= Zones; ++c)
        widths << 57;
    setColumnWidths(widths);
    setRowHeights(30);
    fitToContents();
    fillHeaders();
    connect(this, &StringGrid::selectCell, this, &ZoneColumnGrid::clickCell);
    connect(this, &StringGrid::mouseMoveCell, this,
            [this](int col, int row) { emit hoverHelp(helpAt(col, row)); });
}

void ZoneColumnGrid::fillHeaders() {
    // The zone number is one hexadecimal digit, which for 1..8 is the decimal one.
    for (int z = 1; z <= Zones; ++z)
        setCells(z, HeaderRow, QStringLiteral("ШС") + QString::number(z, 16).toUpper());
    setCells(0, OnRow, QStringLiteral("Вкл."));
    setCells(0, SensRow, QStringLiteral("Чувст"));
    setCells(0, DetectorRow, QStringLiteral("Извещ"));
}

void ZoneColumnGrid::setFactory() {
    for (int z = 1; z <= Zones; ++z) {
        setCells(z, OnRow, kOn);
        setCells(z, SensRow, QStringLiteral("1000"));
        setCells(z, DetectorRow, kNc);
    }
}

void ZoneColumnGrid::setZone(int zone, bool on, bool nc, const QString& offText) {
    if (!validZone(zone))
        return;
    setCells(zone, OnRow, on ? kOn : offText);
    setCells(zone, DetectorRow, on ? (nc ? kNc : kNo) : offText);
}

void ZoneColumnGrid::setMasks(quint8 onMask, quint8 ncMask, const QString& offText) {
    for (int z = 1; z <= Zones; ++z) {
        const quint8 bit = static_cast<quint8>(1u << (z - 1));
        setZone(z, (onMask & bit) != 0, (ncMask & bit) != 0, offText);
    }
}

void ZoneColumnGrid::setZoneFromModeByte(int zone, quint8 mode) {
    setZone(zone, (mode & 0x04) != 0, (mode & 0x80) != 0);
}

void ZoneColumnGrid::setSensitivity(int zone, const QString& text) {
    if (validZone(zone))
        setCells(zone, SensRow, text);
}

QString ZoneColumnGrid::sensitivity(int zone) const {
    return validZone(zone) ? cells(zone, SensRow) : QString();
}

bool ZoneColumnGrid::zoneOn(int zone) const {
    return validZone(zone) && !cells(zone, OnRow).trimmed().isEmpty();
}

bool ZoneColumnGrid::zoneNc(int zone) const {
    return validZone(zone) && cells(zone, DetectorRow).trimmed() == kNc;
}

quint8 ZoneColumnGrid::onMask() const {
    quint8 m = 0;
    for (int z = 1; z <= Zones; ++z)
        if (zoneOn(z))
            m = static_cast<quint8>(m | (1u << (z - 1)));
    return m;
}

quint8 ZoneColumnGrid::ncMask() const {
    quint8 m = 0;
    for (int z = 1; z <= Zones; ++z)
        if (zoneNc(z))
            m = static_cast<quint8>(m | (1u << (z - 1)));
    return m;
}

quint8 ZoneColumnGrid::zoneModeByte(int zone) const {
    if (!zoneOn(zone))
        return 0;
    return modeByte(true, zoneNc(zone));
}

void ZoneColumnGrid::clickCell(int col, int row) {
    if (!validZone(col))
        return;
    if (row == OnRow) {
        if (cells(col, OnRow).trimmed() == kOn) {
            setCells(col, OnRow, QString());
            setCells(col, DetectorRow, QString());
            emit zoneSwitched(col, false);
        } else {
            setCells(col, OnRow, kOn);
            setCells(col, DetectorRow, kNo);
            emit zoneSwitched(col, true);
        }
    } else if (row == DetectorRow && cells(col, OnRow) == kOn) {
        const bool nc = cells(col, DetectorRow).trimmed() != kNc;
        setCells(col, DetectorRow, nc ? kNc : kNo);
        emit detectorChanged(col, nc);
    }
}

QString ZoneColumnGrid::helpAt(int col, int row) const {
    if (!validZone(col))
        return QString();
    const QString zone = QStringLiteral("ШС") + QString::number(col);
    // The help compares the cell texts as they stand, without removing blanks.
    if (row == OnRow)
        return zone + (cells(col, OnRow) == kOn ? QStringLiteral(". Включен.")
                                                : QStringLiteral(". Отлючен."));
    if (row == DetectorRow)
        return zone + (cells(col, DetectorRow) == kNc
                           ? QStringLiteral(". Включены извещатели с НЗ выходом")
                           : QStringLiteral(". Включены извещатели с НР выходом"));
    return QString();
}
