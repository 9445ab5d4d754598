// The panel block from and to the general page.
#include "numbers.h"
#include "t04form.h"
#include "t04ui.h"

namespace {

// System-event rows of SysGrid and their block bytes (fault code, restore code), in the order
// the block is filled. Row 4 holds bytes 21 and 31 on the panel, row 7 on the communicator.
struct SysRow {
    int row;
    int fault;
    int restore;
};
constexpr SysRow SysRows[] = {{1, 15, 25}, {2, 16, 26}, {3, 20, 30},  {4, 21, 31},
                              {5, 17, 27}, {9, 18, 28}, {11, 24, 34}, {8, 23, 33},
                              {6, 22, 32}, {7, 21, 31}, {10, 19, 29}};

// The code of a cell: its text read as hexadecimal, 0 when empty or not a number, low 8 bits.
quint8 code(const QString& text) {
    return static_cast<quint8>(hexOr(text, 0) & 0xFF);
}

} // namespace

quint8 T04Form::attachedSystemFromForm() const {
    const Ui& u = *m_ui;
    if (u.device->itemIndex() == 1 || u.modRadioGroup->itemIndex() != 2)
        return T04Image::NoSystem;
    switch (u.devRadioGroup->itemIndex()) {
    case 3:
        return T04Image::MirdanS;
    case 4:
        return T04Image::MirdanSC;
    default:
        return T04Image::NoSystem;
    }
}

void T04Form::panelBlockStep(bool gsmOrGprs, bool ether) {
    Ui& u = *m_ui;
    auto& b = m_image.panel;
    const bool panel = u.device->itemIndex() == 1;
    // Step 1, the attached system, ran before the records were built.
    b[0] = code(u.onPPKCode->text());
    b[1] = static_cast<quint8>(roundHalfEven(u.delaySiren->value()) & 0xFF);
    b[2] = static_cast<quint8>(u.srnMode->itemIndex() + 5);
    for (const SysRow& s : SysRows) {
        if ((s.row == 4 && !panel) || (s.row == 7 && panel))
            continue;
        b[static_cast<size_t>(s.fault)] = code(u.sysGrid->cells(1, s.row));
        b[static_cast<size_t>(s.restore)] = code(u.sysGrid->cells(2, s.row));
    }
    b[39] = 0xFF;
    for (int a = 1; a <= 4; ++a) {
        b[static_cast<size_t>(34 + a)] = zoneModeByte(a);
        b[static_cast<size_t>(2 + a)] = code(u.zoneGrid->cells(4, a));
        b[static_cast<size_t>(6 + a)] = code(u.zoneGrid->cells(5, a));
        b[static_cast<size_t>(10 + a)] = code(u.zoneGrid->cells(6, a));
    }
    for (QCheckBox* c : findChildren<QCheckBox*>()) {
        bool ok = false;
        const int tag = c->property("Tag").toInt(&ok);
        if (ok && tag >= 1 && tag <= 15)
            m_image.mirdanFlags[static_cast<size_t>(tag - 1)] = c->isChecked() ? 1 : 0;
    }
    if (!gsmOrGprs)
        b[39] &= static_cast<quint8>(~0x10);
    if (!ether)
        b[39] &= static_cast<quint8>(~0x20);
}

quint8 T04Form::zoneModeByte(int a) {
    const StringGrid* g = m_ui->zoneGrid;
    if (g->cells(1, a).trimmed().isEmpty()) {
        // A zone that is off clears bits 0 to a-1 of the presence mask.
        m_image.panel[39] &= static_cast<quint8>(~((1u << a) - 1));
        return 0;
    }
    quint8 v = 0x04;
    if (g->cells(3, a).trimmed() == QStringLiteral("Р"))
        v |= 0x80;
    if (g->cells(2, a).trimmed() == QStringLiteral("+"))
        v |= 0x40;
    return v;
}

void T04Form::communicatorVariants() {
    if (m_ui->device->itemIndex() != 0)
        return;
    auto& b = m_image.panel;
    if (m_image.attachedSystem == T04Image::MirdanS) {
        b.fill(0);
        for (int i = 0; i < 15; ++i)
            b[static_cast<size_t>(i)] = m_image.mirdanFlags[static_cast<size_t>(i)];
    } else if (m_image.attachedSystem == T04Image::MirdanSC) {
        b.fill(0);
        b[0] = 1;
    }
}

void T04Form::panelToForm() {
    Ui& u = *m_ui;
    const auto& b = m_image.panel;
    const quint8 sys = m_image.attachedSystem;
    if (sys == T04Image::MirdanS || sys == T04Image::MirdanSC) {
        u.device->setItemIndex(0);
        u.modRadioGroup->setItemIndex(2);
        u.devRadioGroup->setItemIndex(sys / 16 + 2);
        u.mirdanBox->setVisible(sys == T04Image::MirdanS);
        for (QCheckBox* c : findChildren<QCheckBox*>()) {
            bool ok = false;
            const int tag = c->property("Tag").toInt(&ok);
            if (ok && tag >= 1 && tag <= 16)
                c->setChecked(b[static_cast<size_t>(tag - 1)] == 1);
        }
        return;
    }
    if (b[2] == 5 || b[2] == 6) {
        u.srnMode->setItemIndex(b[2] - 5);
        u.device->setItemIndex(1);
    } else {
        u.srnMode->setItemIndex(-1);
        u.device->setItemIndex(0);
    }
    // Once more in every case, so that labels and visibilities match before the codes go in.
    deviceClick();
    const bool panel = u.device->itemIndex() == 1;
    // The device handler puts the panel's sounder mode on its first item; the block's mode
    // is the one that stays.
    u.srnMode->setItemIndex(panel ? b[2] - 5 : -1);
    u.onPPKCode->setText(hex2(b[0]));
    u.delaySiren->setValue(b[1]);
    for (int r = 1; r <= 11; ++r) {
        u.sysGrid->setCells(1, r, QString());
        u.sysGrid->setCells(2, r, QString());
    }
    for (const SysRow& s : SysRows) {
        if ((s.row == 4 && !panel) || (s.row == 7 && panel))
            continue;
        const quint8 f = b[static_cast<size_t>(s.fault)];
        const quint8 r = b[static_cast<size_t>(s.restore)];
        if (f != 0)
            u.sysGrid->setCells(1, s.row, hex2(f));
        if (r != 0)
            u.sysGrid->setCells(2, s.row, hex2(r));
    }
    for (int a = 1; a <= 4; ++a) {
        const quint8 mode = b[static_cast<size_t>(34 + a)];
        for (int c = 1; c <= 6; ++c)
            u.zoneGrid->setCells(c, a, QString());
        if (mode & 0x04)
            u.zoneGrid->setCells(1, a, QStringLiteral("+"));
        if (mode & 0x40)
            u.zoneGrid->setCells(2, a, QStringLiteral("+"));
        u.zoneGrid->setCells(3, a, (mode & 0x80) ? QStringLiteral("Р") : QStringLiteral("З"));
        u.zoneGrid->setCells(4, a, hex2(b[static_cast<size_t>(2 + a)]));
        u.zoneGrid->setCells(5, a, hex2(b[static_cast<size_t>(6 + a)]));
        u.zoneGrid->setCells(6, a, hex2(b[static_cast<size_t>(10 + a)]));
    }
}
