#pragma once
#include "channelrecord.h"
#include "devframe.h"
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

// The configuration memory of the universal panel: 3950 bytes at device addresses 1 to 3950
// (there is no address 0). Every transfer and the configuration file use this one numbering.
//
//   1 .. 1755     fifteen channel records of 117 bytes; record n starts at (n - 1) * 117 + 1
//   1756 .. 3875  the text area: 60-byte slots of 30 UCS-2 code units (low byte first), and
//                 the blocking and unblocking telephone numbers
//   3876 .. 3950  the panel block
namespace Uv {
constexpr int ImageSize = 3950;
constexpr int FirstAddress = 1;
constexpr int LastAddress = 3950;

constexpr int RecordCount = 15;
constexpr int RecordSize = 117;
constexpr int recordAddress(int n) {
    return (n - 1) * RecordSize + 1;
}

constexpr int TextAreaFirst = 1756;
constexpr int TextAreaLast = 3875;

// Text slots: 30 code units; a text holds at most 29 characters, unit 29 is always 0.
constexpr int SlotUnits = 30;
constexpr int SlotBytes = 60;
constexpr int SlotMaxChars = 29;
// Alarm message texts 1 to 10, system message texts 1 to 7, status texts 1 to 4.
constexpr int alarmSlot(int i) {
    return i <= 5 ? 1756 + 60 * (i - 1) : 3216 + 60 * (i - 6);
}
constexpr int systemSlot(int i) {
    return i <= 5 ? 2056 + 60 * (i - 1) : 3516 + 60 * (i - 6);
}
constexpr int statusSlot(int i) {
    return 3636 + 60 * (i - 1);
}
// A second copy of status text 4.
constexpr int StatusCopySlot = 2776;

// The telephone numbers that block and unblock the panel: one character per byte, zero-padded.
constexpr int BlockPhone = 3196;
constexpr int UnblockPhone = 3206;
constexpr int PhoneBytes = 10;

constexpr int PanelFirst = 3876;
constexpr int RstSensor = 3876; // detector power-off time, seconds
constexpr int WaitNext = 3877;
constexpr int OnPpkCode = 3878;  // event code of the panel being switched on
constexpr int TestPeriod = 3879; // u16, units of 5 seconds
constexpr int TestCode = 3881;   // event code of the periodic test
// Zone z (1 to 4): mode byte (bit 0 on, bit 1 verification, bit 2 normally closed), a
// constant 100, and the constants 0x10 + z, 0x30 + z and 0x20 + z.
constexpr int zoneMode(int z) {
    return 3880 + 2 * z;
}
constexpr int zoneConst100(int z) {
    return 3881 + 2 * z;
}
constexpr int zoneConst10(int z) {
    return 3889 + z;
}
constexpr int zoneConst30(int z) {
    return 3893 + z;
}
constexpr int zoneConst20(int z) {
    return 3897 + z;
}
// System event row r (1 to 11): fault and restore event codes.
constexpr int SystemRows = 11;
constexpr int sysFault(int r) {
    return 3901 + r;
}
constexpr int sysRestore(int r) {
    return 3912 + r;
}
// Relay n (1 to 4): switch-on logic, blocking logic, delay (u16 s), on-time (u16 s).
constexpr int relayOn(int n) {
    return 3918 + 6 * n;
}
constexpr int relayBlock(int n) {
    return 3919 + 6 * n;
}
constexpr int relayDelay(int n) {
    return 3920 + 6 * n;
}
constexpr int relayOnTime(int n) {
    return 3922 + 6 * n;
}
constexpr int VerMode = 3948;
constexpr int BellState = 3949;
constexpr int SrnMode = 3950;

// The write command of this panel (ASCII W).
constexpr quint8 CmdWrite = 0x57;
} // namespace Uv

// A code page 1251 byte to its UCS-2 code unit as the panel stores it: the letters 0xC0 to
// 0xFF become U+0410 to U+044F, every other byte keeps its value (0xA8 stays 0x00A8).
quint16 CharToUcs2(quint8 c);
// The way back: units from U+0410 up give the low byte of u - 0x0410 + 0xC0, smaller units
// their own low byte.
quint8 Ucs2ToChar(quint16 u);

// The device image. Any byte may hold any value; reads and writes outside 1..3950 are
// ignored (reads give 0), so nothing taken from a file or a device indexes past the image.
class UniversalImage {
public:
    quint8 byte(int addr) const;
    void setByte(int addr, quint8 value);
    // Little-endian 16- and 32-bit values.
    quint16 word(int addr) const;
    void setWord(int addr, quint16 value);
    QByteArray bytes(int addr, int count) const;
    void setBytes(int addr, const QByteArray& data);

    // The 117 bytes of record n (1 to 15).
    QByteArray recordBytes(int n) const { return bytes(Uv::recordAddress(n), Uv::RecordSize); }
    void setRecordBytes(int n, const QByteArray& data);
    // Record n (1 to 15) as a channel record; outside 1..15 an empty record, and a store
    // there is ignored.
    ChannelRecord record(int n) const;
    void setRecord(int n, const ChannelRecord& rec) { setRecordBytes(n, rec.toByteArray()); }

    void clear();
    void zeroRecords();
    void zeroTextArea();

    // The text of a slot: its code units through Ucs2ToChar, at most 30, up to the first unit
    // that gives 0 (the unit 0, or one that stands for no character).
    QString slotText(int slotAddr) const;
    // Writes the first 29 characters of the text into the slot (code page 1251 bytes through
    // CharToUcs2) and zeroes the rest of it. A character without a code page 1251 code is
    // stored as the encoder's substitute.
    void setSlotText(int slotAddr, const QString& text);

    // A telephone number field: the bytes that are not 0, in order.
    QString phoneText(int addr) const;
    // At most 10 characters, one per byte, the rest zero.
    void setPhoneText(int addr, const QString& text);

private:
    std::array<quint8, Uv::ImageSize> m_bytes{};
};

// The write list of this panel and WriteImage beside it. Its frames carry the CRC low byte
// first: 57, address low, address high, data, CRC low, CRC high (address 1, data 0 gives
// 57 01 00 00 26 13). Every record also stores its data byte in WriteImage at its address,
// which the network write sends its blocks from.
class UvWriteList {
public:
    void addWriteRecord(quint16 addr, quint8 cmd, quint8 data);
    // Empties the list; WriteImage keeps the last build's bytes.
    void clear() { m_list.clear(); }
    int count() const { return m_list.count(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const WriteList& list() const { return m_list; }
    WriteList& list() { return m_list; }
    QByteArray toByteArray() const { return m_list.toByteArray(); }

    quint8 writeImage(int addr) const;
    QByteArray writeImageBytes(int addr, int count) const;

    // A frame of this panel: the CRC over bytes 0 to 3 with its low byte in byte 4.
    static DevFrame frame(quint8 cmd, quint16 addr, quint8 data);

private:
    WriteList m_list;
    std::array<quint8, Uv::ImageSize> m_writeImage{};
};
