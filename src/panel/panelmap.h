#pragma once
#include "devframe.h"
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

// The device addresses that the four-zone and the eight-zone panel share: the general page
// "Общие установки" (channels, sounder, sensor reset, periodic test, system event codes), the
// constants every write sends, and the encodings of a zone's state and sensitivity. Each
// program's own address map adds its zones, expanders and output modules.
namespace PanelMap {

constexpr quint16 AddrChannels = 3;
constexpr quint16 AddrRstSensor = 14;
constexpr quint16 AddrSensitivity = 16; // one byte per zone of the panel from here on
constexpr quint16 AddrPeriodLo = 41;    // 41, 42: the period in 5-second units
constexpr quint16 AddrPeriodHi = 42;
constexpr quint16 AddrCodeTest = 87;
constexpr quint16 AddrBell = 248;
constexpr quint16 AddrMode = 671;

// Four constant bytes written to addresses 296 to 299 by every write. The form has no control
// for them. PLACEHOLDERS: these values are not documented yet; replace them by the device's
// documented values as soon as they are known (a load passes these addresses over).
constexpr quint16 FixedBytesAddr = 296;
constexpr std::array<quint8, 4> FixedBytes{{0x01, 0x00, 0x00, 0x00}};

// Eight addresses that receive 0x41 to 0x48 in this order on every write.
constexpr std::array<quint16, 8> FixedCodeAddrs{
    {0x181, 0x161, 0x151, 0x185, 0x165, 0x155, 0x189, 0x169}};
constexpr quint8 FixedCodeFirst = 0x41;

// SysGrid rows 1 to 7: the address of the code on "Нарушен" (column 1) and of the code on
// "Восстановлен" (column 2). Rows 6 and 7 take 86/94 and 85/93: the row order and the
// address order differ there.
constexpr int SysRows = 7;
constexpr std::array<std::array<quint16, 2>, SysRows> SysCodeAddrs{{
    {{80, 88}}, // "Тампер бокса"
    {{81, 89}}, // "Аккумулятор"
    {{82, 90}}, // "Сеть 220В"
    {{83, 91}}, // "Тел. линия"
    {{84, 92}}, // "GSM-канал"
    {{86, 94}}, // "RS-485"
    {{85, 93}}, // "Оповещатель"
}};

// The largest period (minutes) that the 16 bits at 41 and 42 hold whole in steps of the edit:
// 5461 minutes would be the last, the edit stops at 5460 so that no accepted value is cut.
constexpr int PeriodMaxMinutes = 5460;

// Factory fallback of the periodic test code when the edit does not hold a hexadecimal number.
constexpr quint8 CodeTestFallback = 99; // 0x63, not 0x99
// Sensitivity figure of a zone whose text is not a decimal number (an empty text included).
constexpr int SensitivityFallback = 1000;

// Every value is cut to its low 8 bits before it becomes the data of a record.
inline quint8 lowByte(qint64 v) {
    return static_cast<quint8>(v & 0xFF);
}

// The zone byte: 0 off (whatever the detector type), 0x04 on with normally open, 0x84 on with
// normally closed detectors.
quint8 zoneByte(bool on, bool nc);

// A zone's sensitivity text as written: the decimal figure (1000 when it is none) divided by 5.
quint8 sensitivityByte(const QString& text);
// A stored sensitivity byte as shown: 0 empty, 1 to 199 "1000", above that the byte times 5.
QString sensitivityText(quint8 data);

// What the general page holds, as the write reads it.
struct GeneralValues {
    bool checkTLF = false;
    bool checkGSM = false;
    bool checkGPRS = false;
    int modeIndex = 0;     // ModeGroup: 0 "Подключен", 1 "Отключен"
    int bellIndex = 0;     // BellGroup: 0 "Подключен", 1 "Отключен"
    double rstSensor = 0;  // seconds
    double periodTest = 0; // minutes
    QString codeTest;
    std::array<std::array<QString, 2>, SysRows> sysCodes; // SysGrid rows 1..7, columns 1..2
};

// The first 33 records of every write of both panels, in send order: 3, 14, 87, 296..299,
// 41, 42, 671, 248, the fourteen event codes row by row, the eight fixed codes.
void addGeneralRecords(const GeneralValues& g, WriteList& out);

// One change a loaded record makes to a control of the general page.
struct GeneralLoad {
    enum Kind {
        Channels,  // a = the bits: 0 CheckTLF, 1 CheckGSM, 2 CheckGPRS
        RstSensor, // a = seconds
        Period,    // a = the period in 5-second units, as stored
        SysCode,   // a = row 1..7, b = column 1..2, text = the code
        CodeTest,  // text
        Bell,      // a = BellGroup index
        Mode,      // a = ModeGroup index
        KindCount
    };
    Kind kind = Channels;
    int a = 0;
    int b = 0;
    QString text;
};

// The decoding of the record at pos when its address belongs to the general page: taken is the
// number of records it takes (counting its own; 0 for an address that is not the general
// page's), load the change to make (none for a period whose high byte the file lacks).
struct GeneralDecode {
    int taken = 0;
    std::optional<GeneralLoad> load;
};
GeneralDecode decodeGeneral(const std::vector<DevFrame>& records, int pos);

} // namespace PanelMap
