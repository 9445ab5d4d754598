/*
 * Adds the choice of first channel to the shared communicator form and turns the form into write
 * records and back. The boxes checkTL and checkGSM drive that choice: each toggle runs
 * updateFirstChannel, which resets it. A load therefore parks the byte of address 2 in
 * m_pendingFirstChannel and applies it once the boxes have their state from address 3, or at the
 * end of the records.
 */
#include "ltkform.h"
#include "ltkmap.h"
#include "widgets.h"
#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>

LtkForm::LtkForm(const ConfProfile& profile, ComPort& port, Prompter& prompter, QWidget* parent)
    : LtkBaseForm(profile, variant(), port, prompter, parent) {
    groupCh = new RadioGroup(QStringLiteral(" Первый канал "),
                             {QStringLiteral("Телефонная линия"), QStringLiteral("GSM - канал")}, 1,
                             sheetCh);
    groupCh->setObjectName(QStringLiteral("GroupCh"));
    groupCh->setItemIndex(0);
    channelChoiceArea()->addWidget(groupCh);
    connect(checkTL, &QCheckBox::toggled, this, [this] { updateFirstChannel(); });
    connect(checkGSM, &QCheckBox::toggled, this, [this] { updateFirstChannel(); });
}

// Static because the constructor passes it to the base class before this object's own members
// exist; built once, on first use.
const LtkVariant& LtkForm::variant() {
    static const LtkVariant v = [] {
        LtkVariant r;
        r.gsmProtocols = {QStringLiteral("GSM Ворнек-01"), QStringLiteral("GSM DTMF"),
                          QStringLiteral("GSM Ворнек-02"), QStringLiteral("GSM Contact Id"),
                          QStringLiteral("GSM Ворнек-03")};
        r.pinOnGeneralPage = false;
        r.mirdanFirst = false;
        r.channelsSheetName = QStringLiteral("KSSheet");
        r.mirdanListName = QStringLiteral("AdrMirdan");
        r.gprsTabShown = false;
        return r;
    }();
    return v;
}

void LtkForm::updateFirstChannel() {
    const bool tl = checkTL->isChecked();
    const bool gsm = checkGSM->isChecked();
    // Column 1 and 2 of row 1 follow the telephone line box, so unticking it blanks both cells.
    gridSystem->setCells(1, 1, tl ? QStringLiteral("74") : QString());
    gridSystem->setCells(2, 1, tl ? QStringLiteral("84") : QString());
    // With both channels off no choice remains: index -1, which ownByte writes as 0. Only this
    // branch touches sheetGPRS.
    if (!tl && !gsm) {
        groupCh->setItemIndex(-1);
        groupCh->button(0)->setEnabled(false);
        groupCh->button(1)->setEnabled(false);
        setTabShown(pageCh, sheetTL, false);
        setTabShown(pageCh, sheetGSM, false);
        setTabShown(pageCh, sheetGPRS, false);
        return;
    }
    // Overwrites any earlier choice: with both boxes on, the telephone line wins.
    groupCh->setItemIndex(tl ? 0 : 1);
    groupCh->button(0)->setEnabled(tl);
    groupCh->button(1)->setEnabled(gsm);
    setTabShown(pageCh, sheetTL, tl);
    setTabShown(pageCh, sheetGSM, gsm);
}

void LtkForm::setDefaults() {
    gridSystem->setCells(1, 1, QStringLiteral("74"));
    gridSystem->setCells(1, 2, QString());
    gridSystem->setCells(1, 3, QStringLiteral("76"));
    gridSystem->setCells(1, 4, QStringLiteral("77"));
    gridSystem->setCells(2, 1, QStringLiteral("84"));
    gridSystem->setCells(2, 2, QString());
    gridSystem->setCells(2, 3, QStringLiteral("86"));
    gridSystem->setCells(2, 4, QStringLiteral("86"));
    onLtkEdit->setText(QStringLiteral("A5"));
    editAccount->clear();
    // A box that is already ticked emits no toggled signal, so the cells above and the group index
    // below are set explicitly.
    checkTL->setChecked(true);
    checkGSM->setChecked(true);
    pageCh->setCurrentWidget(sheetCh);
    groupCh->setItemIndex(0);
    countCallTL->setValue(3);
    countCallGSM->setValue(12);
    countRaundTL->setValue(4);
    editTestTL->setValue(1440);
    waitHS->setValue(15);
    testEdit->setText(QStringLiteral("99"));
    editTestGSM->setValue(600);
    delaySendGSM->setValue(50);
    kuEdit->setValue(2);
    editAccount->setFocus();
}

std::optional<quint8> LtkForm::ownByte(quint16 addr) const {
    switch (addr) {
    case 2:
        return static_cast<quint8>(groupCh->itemIndex() + 1);
    case 3:
        // Bit 0 is the telephone line, bit 1 GSM; both on give 3.
        return static_cast<quint8>((checkTL->isChecked() ? 1 : 0) |
                                   (checkGSM->isChecked() ? 2 : 0));
    default:
        return fieldByte(addr);
    }
}

bool LtkForm::buildWriteList(WriteList& out) {
    if (!checkAccount() || !checkPin())
        return false;
    for (const LtkOrderRow& row : ltkWriteOrder()) {
        // A fixed value of 0 or more goes out as it stands, whatever the form shows.
        if (row.fixed >= 0) {
            out.add(row.addr, static_cast<quint8>(row.fixed));
            continue;
        }
        // An address without a value gets no record at all.
        if (const auto b = ownByte(row.addr))
            out.add(row.addr, *b);
    }
    if (mode() == 3) {
        // Every entry gets a record: ticked box k = 4 sends 5 at MirdanBase + 4, an unticked one
        // sends MirdanUnused.
        for (int k = 0; k < MirdanCount; ++k)
            out.add(static_cast<quint16>(MirdanBase + k),
                    adrMirdan->checked(k) ? static_cast<quint8>(k + 1) : MirdanUnused);
    }
    // Stops at the first failure; out then still holds the records added before it.
    return addGsmNumbers(out) && addTestNumber(out) && addLineNumbers(out);
}

void LtkForm::applyRecords(const std::vector<DevFrame>& records) {
    // A value left from an earlier load must not leak into this one.
    m_pendingFirstChannel.reset();
    LtkBaseForm::applyRecords(records);
    // Catches a file with address 2 after address 3, or with no address 3.
    applyPendingFirstChannel();
}

void LtkForm::applyPendingFirstChannel() {
    if (!m_pendingFirstChannel)
        return;
    // Stored 2 becomes index 1 (GSM); stored 0 becomes -1, accepted only while both boxes are off.
    const int index = int(*m_pendingFirstChannel) - 1;
    m_pendingFirstChannel.reset();
    // Only a first channel that the channel boxes allow: none while both are off, else a
    // channel that is on.
    const bool none = !checkTL->isChecked() && !checkGSM->isChecked();
    if (index == -1 ? none
                    : (index >= 0 && index <= 1 && !none && groupCh->button(index)->isEnabled()))
        groupCh->setItemIndex(index);
}

int LtkForm::decodeOwn(const std::vector<DevFrame>& records, int pos) {
    const DevFrame& f = records[static_cast<size_t>(pos)];
    switch (f.address()) {
    case 2:
        m_pendingFirstChannel = f.Data;
        return 1;
    case 3:
        checkTL->setChecked(f.Data & 1);
        checkGSM->setChecked(f.Data & 2);
        // Must follow both setChecked calls, since their toggles reset the choice.
        applyPendingFirstChannel();
        return 1;
    case MirdanBase: {
        // The group is taken by position, and a list that ends early yields only the records it
        // has.
        const int k = qMin(MirdanCount, static_cast<int>(records.size()) - pos);
        for (int i = 0; i < k; ++i) {
            // MirdanUnused clears the box at this position, while a number ticks the box it names:
            // 5 ticks box 4. Other values change nothing.
            const quint8 d = records[static_cast<size_t>(pos + i)].Data;
            if (d == MirdanUnused)
                adrMirdan->setChecked(i, false);
            else if (d >= 1 && d <= MirdanCount)
                adrMirdan->setChecked(d - 1, true);
        }
        return k;
    }
    default:
        // Zero records taken: the address is not one of this form's own.
        return 0;
    }
}
