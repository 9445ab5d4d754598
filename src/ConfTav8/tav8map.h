#pragma once
#include "devframe.h"
#include "modulemodel.h"
#include "panelmap.h"
#include <QString>
#include <array>
#include <vector>

// The Tavris-08 panel's configuration memory as this program writes it, and the decoding of
// a configuration file back into the form and the module lists.

// What the general page holds, as the write reads it: the controls both panels share, and
// the sensitivities of the panel's own zones.
struct Tav8General : PanelMap::GeneralValues {
    std::array<QString, 8> sensitivity; // ZoneGrid row 2, zones 1..8
};

namespace Tav8Map {

// The addresses of the general page, the constant bytes and codes are those both panels
// share (panelmap.h); these are the panel's zones, expanders and output modules.
constexpr quint16 AddrSensitivity = PanelMap::AddrSensitivity; // 16..23, zones 1..8 of the panel
constexpr quint16 AddrZoneBytes = 512;  // 512..639: module m zone z at 512 + 8m + z - 1
constexpr quint16 AddrExpanders = 641;  // 641..655: expander j at 640 + j
constexpr quint16 AddrGrnOn = 656;      // 656..670: output module k at 656 + k
constexpr quint16 AddrConditions = 768; // module k's sixteen bytes at 768 + 16k
constexpr quint16 AddrGrnLogic = 1008;  // 1008..1022: output module k at 1008 + k

// Records of a write: 214 plus 16 per output module.
constexpr int BaseRecords = 214;

// The zone byte: 0 off, 0x04 on with normally open, 0x84 on with normally closed detectors.
using PanelMap::zoneByte;

// The whole write list in send order.
void buildWriteList(const Tav8General& g, const Tav8Model& model, WriteList& out);

// One change a loaded file makes to a control of the general page or of the module pages,
// in the order of the file's records. The lists themselves are rebuilt in the model.
struct LoadOp {
    using General = PanelMap::GeneralLoad;
    enum Kind {
        // The changes of the general page, value for value those of the shared decode.
        Channels = General::Channels,   // a = the bits: 0 CheckTLF, 1 CheckGSM, 2 CheckGPRS
        RstSensor = General::RstSensor, // a = seconds
        Period = General::Period,       // a = 5-second units
        SysCode = General::SysCode,     // a = row 1..7, b = column 1..2, text = the code
        CodeTest = General::CodeTest,   // text
        Bell = General::Bell,           // a = BellGroup index
        Mode = General::Mode,           // a = ModeGroup index
        // The panel's own.
        Sensitivity = General::KindCount, // a = zone 1..8, text = ZoneGrid row 2
        SelectFirstExpander,              // end of the zone bytes: ListDV item 0 selected and drawn
        ShowLogic, // a = output module 0..14 whose condition block came: tick it and show
                   //     its logic in LogGroup without storing anything
    };
    Kind kind;
    int a = 0;
    int b = 0;
    QString text;

    bool operator==(const LoadOp& o) const {
        return kind == o.kind && a == o.a && b == o.b && text == o.text;
    }

    static LoadOp fromGeneral(const General& g) { return {Kind(g.kind), g.a, g.b, g.text}; }
    // The change for the general page (for the first seven kinds only).
    General general() const { return {General::Kind(kind), a, b, text}; }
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

// The LogGroup index that shows a stored logic when a module is selected: the two low bits,
// 1 AND (item 0), 2 and 3 OR (item 1), 0 none (-1).
int logicIndex(quint8 logic);
// The LogGroup index a load shows for the module of a condition block: the whole byte minus
// one, kept within the group's two items as 3 is (0 none, 1 AND, 2 and above OR). A byte the
// writer never produces (4, 5, ...) therefore shows OR, not what its two low bits would show.
int loadedLogicIndex(quint8 logic);

} // namespace Tav8Map
