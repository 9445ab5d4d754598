#pragma once
#include <QByteArray>

// The configuration file of the factory settings with module 11 chosen, worked out by hand
// from the module's address map: the signature "ТАВГРН" in code page 1251, then 38 write
// frames (command 3B, address low, address high, data, CRC high, CRC low) in send order.
// 39 records, 234 bytes.
inline QByteArray grnFactoryFile11() {
    return QByteArray::fromHex("D2C0C2C3D0CD" // signature
                               "3B090011AE77" // 9: module 0x11
                               "3B0A0000F537" // 10: 0
                               "3B00000032F6" // 0-3: delays 0 s
                               "3B01000005C6"
                               "3B0200005C96"
                               "3B0300006BA6"
                               "3B040000EE36" // 4-7: on-times 0 s
                               "3B050000D906"
                               "3B0600008056"
                               "3B070000B766"
                               "3B0D00D0BBDA" // 13, 14: upper limit 20.0 V = 2000 = 0x07D0
                               "3B0E00075910"
                               "3B0B00E8BE21" // 11, 12: lower limit 10.0 V = 1000 = 0x03E8
                               "3B0C000377F4"
                               "3B220031FC22" // relay 1: fault 31, restored 21, switch-on 11
                               "3B230021D923"
                               "3B2A001171E1"
                               "3B2400327EE1" // relay 2: 32, 22, 12
                               "3B2500225BE0"
                               "3B2B001276B2"
                               "3B26003300A0" // relay 3: 33, 23, 13
                               "3B27002325A1"
                               "3B2C0013E303"
                               "3B2800346B46" // relay 4: 34, 24, 14
                               "3B2900244E47"
                               "3B2D0014A4D4"
                               "3B200073FAC4" // 32: 73
                               "3B21008322EB" // 33: 83
                               "3B2E0071C187" // 46: 71
                               "3B2F008119A8" // 47: 81
                               "3B3000B140A9" // 48: B1
                               "3B3100B247FA" // 49: B2
                               "3B320035FFC5" // 50: 35
                               "3B330025DAC4" // 51: 25
                               "3B3500B4FBFC" // 53: B4 (before 52)
                               "3B3400B3BC2B" // 52: B3
                               "3B3600B5B28D" // 54: B5
                               "3B0800009B57" // 8: no relay blocked
    );
}
