#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <array>

// One 117-byte channel record of the Tavris-04M panel, the LTK M communicator and the
// universal panel: the same bytes in device memory, in UDP blocks and in configuration files.
// Multi-byte numbers are little-endian; texts are code page 1251 bytes, zero-padded and
// without a terminator when they fill their field.
class ChannelRecord {
public:
    static constexpr int Size = 117;

    // Field offsets and widths.
    enum Offset : int {
        KindAt = 0,
        SimAt = 1,
        AccountAt = 2,
        FlagsAt = 4,
        AttemptsAt = 5,
        TestPeriodAt = 6,
        TestIntervalAt = 8,
        PhoneAt = 10,
        TestPhoneAt = 20,
        VpnProtocolAt = 30,
        DhcpAt = 31,
        TargetIpAt = 32,
        DeviceIpAt = 36,
        GatewayIpAt = 40,
        FactoryNumberAt = 44,
        PortAt = 48,
        DevicePortAt = 50,
        ApnAt = 52,
        ProtocolAt = 116,
    };
    static constexpr int PhoneWidth = 10;
    static constexpr int ApnWidth = 64;

    // Kind: high nibble the channel kind, low nibble the index within the kind; a record with
    // bit 7 set is not a channel of the form.
    quint8 kind() const { return m_b[KindAt]; }
    void setKind(quint8 v) { m_b[KindAt] = v; }
    quint8 sim() const { return m_b[SimAt]; }
    void setSim(quint8 v) { m_b[SimAt] = v; }
    quint16 account() const { return u16(AccountAt); }
    void setAccount(quint16 v) { setU16(AccountAt, v); }
    quint8 flags() const { return m_b[FlagsAt]; }
    void setFlags(quint8 v) { m_b[FlagsAt] = v; }
    quint8 attempts() const { return m_b[AttemptsAt]; }
    void setAttempts(quint8 v) { m_b[AttemptsAt] = v; }
    quint16 testPeriod() const { return u16(TestPeriodAt); }
    void setTestPeriod(quint16 v) { setU16(TestPeriodAt, v); }
    quint16 testInterval() const { return u16(TestIntervalAt); }
    void setTestInterval(quint16 v) { setU16(TestIntervalAt, v); }
    QByteArray phone() const { return text(PhoneAt, PhoneWidth); }
    void setPhone(const QByteArray& v) { setText(PhoneAt, PhoneWidth, v); }
    QByteArray testPhone() const { return text(TestPhoneAt, PhoneWidth); }
    void setTestPhone(const QByteArray& v) { setText(TestPhoneAt, PhoneWidth, v); }
    quint8 vpnProtocol() const { return m_b[VpnProtocolAt]; }
    void setVpnProtocol(quint8 v) { m_b[VpnProtocolAt] = v; }
    quint8 dhcp() const { return m_b[DhcpAt]; }
    void setDhcp(quint8 v) { m_b[DhcpAt] = v; }
    quint32 targetIp() const { return u32(TargetIpAt); }
    void setTargetIp(quint32 v) { setU32(TargetIpAt, v); }
    quint32 deviceIp() const { return u32(DeviceIpAt); }
    void setDeviceIp(quint32 v) { setU32(DeviceIpAt, v); }
    quint32 gatewayIp() const { return u32(GatewayIpAt); }
    void setGatewayIp(quint32 v) { setU32(GatewayIpAt, v); }
    quint32 factoryNumber() const { return u32(FactoryNumberAt); }
    void setFactoryNumber(quint32 v) { setU32(FactoryNumberAt, v); }
    quint16 port() const { return u16(PortAt); }
    void setPort(quint16 v) { setU16(PortAt, v); }
    quint16 devicePort() const { return u16(DevicePortAt); }
    void setDevicePort(quint16 v) { setU16(DevicePortAt, v); }
    QByteArray apn() const { return text(ApnAt, ApnWidth); }
    void setApn(const QByteArray& v) { setText(ApnAt, ApnWidth, v); }
    quint8 protocol() const { return m_b[ProtocolAt]; }
    void setProtocol(quint8 v) { m_b[ProtocolAt] = v; }

    // The raw bytes; i is 0 to 116.
    quint8 byte(int i) const { return m_b.at(static_cast<size_t>(i)); }
    void setByte(int i, quint8 v) { m_b.at(static_cast<size_t>(i)) = v; }
    const std::array<quint8, Size>& bytes() const { return m_b; }
    QByteArray toByteArray() const;
    // Takes the first 117 bytes of data; a shorter array fills the record's start and zeroes
    // the rest.
    void assign(const QByteArray& data);
    void clear() { m_b.fill(0); }

    bool operator==(const ChannelRecord& o) const { return m_b == o.m_b; }
    bool operator!=(const ChannelRecord& o) const { return m_b != o.m_b; }

    // The text of a fixed field: its bytes up to the first 0, never past the field.
    QByteArray text(int offset, int width) const;
    // Copies at most width bytes of v into the field and zeroes the rest of it.
    void setText(int offset, int width, const QByteArray& v);

private:
    quint16 u16(int at) const;
    void setU16(int at, quint16 v);
    quint32 u32(int at) const;
    void setU32(int at, quint32 v);

    std::array<quint8, Size> m_b{};
};
