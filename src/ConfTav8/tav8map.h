#pragma once
#include "devframe.h"
#include "modulemodel.h"
#include <QString>
#include <array>
#include <vector>

// The Tavris-08 panel's configuration memory as this program writes it, and the decoding of
// a configuration file back into the form and the module lists.

// What the general page holds, as the write reads it.
struct Tav8General {
    bool checkTLF = false;
    bool checkGSM = false;
    bool checkGPRS = false;
    int modeIndex = 0;     // ModeGroup: 0 "Подключен", 1 "Отключен"
    int bellIndex = 0;     // BellGroup: 0 "Подключен", 1 "Отключен"
    double rstSensor = 0;  // seconds
    double periodTest = 0; // minutes
    QString codeTest;
    std::array<std::array<QString, 2>, 7> sysCodes; // SysGrid rows 1..7, columns 1..2
    std::array<QString, 8> sensitivity;             // ZoneGrid row 2, zones 1..8
};

namespace Tav8Map {

// Four constant bytes every write sends to 296..299. The form has no control for them; the
// values are placeholders until the device's documented values are known.
constexpr std::array<quint8, 4> FixedBytes{{0x01, 0x00, 0x00, 0x00}};
constexpr std::array<quint16, 4> FixedByteAddrs{{296, 297, 298, 299}};
// Eight addresses that receive 0x41..0x48, in this order, on every write.
constexpr std::array<quint16, 8> FixedCodeAddrs{
    {0x181, 0x161, 0x151, 0x185, 0x165, 0x155, 0x189, 0x169}};
// SysGrid rows 1..7: the address of the alarm code (column 1) and of the restore code
// (column 2). Rows 6 and 7 are out of address order.
constexpr std::array<std::array<quint16, 2>, 7> SysCodeAddrs{{
    {{80, 88}}, // "Тампер бокса"
    {{81, 89}}, // "Аккумулятор"
    {{82, 90}}, // "Сеть 220В"
    {{83, 91}}, // "Тел. линия"
    {{84, 92}}, // "GSM-канал"
    {{86, 94}}, // "RS-485"
    {{85, 93}}, // "Оповещатель"
}};

constexpr quint16 AddrChannels = 3;
constexpr quint16 AddrRstSensor = 14;
constexpr quint16 AddrSensitivity = 16; // 16..23, zones 1..8 of the panel
constexpr quint16 AddrPeriodLo = 41;    // 41, 42: the period in 5-second units
constexpr quint16 AddrCodeTest = 87;
constexpr quint16 AddrBell = 248;
constexpr quint16 AddrZoneBytes = 512; // 512..639: module m zone z at 512 + 8m + z - 1
constexpr quint16 AddrExpanders = 641; // 641..655: expander j at 640 + j
constexpr quint16 AddrGrnOn = 656;     // 656..670: output module k at 656 + k
constexpr quint16 AddrMode = 671;
constexpr quint16 AddrConditions = 768; // module k's sixteen bytes at 768 + 16k
constexpr quint16 AddrGrnLogic = 1008;  // 1008..1022: output module k at 1008 + k

// Records of a write: 214 plus 16 per output module.
constexpr int BaseRecords = 214;

// The zone byte: 0 off, 0x04 on with normally open, 0x84 on with normally closed detectors.
quint8 zoneByte(bool on, bool nc);

// The whole write list in send order.
void buildWriteList(const Tav8General& g, const Tav8Model& model, WriteList& out);

// One change a loaded file makes to a control of the general page or of the module pages,
// in the order of the file's records. The lists themselves are rebuilt in the model.
struct LoadOp {
    enum Kind {
        Channels,            // a = the bits: 0 CheckTLF, 1 CheckGSM, 2 CheckGPRS
        RstSensor,           // a = seconds
        Sensitivity,         // a = zone 1..8, text = ZoneGrid row 2
        Period,              // a = minutes
        SysCode,             // a = row 1..7, b = column 1..2, text = the code
        CodeTest,            // text
        Bell,                // a = BellGroup index
        Mode,                // a = ModeGroup index
        SelectFirstExpander, // end of the zone bytes: ListDV item 0 selected and drawn
        ShowLogic,           // a = output module 0..14 whose condition block came: tick it and show
                             //     its logic in LogGroup without storing anything
    };
    Kind kind;
    int a = 0;
    int b = 0;
    QString text;

    bool operator==(const LoadOp& o) const {
        return kind == o.kind && a == o.a && b == o.b && text == o.text;
    }
};

// Walks the records of a file as the load does, building fresh lists and the control
// changes. Nothing of the form is touched here.
class Decoder {
public:
    Decoder() : m_model(Tav8Model::forLoad()) {}

    // Applies the record at pos and, for a group address, those after it that exist; returns
    // the number of records taken (at least 1).
    int step(const std::vector<DevFrame>& records, int pos);
    void decodeAll(const std::vector<DevFrame>& records);

    const Tav8Model& model() const { return m_model; }
    Tav8Model takeModel() { return std::move(m_model); }
    const std::vector<LoadOp>& ops() const { return m_ops; }

private:
    Tav8Model m_model;
    std::vector<LoadOp> m_ops;
};

// Logic an output module gets when the file declares it but holds no logic record for it.
constexpr quint8 DefaultLogic = 1;

// The LogGroup index that shows a stored logic: the two low bits, 1 AND (item 0), 2 and 3
// OR (item 1), 0 none (-1).
int logicIndex(quint8 logic);

} // namespace Tav8Map
