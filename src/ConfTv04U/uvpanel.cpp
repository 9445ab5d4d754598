// The panel area (general page, message texts, blocking numbers) to the image and back.
#include "numbers.h"
#include "uvform.h"
#include "widgets.h"
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>

namespace {

// Marks are stored with leading blanks, "   +" or "    НЗ", so every comparison in this file goes
// through the trimmed text.
QString cellOf(const StringGrid* g, int col, int row) {
    return g->cells(col, row).trimmed();
}

// A code outside one byte keeps its low byte: 174 in hex becomes 0x74. The 0 handed to hexOr
// covers the blank cell that panelToForm shows for code 0.
quint8 hexCell(const StringGrid* g, int col, int row) {
    return static_cast<quint8>(hexOr(cellOf(g, col, row), 0) & 0xFF);
}

// A byte past the end selects the last item: 7 in a group of three gives index 2. There is no
// lower bound, as callers pass unsigned bytes.
void setGroupFrom(RadioGroup* g, int value) {
    g->setItemIndex(std::min(value, g->count() - 1));
}

} // namespace

QString UvForm::statusTextOf(int i) {
    switch (i) {
    case 1:
        return QStringLiteral("Без охр., без тревог");
    case 2:
        return QStringLiteral("Охр., тревога");
    case 3:
        return QStringLiteral("Охр., без тревог");
    default:
        return QStringLiteral("Без охр., тревога");
    }
}

// The mode is a sum of bits: 1 for "+", 2 for "*" in column 2, 4 for "НЗ" in column 3. A row with
// all three gives 7, one with "+" and "НР" gives 1. Without "+" the other columns are ignored and
// the result is 0, which zoneRelayStep takes as its stop signal. panelToForm tests the same bits,
// so both must change together.
quint8 UvForm::zoneModeByte(int z) const {
    if (cellOf(ZoneGrid, 1, z) != QStringLiteral("+"))
        return 0;
    quint8 mode = 1;
    if (cellOf(ZoneGrid, 3, z) == QStringLiteral("НЗ"))
        mode += 4;
    if (cellOf(ZoneGrid, 2, z) == QStringLiteral("*"))
        mode += 2;
    return mode;
}

// The logic sits in the high bits, 0x40 for "И" and 0x80 for any other text, and columns 2 to 5
// give bits 0 to 3. "ИЛИ" with stars in columns 2 and 4 makes 0x80 + 1 + 4 = 0x85. With an empty
// logic cell the stars do not count.
quint8 UvForm::relayOnByte(int n) const {
    const QString logic = cellOf(GrnOnGrid, 1, n);
    if (logic.isEmpty())
        return 0;
    int v = logic == QStringLiteral("И") ? 0x40 : 0x80;
    for (int c = 2; c <= 5; ++c)
        if (cellOf(GrnOnGrid, c, n) == QStringLiteral("*"))
            v += 1 << (c - 2);
    return static_cast<quint8>(v);
}

// Same layout as relayOnByte, read from columns 6 to 10: "И" with a star in column 10 makes 0x40 +
// 8 = 0x48.
quint8 UvForm::relayBlockByte(int n) const {
    const QString logic = cellOf(GrnOnGrid, 6, n);
    if (logic.isEmpty())
        return 0;
    int v = logic == QStringLiteral("И") ? 0x40 : 0x80;
    for (int c = 7; c <= 10; ++c)
        if (cellOf(GrnOnGrid, c, n) == QStringLiteral("*"))
            v += 1 << (c - 7);
    return static_cast<quint8>(v);
}

void UvForm::textStep() {
    for (int r = 1; r <= 10; ++r)
        m_image.setSlotText(Uv::alarmSlot(r), AlarmMesGrid->cells(1, r));
    for (int r = 1; r <= 7; ++r)
        m_image.setSlotText(Uv::systemSlot(r), SysMesGrid->cells(1, r));
    for (int i = 1; i <= 4; ++i)
        m_image.setSlotText(Uv::statusSlot(i), statusTextOf(i));
    // The fourth status text goes out twice, once in the loop above and once into this slot.
    m_image.setSlotText(Uv::StatusCopySlot, statusTextOf(4));
    const bool voice = VoiceBox->isChecked();
    // With the voice channel ticked both blocking numbers are stored as empty text, whatever the
    // edits still hold.
    m_image.setPhoneText(Uv::BlockPhone, voice ? QString() : PhBlkEdit->text());
    m_image.setPhoneText(Uv::UnblockPhone, voice ? QString() : PhUnBlkEdit->text());
}

// One pass writes row z of both grids, so a relay's bytes depend on the zone with the same number.
// The first zone without "+" ends the step with false, and what was written before it stays in the
// image: with zone 3 off, rows 1 and 2 are in and relays 3 and 4 are not.
bool UvForm::zoneRelayStep() {
    for (int z = 1; z <= 4; ++z) {
        const quint8 mode = zoneModeByte(z);
        if (mode == 0)
            return false;
        m_image.setByte(Uv::zoneMode(z), mode);
        m_image.setByte(Uv::zoneConst100(z), 100);
        // The zone number is the low digit of these three bytes: zone 3 gets 0x13, 0x23 and 0x33.
        m_image.setByte(Uv::zoneConst10(z), static_cast<quint8>(0x10 + z));
        m_image.setByte(Uv::zoneConst20(z), static_cast<quint8>(0x20 + z));
        m_image.setByte(Uv::zoneConst30(z), static_cast<quint8>(0x30 + z));
        m_image.setByte(Uv::relayOn(z), relayOnByte(z));
        m_image.setByte(Uv::relayBlock(z), relayBlockByte(z));
        m_image.setWord(Uv::relayDelay(z),
                        static_cast<quint16>(decimalOr(cellOf(GrnOnGrid, 11, z), 0) & 0xFFFF));
        m_image.setWord(Uv::relayOnTime(z),
                        static_cast<quint16>(decimalOr(cellOf(GrnOnGrid, 12, z), 0) & 0xFFFF));
    }
    return true;
}

void UvForm::settingsStep() {
    m_image.setByte(Uv::RstSensor, static_cast<quint8>(roundHalfEven(RstSensorEdit->value())));
    m_image.setByte(Uv::WaitNext, static_cast<quint8>(roundHalfEven(WaitNextEdit->value())));
    // A group with no choice has index -1, which would turn into 255 in a byte; it is stored as 0.
    m_image.setByte(Uv::VerMode, static_cast<quint8>(std::max(0, VerGroup->itemIndex())));
    m_image.setByte(Uv::TestCode, static_cast<quint8>(hexOr(Test_Code->text(), 0x63) & 0xFF));
    m_image.setByte(Uv::OnPpkCode, static_cast<quint8>(hexOr(OnPPK_Code->text(), 0) & 0xFF));
    const double seconds = decimalOr(EditTestTL->cleanText(), 0);
    // The period is kept in units of five seconds: 86400 s is stored as 17280. A value between
    // steps is rounded, so 12 s becomes 2 and reads back as 10 s.
    m_image.setWord(Uv::TestPeriod, static_cast<quint16>(roundHalfEven(seconds / 5) & 0xFFFF));
    if (BellGroup->itemIndex() != 0) {
        prompter().message(QStringLiteral("Оповещатель отключен. Для сохранения (записи) "
                                          "оповещатель будет включен."),
                           QStringLiteral("Оповещатель"), 0x40010);
        // This change runs bellGroupClick, which puts 79 and 89 back into row 10 of SysGrid.
        // codeStep reads those cells, so it picks them up only when it runs after this step.
        BellGroup->setItemIndex(0);
    }
    m_image.setByte(Uv::BellState, static_cast<quint8>(std::max(0, BellGroup->itemIndex())));
    m_image.setByte(Uv::SrnMode, static_cast<quint8>(std::max(0, SrnMode->itemIndex())));
}

void UvForm::codeStep() {
    for (int r = 1; r <= Uv::SystemRows; ++r) {
        m_image.setByte(Uv::sysFault(r), hexCell(SysGrid, 1, r));
        m_image.setByte(Uv::sysRestore(r), hexCell(SysGrid, 2, r));
    }
}

void UvForm::panelToForm() {
    for (int r = 1; r <= Uv::SystemRows; ++r) {
        SysGrid->setCells(1, r, QString());
        SysGrid->setCells(2, r, QString());
    }
    // Stars are written below only for bits that are set, so stars of an earlier configuration
    // would remain without this.
    for (int n = 1; n <= 4; ++n)
        for (int c = 1; c <= 12; ++c)
            GrnOnGrid->setCells(c, n, QString());

    OnPPK_Code->setText(hex2(m_image.byte(Uv::OnPpkCode)));
    Test_Code->setText(hex2(m_image.byte(Uv::TestCode)));
    // Back from five-second units: 17280 shows as 86400.
    EditTestTL->setValue(double(m_image.word(Uv::TestPeriod)) * 5);
    setGroupFrom(VerGroup, m_image.byte(Uv::VerMode));
    setGroupFrom(BellGroup, m_image.byte(Uv::BellState));
    setGroupFrom(SrnMode, m_image.byte(Uv::SrnMode));
    RstSensorEdit->setValue(m_image.byte(Uv::RstSensor));
    WaitNextEdit->setValue(m_image.byte(Uv::WaitNext));

    // Every code cell from the image, a code 0 as an empty cell: the sounder choice above may
    // have put its own codes into row 10 on the way.
    auto codeText = [](quint8 code) { return code ? hex2(code) : QString(); };
    for (int r = 1; r <= Uv::SystemRows; ++r) {
        SysGrid->setCells(1, r, codeText(m_image.byte(Uv::sysFault(r))));
        SysGrid->setCells(2, r, codeText(m_image.byte(Uv::sysRestore(r))));
    }

    for (int z = 1; z <= 4; ++z) {
        // Cleared before the mode is tested, since a zone that is off leaves the pass early.
        for (int c = 1; c <= 3; ++c)
            ZoneGrid->setCells(c, z, QString());
        const quint8 mode = m_image.byte(Uv::zoneMode(z));
        if (!(mode & 1))
            continue;
        ZoneGrid->setCells(1, z, QStringLiteral("   +"));
        if (mode & 2)
            ZoneGrid->setCells(2, z, QStringLiteral("     *"));
        ZoneGrid->setCells(3, z, mode & 4 ? QStringLiteral("    НЗ") : QStringLiteral("    НР"));
    }

    for (int n = 1; n <= 4; ++n) {
        const quint8 on = m_image.byte(Uv::relayOn(n));
        // Bit 0x40 is tested first, so a byte with both logic bits shows "И".
        GrnOnGrid->setCells(1, n,
                            on & 0x40   ? QStringLiteral("     И")
                            : on & 0x80 ? QStringLiteral("    ИЛИ")
                                        : QString());
        const quint8 block = m_image.byte(Uv::relayBlock(n));
        GrnOnGrid->setCells(6, n,
                            block & 0x40   ? QStringLiteral("      И")
                            : block & 0x80 ? QStringLiteral("    ИЛИ")
                                           : QString());
        // Bit b belongs to column 2 + b for switching on and 7 + b for blocking: 0x85 puts stars
        // into columns 2 and 4.
        for (int b = 0; b < 4; ++b) {
            if (on & (1 << b))
                GrnOnGrid->setCells(2 + b, n, QStringLiteral("  *"));
            if (block & (1 << b))
                GrnOnGrid->setCells(7 + b, n, QStringLiteral("  *"));
        }
        GrnOnGrid->setCells(11, n, QString::number(m_image.word(Uv::relayDelay(n))));
        GrnOnGrid->setCells(12, n, QString::number(m_image.word(Uv::relayOnTime(n))));
    }
}
