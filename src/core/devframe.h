#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <vector>

// Commands of the serial frame link.
constexpr quint8 CmdPoll = 0x23;
constexpr quint8 CmdWrite = 0x3B;

// Single-byte replies of a device on the serial frame link.
constexpr quint8 ReplyAck = 0x01;
constexpr quint8 ReplyWrongType = 0x02;
constexpr quint8 ReplyNak = 0x15;
constexpr quint8 ReplyWriteFail = 0x25;

// The 6-byte link frame: the same bytes on the line and in configuration files.
struct DevFrame {
    quint8 Cmd = 0;
    quint8 AddrLo = 0;
    quint8 AddrHi = 0;
    quint8 Data = 0;
    quint8 CrcHi = 0;
    quint8 CrcLo = 0;

    static constexpr int Size = 6;

    // A frame with its CRC computed over the first four bytes as stored.
    static DevFrame make(quint8 cmd, quint16 addr, quint8 data);
    static DevFrame fromBytes(const char* six);

    quint16 address() const { return static_cast<quint16>(AddrLo | (AddrHi << 8)); }
    std::array<quint8, Size> bytes() const { return {Cmd, AddrLo, AddrHi, Data, CrcHi, CrcLo}; }
    QByteArray toByteArray() const;
    bool crcValid() const;
    bool operator==(const DevFrame& o) const { return bytes() == o.bytes(); }
    bool operator!=(const DevFrame& o) const { return !(*this == o); }
};

// The poll: address 0x0101, data 1 -> 23 01 01 01 B8 B2.
DevFrame pollFrame();

// The ordered records of one write or one save; index 0 goes out first and is the first
// record after the signature in a configuration file.
class WriteList {
public:
    // Appends one record and returns its index. Values wider than a byte are cut to their
    // low 8 bits by the caller.
    int addWriteRecord(quint16 addr, quint8 cmd, quint8 data);
    // Shorthand for the usual case: a CmdWrite record.
    int add(quint16 addr, quint8 data) { return addWriteRecord(addr, CmdWrite, data); }

    void clear() { m_records.clear(); }
    int count() const { return static_cast<int>(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    const DevFrame& at(int i) const { return m_records.at(static_cast<size_t>(i)); }
    const std::vector<DevFrame>& records() const { return m_records; }
    std::vector<DevFrame>& records() { return m_records; }
    QByteArray toByteArray() const;

private:
    std::vector<DevFrame> m_records;
};
