#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// Device address map of the LTK-GPRS communicator: what the write list holds, in its order,
// and the codes that differ from the LTK communicator. One row of a table is one record (or
// one area) of the write list.
namespace GprsMap {

// The two kinds of network of the GPRS channel.
enum class Net { Vpn, Pbl };

// The text areas of the GPRS channel, in write order. maxChars is what the edit admits: the
// area up to the next base less one address for the terminator (the areas at 496 and 704 have
// no following area; they take the size of their siblings, 16 and 32 addresses). readChars is
// how many characters a load takes for the area at most.
struct TextArea {
    quint16 base;
    const char* edit; // objectName of the edit
    int maxChars;
    int readChars;
};

inline constexpr TextArea Areas[] = {
    {400, "EditApn1", 31, 32},     // APN of the VPN of SIM 1
    {448, "EditApn2", 31, 32},     // APN of the VPN of SIM 2
    {640, "EditAPN_PBL1", 31, 32}, // APN of the public network of SIM 1
    {672, "EditAPN_PBL2", 31, 32}, // APN of the public network of SIM 2
    {368, "EditIP1", 31, 31},      // IP address 1 of SIM 1 (VPN)
    {432, "EditIP2", 15, 31},      // IP address 2 of SIM 1 (VPN)
    {480, "EditIP3", 15, 31},      // IP address 1 of SIM 2 (VPN)
    {496, "EditIP4", 15, 31},      // IP address 2 of SIM 2 (VPN)
    {704, "EditIP", 31, 31},       // server address in the public network
};
inline constexpr int AreaCount = static_cast<int>(sizeof(Areas) / sizeof(Areas[0]));

// The checks made while the areas are built: after the areas first..first+count-1 are in the
// list, with GPRS on and the network on, at least one of them must hold text.
struct AreaCheck {
    int first;
    int count;
    Net net;
    const char* text;
};

inline constexpr AreaCheck Checks[] = {
    {0, 2, Net::Vpn, "Не определены APN канала GPRS (VPN)"},
    {2, 2, Net::Pbl, "Не определены APN канала GPRS (PBL)"},
    {4, 4, Net::Vpn, "Не определены IP канала GPRS (VPN)"},
    {8, 1, Net::Pbl, "Не определены IP канала GPRS (PBL)"},
};
inline constexpr const char* CheckCaption = "Канал GPRS";

// The index in Areas of the area based at addr, or -1.
int areaAt(quint16 addr);

// Where each single byte of the write list comes from.
enum class Byte {
    EnabledChannels, // bits 4 to 6 of the channel tag
    ChannelOrder,    // the combo tags
    Mode,
    SwitchOnFixed, // 0xA5
    Always1,
    TestTlLo,
    TestTlHi,
    Account12,
    Account34,
    GsmDelay,
    DialProtocol,
    GsmProtocolGain,
    CallsTl,
    CallsGsm,
    CallsGprs,
    WaitPermission,
    Rounds,
    TestCode,
    SwitchOnCode,
    TestGsmLo,
    TestGsmHi,
    PinControl,
    Pin1,
    Pin2,
    Pin3,
    Pin4,
    LinkShort,
    LinkBreak,
    LinkRestore, // only when the restore rule gives a value
    FaultTl,
    FaultGsm,
    RestoreTl,
    RestoreGsm,
    Networks,
};

struct ByteRow {
    quint16 addr;
    Byte source;
};

// The single bytes, after all areas, in write order.
inline constexpr ByteRow Bytes[] = {
    {3, Byte::EnabledChannels}, {2, Byte::ChannelOrder},   {0, Byte::Mode},
    {256, Byte::SwitchOnFixed}, {245, Byte::Always1},      {41, Byte::TestTlLo},
    {42, Byte::TestTlHi},       {7, Byte::Account12},      {8, Byte::Account34},
    {12, Byte::GsmDelay},       {4, Byte::DialProtocol},   {10, Byte::GsmProtocolGain},
    {4, Byte::DialProtocol},    {5, Byte::CallsTl},        {11, Byte::CallsGsm},
    {248, Byte::CallsGprs},     {6, Byte::WaitPermission}, {9, Byte::Rounds},
    {87, Byte::TestCode},       {256, Byte::SwitchOnCode}, {43, Byte::TestGsmLo},
    {44, Byte::TestGsmHi},      {240, Byte::PinControl},   {241, Byte::Pin1},
    {242, Byte::Pin2},          {243, Byte::Pin3},         {244, Byte::Pin4},
    {257, Byte::LinkShort},     {258, Byte::LinkBreak},    {259, Byte::LinkRestore},
    {83, Byte::FaultTl},        {84, Byte::FaultGsm},      {91, Byte::RestoreTl},
    {92, Byte::RestoreGsm},     {24, Byte::Networks},
};

// GSM protocol: the code stored for item 0..4 of the protocol group (0, 1, 3, 4, 5), and the
// item a stored code loads as (nothing for a code that names no item).
quint8 gsmProtocolCode(int item);
std::optional<int> gsmProtocolItem(int code);

// Address 24: bit 0 VPN used, bit 1 PBL used, bit 7 PBL tried first.
quint8 networksByte(bool vpn, bool pbl, bool pblFirst);

} // namespace GprsMap
