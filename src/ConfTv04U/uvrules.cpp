// The rules that keep the form consistent while it is edited. Each runs on its control's
// change, made by the user or by code alike; a rule that must not set off another blocks the
// other control's signals for that change.
#include "numbers.h"
#include "uvform.h"
#include "uvtransfer.h"
#include "widgets.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {
constexpr quint32 QuestionFlags = 0x40034;
constexpr quint32 ErrorFlags = 0x40010;

// The rules write padded marks and the padding differs between places ("   ИЛИ" here, "    ИЛИ" in
// panelToForm), so cells are compared only after trimming.
QString trimmedCell(const StringGrid* g, int col, int row) {
    return g->cells(col, row).trimmed();
}

// A general floating-point text with a decimal comma: at most 15 significant digits, no
// trailing zeros, whatever the locale.
QString generalNumber(double v) {
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

// The rules call each other through these connections: a setChecked() or setItemIndex() inside one
// rule can run another to its end before the call returns. QCheckBox emits toggled only when its
// state really changes, which is what stops rules that set each other's boxes.
void UvForm::connectRules() {
    connect(GSMBox, &QCheckBox::toggled, this, &UvForm::gsmBoxClick);
    connect(GPRSBox, &QCheckBox::toggled, this, &UvForm::gprsBoxClick);
    connect(EtherBox, &QCheckBox::toggled, this, &UvForm::etherBoxClick);
    connect(VoiceBox, &QCheckBox::toggled, this, &UvForm::voiceBoxClick);
    connect(AvtBox, &QCheckBox::toggled, this, &UvForm::avtBoxClick);
    connect(SimCount, &RadioGroup::indexChanged, this, &UvForm::simCountClick);
    connect(ChList, &QPushButton::clicked, this, &UvForm::chListClick);
    connect(GroupProtGSM, &RadioGroup::indexChanged, this, &UvForm::groupProtGsmClick);
    connect(CId_A, &QCheckBox::toggled, this, &UvForm::cidAClick);
    connect(CId_AE, &QCheckBox::toggled, this, &UvForm::cidAeClick);
    connect(EditApn1, &QLineEdit::textChanged, this, &UvForm::editApn1Change);
    connect(ConfAPNEdit, &QLineEdit::textChanged, this, &UvForm::editApn1Change);
    connect(EditApn2, &QLineEdit::textChanged, this, &UvForm::editApn2Change);
    connect(EditIP1, &QLineEdit::textChanged, this, &UvForm::editIp1Change);
    connect(EditIP3, &QLineEdit::textChanged, this, &UvForm::editIp3Change);
    connect(EditIP, &QLineEdit::textChanged, this, &UvForm::editIpChange);
    connect(DHCP_OnOff, &RadioGroup::indexChanged, this, &UvForm::dhcpOnOffClick);
    // The channel pages' rule answers the user's choice of a page; the pages the form itself
    // shows or hides leave the remote page's addresses as they are.
    connect(PageCh, &QTabWidget::currentChanged, this, [this] {
        if (!m_pageByCode)
            pageChChange();
    });
    connect(ConfGPRSCheck, &QCheckBox::toggled, this, &UvForm::confGprsCheckClick);
    connect(ConfEtherCheck, &QCheckBox::toggled, this, &UvForm::confEtherCheckClick);
    connect(CountCallGSM, &SpinEdit::valueChanged, this,
            [this] { countCallGsmChange(CountCallGSM); });
    connect(RepVEdit, &SpinEdit::valueChanged, this, [this] { countCallGsmChange(RepVEdit); });
    connect(EditTestTL, &SpinEdit::valueChanged, this, &UvForm::editTestTlChange);
    connect(ZoneGrid, &StringGrid::selectCell, this, &UvForm::zoneGridSelectCell);
    connect(GrnOnGrid, &StringGrid::selectCell, this, &UvForm::grnOnGridSelectCell);
    connect(SysGrid, &StringGrid::selectCell, this, &UvForm::sysGridSelectCell);
    connect(ZoneGrid, &StringGrid::mouseMoveCell, this,
            [this](int c, int r) { setHelpText(zoneGridHelp(c, r)); });
    connect(GrnOnGrid, &StringGrid::mouseMoveCell, this,
            [this](int c, int r) { setHelpText(grnOnGridHelp(c, r)); });
    connect(BellGroup, &RadioGroup::indexChanged, this, &UvForm::bellGroupClick);
    connect(VerGroup, &RadioGroup::indexChanged, this, &UvForm::verGroupClick);
}

void UvForm::setTabShown(QTabWidget* tabs, QWidget* page, bool shown) {
    // Hiding the current tab makes QTabWidget move to another one and emit currentChanged. The
    // flag keeps pageChChange out of that, and the rollback restores the earlier value, so nested
    // calls do not clear it too soon.
    const QScopedValueRollback byCode(m_pageByCode, true);
    tabs->setTabVisible(tabs->indexOf(page), shown);
}

bool UvForm::tabShown(QTabWidget* tabs, QWidget* page) const {
    return tabs->isTabVisible(tabs->indexOf(page));
}

void UvForm::showPage(QTabWidget* tabs, QWidget* page) {
    // The flag is set for the same reason as in setTabShown: this page change is not the user's.
    const QScopedValueRollback byCode(m_pageByCode, true);
    tabs->setCurrentWidget(page);
}

// Asked only while the list holds items; Yes empties it. False only for the answer No.
bool UvForm::listQuestion() {
    if (ChListBox->count() == 0)
        return true;
    if (prompter().message(QStringLiteral("Список каналов будет очищен. Очистить?"),
                           QStringLiteral("Определение каналов связи"),
                           QuestionFlags) != MsgResult::Yes)
        return false;
    ChListBox->clear();
    return true;
}

// A refused question restores the previous index, and the rule then goes on with that one. Index 0
// shows the groups of both SIM cards, 1 those of the first only, and 2 leaves Ethernet as the
// single channel. Index -1, set by avtBoxClick, matches no branch and is just remembered.
void UvForm::simCountClick() {
    if (!listQuestion()) {
        // Put back the last accepted choice without running this rule again.
        const QSignalBlocker hold(SimCount);
        SimCount->setItemIndex(m_prevSimCount);
        SimCount->setFocus();
    }
    // Read after the question, because a "No" has changed it back.
    const int index = SimCount->itemIndex();
    if (index == 0 || index == 1) {
        setTabShown(PageCh, SheetGSM, GSMBox->isChecked());
        setTabShown(PageCh, SheetGPRS, GPRSBox->isChecked());
        GSM1->show();
        Lan1->show();
        GSM2->setVisible(index == 0);
        Lan2->setVisible(index == 0);
    } else if (index == 2) {
        // The order of these changes matters. VoiceBox goes off before EtherBox goes on, since
        // etherBoxClick unticks its box while voice is ticked. EtherBox goes on before the other
        // two go off, since gsmBoxClick and gprsBoxClick tick their box again when no channel is
        // left.
        m_channelKinds = 4;
        ConfGPRSCheck->setChecked(false);
        VoiceBox->setChecked(false);
        EtherBox->setChecked(true);
        GSMBox->setChecked(false);
        GPRSBox->setChecked(false);
        setTabShown(PageCh, SheetGSM, GSMBox->isChecked());
        setTabShown(PageCh, SheetGPRS, GPRSBox->isChecked());
        setTabShown(PageCh, SheetEthernet, true);
        for (QGroupBox* g : {GSM1, GSM2, Lan1, Lan2})
            g->hide();
    }
    m_prevSimCount = index;
}

// Keeps bit 1 of m_channelKinds in step with the box. GSM cannot be combined with VoiceBox or
// AvtBox, and the last remaining channel cannot be switched off. The bits are 1 for GSM, 2 for
// GPRS, 4 for Ethernet and 8 for voice; chListClick picks the pages by them.
void UvForm::gsmBoxClick() {
    if (VoiceBox->isChecked() || AvtBox->isChecked()) {
        // Unticking runs this rule again; the nested run takes the same branch, where the box is
        // already off, and ends there.
        GSMBox->setChecked(false);
        m_channelKinds &= ~1;
        return;
    }
    if (GSMBox->isChecked()) {
        chkGL->show();
        // The answer is not used when a channel is added: "No" keeps the list and the box stays
        // ticked all the same.
        listQuestion();
        m_channelKinds |= 1;
        SimCount->setItemIndex(1);
        setTabShown(PageCh, SheetGSM, true);
        AvtBox->setChecked(false);
        return;
    }
    m_channelKinds &= ~1;
    const bool gprs = GPRSBox->isChecked(), ether = EtherBox->isChecked();
    const bool voice = VoiceBox->isChecked(), avt = AvtBox->isChecked();
    // Ethernet alone needs no SIM card, so the choice moves to index 2, and simCountClick follows
    // it.
    if (!gprs && ether && !voice && !avt) {
        SimCount->setItemIndex(2);
        chkGL->hide();
    }
    // Nothing else is ticked, so the box goes back on. That runs the ticked branch above, nested,
    // before this call goes on.
    if (!GPRSBox->isChecked() && !EtherBox->isChecked() && !VoiceBox->isChecked() &&
        !AvtBox->isChecked()) {
        m_channelKinds |= 1;
        GSMBox->setChecked(true);
    }
    // A "No" to clearing the list takes the removal back. Signals are blocked so that the ticked
    // branch does not ask again, which is why the bit has to be set by hand.
    if (!listQuestion()) {
        const QSignalBlocker hold(GSMBox);
        GSMBox->setChecked(true);
        m_channelKinds |= 1;
    }
}

// Works as gsmBoxClick does, with bit 2: kinds 7 becomes 5 when GPRS goes off. It does not show
// its own page; simCountClick and chListClick do that.
void UvForm::gprsBoxClick() {
    if (VoiceBox->isChecked() || AvtBox->isChecked()) {
        GPRSBox->setChecked(false);
        m_channelKinds &= ~2;
        return;
    }
    if (GPRSBox->isChecked()) {
        chkGL->show();
        listQuestion();
        m_channelKinds |= 2;
        AvtBox->setChecked(false);
        SimCount->setItemIndex(1);
        return;
    }
    m_channelKinds &= ~2;
    if (!GSMBox->isChecked() && EtherBox->isChecked() && !VoiceBox->isChecked() &&
        !AvtBox->isChecked()) {
        SimCount->setItemIndex(2);
        chkGL->hide();
    }
    if (!GSMBox->isChecked() && !EtherBox->isChecked() && !VoiceBox->isChecked()) {
        m_channelKinds |= 2;
        GPRSBox->setChecked(true);
    }
    // As in gsmBoxClick, a refusal restores the box silently and the bit by hand.
    if (!listQuestion()) {
        const QSignalBlocker hold(GPRSBox);
        GPRSBox->setChecked(true);
        m_channelKinds |= 2;
    }
}

// Bit 4 follows this box. Under AvtBox or VoiceBox the tick is taken back and m_channelKinds is
// left alone, so the value voiceBoxClick has set survives its own unticking of the boxes. The SIM
// choice plays no part here.
void UvForm::etherBoxClick() {
    if (AvtBox->isChecked() || VoiceBox->isChecked()) {
        EtherBox->setChecked(false);
        return;
    }
    if (EtherBox->isChecked()) {
        listQuestion();
        m_channelKinds |= 4;
        return;
    }
    m_channelKinds &= ~4;
    // Ethernet was the last channel, so it is ticked again. The nested run has already put the
    // question about the list, hence the return before the one below.
    if (!GPRSBox->isChecked() && !GSMBox->isChecked() && !VoiceBox->isChecked()) {
        m_channelKinds |= 4;
        EtherBox->setChecked(true);
        return;
    }
    if (!listQuestion()) {
        const QSignalBlocker hold(EtherBox);
        EtherBox->setChecked(true);
        m_channelKinds |= 4;
    }
}

void UvForm::voiceBoxClick() {
    if (AvtBox->isChecked()) {
        VoiceBox->setChecked(false);
        m_channelKinds ^= 0xF;
    }
    if (VoiceBox->isChecked()) {
        SimCount->setItemIndex(1);
        // Voice excludes the other channels, so the list cannot be kept: the user is told, not
        // asked.
        if (ChListBox->count() > 0)
            prompter().message(QStringLiteral("Список каналов будет очищен."),
                               QStringLiteral("Определение каналов связи"), 0x40030);
        ChListBox->clear();
        // Set before the boxes are unticked. Their rules see VoiceBox ticked and leave early,
        // clearing at most bits 1 and 2, so 8 stays 8.
        m_channelKinds = 8;
        GSMBox->setChecked(false);
        GPRSBox->setChecked(false);
        EtherBox->setChecked(false);
        chkGL->hide();
        setTabShown(PageConfig, MesSheet, true);
        // The channel pages stay hidden until chListClick accepts a list that is not empty.
        PageCh->hide();
        return;
    }
    // Kinds 7 stands for GSM, GPRS and Ethernet together, the set that replaces voice. A refused
    // question below turns it back into 8.
    m_channelKinds = 7;
    setTabShown(PageConfig, MesSheet, false);
    PageCh->hide();
    if (listQuestion()) {
        for (QWidget* p : {SheetGSM, SheetGPRS, SheetEthernet, SheetVoice})
            setTabShown(PageCh, p, false);
        chkGL->hide();
        m_channelKinds = 7;
        ChListBox->clear();
    } else {
        // The tick returns without running this rule again, so the kinds and the message page have
        // to be restored here.
        const QSignalBlocker hold(VoiceBox);
        VoiceBox->setChecked(true);
        m_channelKinds = 8;
        setTabShown(PageConfig, MesSheet, true);
    }
    // Read again because the refusal may have put the tick back. If voice is really off, all three
    // other boxes go on; if it was kept, they stay off.
    const bool voice = VoiceBox->isChecked();
    GSMBox->setChecked(!voice);
    GPRSBox->setChecked(!voice);
    EtherBox->setChecked(!voice);
    setTabShown(PageConfig, MesSheet, VoiceBox->isChecked());
    chkGL->setVisible(GSMBox->isChecked() || GPRSBox->isChecked());
}

// Ticking AvtBox takes away the channel choice, the test period and the MAC field; unticking
// brings them back with default values. AvtBox already has its new state here, so the rules of the
// boxes unticked below take their early exits and do not tick a last channel again.
void UvForm::avtBoxClick() {
    if (AvtBox->isChecked()) {
        SimCount->setItemIndex(-1);
        // Zeroed as well as hidden, because settingsStep reads the field whether it is visible or
        // not.
        EditTestTL->setValue(0);
        EditTestTL->hide();
        GSMBox->setChecked(false);
        GPRSBox->setChecked(false);
        EtherBox->setChecked(false);
        VoiceBox->setChecked(false);
        ChList->hide();
        EditMac->hide();
        EditMac->setText(QStringLiteral("0"));
        setTabShown(PageConfig, MesSheet, false);
        PageCh->hide();
        chkGL->hide();
        // Empties the list without a question, whatever the rules run above have left in it.
        ChListBox->clear();
        return;
    }
    SimCount->setItemIndex(0);
    GSMBox->setChecked(true);
    GPRSBox->setChecked(true);
    EtherBox->setChecked(true);
    ChList->show();
    // 86400 s is one day; editTestTlChange then shows "(24 ч. /1440 мин.)" as the hint.
    EditTestTL->setValue(86400);
    EditTestTL->show();
    EditMac->show();
    chkGL->show();
    showPage(PageCh, SheetGSM);
}

// Offers the channels that fit the ticked boxes and the SIM choice, lets the user order them, and
// stores the result in ChListBox. The page tabs are set before the dialog, so they stay as set
// here even if the user cancels.
void UvForm::chListClick() {
    Prompter::OrderRequest dld;
    dld.title = QStringLiteral("Формирование списка каналов передачи извещений");
    dld.leftCaption = QStringLiteral("Доступные каналы");
    dld.rightCaption = QStringLiteral("Подключены каналы");
    for (QWidget* p : {SheetGSM, SheetGPRS, SheetEthernet, SheetVoice})
        setTabShown(PageCh, p, false);
    // Kinds 5, for example, shows the GSM and Ethernet pages and leaves the other two hidden.
    setTabShown(PageCh, SheetGSM, m_channelKinds & 1);
    setTabShown(PageCh, SheetGPRS, m_channelKinds & 2);
    setTabShown(PageCh, SheetEthernet, m_channelKinds & 4);
    setTabShown(PageCh, SheetVoice, m_channelKinds & 8);

    const int sims = SimCount->itemIndex();
    // The high digit of a code is the kind of channel (1 GSM, 2 GPRS, 3 Ethernet, 4 voice) and the
    // low digit numbers the entry within it. The choice of page at the end relies on the high
    // digit.
    auto offer = [&dld](const QString& text, int code) { dld.left.append({text, code}); };
    auto noSims = [this] {
        prompter().message(QStringLiteral("Ошибка! Sim-карты не выбраны!"),
                           QStringLiteral("Определение каналов связи"), ErrorFlags);
    };
    if (GSMBox->isChecked()) {
        // Only indexes 0 and 1 stand for SIM cards. With 2 or -1 the rule stops here, before the
        // existing list is touched.
        if (sims != 0 && sims != 1) {
            noSims();
            return;
        }
        offer(QStringLiteral("Sim1 Первый номер"), 0x11);
        offer(QStringLiteral("Sim1 Второй номер"), 0x12);
        if (sims == 0) {
            offer(QStringLiteral("Sim2 Первый номер"), 0x13);
            offer(QStringLiteral("Sim2 Второй номер"), 0x14);
        }
    }
    if (GPRSBox->isChecked()) {
        if (sims != 0 && sims != 1) {
            noSims();
            return;
        }
        offer(QStringLiteral("Sim1 VPN IP1"), 0x21);
        offer(QStringLiteral("Sim1 VPN IP2"), 0x22);
        offer(QStringLiteral("Sim1 PBL IP"), 0x23);
        // The numbers go on from the first card's, so Sim2 starts at 0x24 here and at 0x13 for
        // GSM.
        if (sims == 0) {
            offer(QStringLiteral("Sim2 VPN IP1"), 0x24);
            offer(QStringLiteral("Sim2 VPN IP2"), 0x25);
            offer(QStringLiteral("Sim2 PBL IP"), 0x26);
        }
    }
    if (EtherBox->isChecked()) {
        offer(QStringLiteral("Ethernet IP1"), 0x31);
        offer(QStringLiteral("Ethernet IP2"), 0x32);
    }
    if (VoiceBox->isChecked()) {
        offer(QStringLiteral("Первый номер"), 0x41);
        offer(QStringLiteral("Второй номер"), 0x42);
        offer(QStringLiteral("Третий номер"), 0x43);
    }
    const auto chosen = prompter().orderItems(dld);
    // No result leaves the old list in place. An empty result is a valid answer and clears it.
    if (!chosen)
        return;
    ChListBox->clear();
    for (const Prompter::OrderItem& it : *chosen) {
        // The constructor appends the item to ChListBox, which then owns it. The code goes into
        // the item's user data, so the caption is not needed to tell channels apart.
        auto* item = new QListWidgetItem(it.text, ChListBox);
        item->setData(Qt::UserRole, it.code);
    }
    if (chosen->isEmpty()) {
        setTabShown(PageCh, RemConfSheet, false);
        return;
    }
    PageCh->show();
    setTabShown(PageCh, RemConfSheet, true);
    // The first channel in the list decides which page opens: 0x24 & 0xF0 = 0x20 opens SheetGPRS.
    switch (chosen->first().code & 0xF0) {
    case 0x10:
        showPage(PageCh, SheetGSM);
        break;
    case 0x20:
        showPage(PageCh, SheetGPRS);
        break;
    case 0x30:
        showPage(PageCh, SheetEthernet);
        break;
    case 0x40:
        showPage(PageCh, SheetVoice);
        break;
    default:
        break;
    }
}

// This rule and the two below keep one state in three controls: index 0 means both boxes ticked,
// any other index means neither. Ticking CId_A selects index 0, whose rule ticks CId_AE, whose
// rule finds everything in place, and the chain ends.
void UvForm::groupProtGsmClick() {
    const bool automatic = GroupProtGSM->itemIndex() == 0;
    CId_A->setChecked(automatic);
    CId_AE->setChecked(automatic);
}

void UvForm::cidAClick() {
    GroupProtGSM->setItemIndex(CId_A->isChecked() ? 0 : 1);
    CId_AE->setChecked(CId_A->isChecked());
}

void UvForm::cidAeClick() {
    GroupProtGSM->setItemIndex(CId_AE->isChecked() ? 0 : 1);
    CId_A->setChecked(CId_AE->isChecked());
}

// The fields open in a chain: an APN opens the first address, and an address in it opens the
// second. Emptying the APN clears both before disabling them, so no stale address stays behind in
// a field the user cannot edit.
void UvForm::editApn1Change() {
    if (!EditApn1->text().isEmpty()) {
        EditIP1->setEnabled(true);
        EditIP2->setEnabled(!EditIP1->text().isEmpty());
    } else {
        EditIP1->clear();
        EditIP2->clear();
        EditIP1->setEnabled(false);
        EditIP2->setEnabled(false);
    }
}

// The same chain for the second APN, with EditIP3 and EditIP4.
void UvForm::editApn2Change() {
    if (!EditApn2->text().isEmpty()) {
        EditIP3->setEnabled(true);
        EditIP4->setEnabled(!EditIP3->text().isEmpty());
    } else {
        EditIP3->clear();
        EditIP4->clear();
        EditIP3->setEnabled(false);
        EditIP4->setEnabled(false);
    }
}

// The second address goes when the first is emptied. The clear() in editApn1Change also gets here.
void UvForm::editIp1Change() {
    if (!EditIP1->text().isEmpty())
        EditIP2->setEnabled(true);
    else
        EditIP2->clear();
}

void UvForm::editIp3Change() {
    if (!EditIP3->text().isEmpty())
        EditIP4->setEnabled(true);
    else
        EditIP4->clear();
}

void UvForm::editIpChange() {
    if (EditIP->text().isEmpty()) {
        EditAPN_PBL1->clear();
        EditAPN_PBL2->clear();
    }
}

void UvForm::dhcpOnOffClick() {
    SetDHCP->setVisible(DHCP_OnOff->itemIndex() == 0);
}

void UvForm::pageChChange() {
    ConfEtherBox->setVisible(ConfEtherCheck->isChecked());
    ConfGPRSBox->setVisible(ConfGPRSCheck->isChecked());
    // With Ethernet in use, the remote page takes its address and gateway from the channel's own
    // fields. The group is locked because a value typed there would be overwritten at the next
    // change of page. Without Ethernet the fields keep their text and can be edited.
    if (EtherBox->isChecked()) {
        ConfEtherIPEdit->setText(DHCP_IP->text());
        ConfEtherSlEdit->setText(Shl_IP->text());
        GroupLocEther->setEnabled(false);
    } else {
        GroupLocEther->setEnabled(true);
    }
}

void UvForm::confGprsCheckClick() {
    ConfGPRSBox->setVisible(ConfGPRSCheck->isChecked());
    // The transfer is absent until setTransfer() is called, and then only the visibility changes.
    // A port text that is not a number counts as 9990. Ticking and unticking both send the port;
    // UvLinks drops the call when that port is bound already or a UDP link is using the socket.
    if (m_transfer)
        m_transfer->setConfLocalPort(static_cast<quint16>(decimalOr(ConfPortEdit->text(), 9990)));
}

void UvForm::confEtherCheckClick() {
    ConfEtherBox->setVisible(ConfEtherCheck->isChecked());
    if (m_transfer)
        m_transfer->setConfLocalPort(static_cast<quint16>(decimalOr(ConfPortEdit->text(), 9990)));
}

// Shared by CountCallGSM and RepVEdit. Setting 250 emits valueChanged once more, and that second
// run finds nothing above the limit.
void UvForm::countCallGsmChange(SpinEdit* edit) {
    if (edit->value() > 250)
        edit->setValue(250);
}

// The hint gives the period in hours and minutes: 5400 s shows as "(1,5 ч. /90 мин.)".
void UvForm::editTestTlChange() {
    const double seconds = decimalOr(EditTestTL->cleanText(), 0);
    EditTestTL->setToolTip(QStringLiteral("(") + generalNumber(seconds / 3600) +
                           QStringLiteral(" ч. /") + generalNumber(seconds / 60) +
                           QStringLiteral(" мин.)"));
}

// A click on a cell steps its value. Column 1 switches the whole zone; the other two change only
// their own cell, even in a zone that is off, where zoneModeByte ignores them.
void UvForm::zoneGridSelectCell(int col, int row) {
    if (row < 1 || row > 4)
        return;
    switch (col) {
    case 1:
        if (trimmedCell(ZoneGrid, 1, row) == QStringLiteral("+")) {
            for (int c = 1; c <= 3; ++c)
                ZoneGrid->setCells(c, row, QString());
            // A zone that is off must not keep switching relays, so its column is cleared in all
            // four relay rows: zone 3 is column 4. The blocking inputs in columns 7 to 10 are not
            // touched.
            for (int r = 1; r <= 4; ++r)
                GrnOnGrid->setCells(row + 1, r, QString());
        } else {
            // A zone starts with "+", "*" and "НЗ", which zoneModeByte turns into 7.
            ZoneGrid->setCells(1, row, QStringLiteral("   +"));
            ZoneGrid->setCells(2, row, QStringLiteral("     *"));
            ZoneGrid->setCells(3, row, QStringLiteral("    НЗ"));
        }
        break;
    case 2:
        ZoneGrid->setCells(2, row,
                           trimmedCell(ZoneGrid, 2, row) == QStringLiteral("*")
                               ? QString()
                               : QStringLiteral("     *"));
        break;
    case 3:
        // Only "НР" turns into "НЗ"; a blank cell therefore becomes "НР" on the first click.
        ZoneGrid->setCells(3, row,
                           trimmedCell(ZoneGrid, 3, row) == QStringLiteral("НР")
                               ? QStringLiteral("    НЗ")
                               : QStringLiteral("    НР"));
        break;
    default:
        break;
    }
}

// Column 1 steps from empty to "И", to "ИЛИ" and back to empty. The last step clears the whole
// row, stars, blocking and times included, as a relay without logic has no use for them.
void UvForm::grnOnGridSelectCell(int col, int row) {
    if (row < 1 || row > 4)
        return;
    const QString logic = trimmedCell(GrnOnGrid, 1, row);
    if (col == 1) {
        if (logic.isEmpty()) {
            GrnOnGrid->setCells(1, row, QStringLiteral("     И"));
        } else if (logic == QStringLiteral("И")) {
            GrnOnGrid->setCells(1, row, QStringLiteral("   ИЛИ"));
        } else if (logic == QStringLiteral("ИЛИ")) {
            for (int c = 1; c <= 12; ++c)
                GrnOnGrid->setCells(c, row, QString());
        } else {
            GrnOnGrid->setCells(11, row, QStringLiteral("0"));
            GrnOnGrid->setCells(12, row, QStringLiteral("0"));
        }
        return;
    }
    // Until column 1 has a logic, clicks on the rest of the row do nothing, in line with
    // relayOnByte, which returns 0 for such a row.
    if (logic.isEmpty())
        return;
    const QString cell = trimmedCell(GrnOnGrid, col, row);
    if (col >= 2 && col <= 5) {
        // Column 2 stands for zone 1, hence col - 1. A star can be set only for a zone that is on,
        // while an existing star can be removed in either case.
        const bool zoneOn = trimmedCell(ZoneGrid, 1, col - 1) == QStringLiteral("+");
        GrnOnGrid->setCells(col, row,
                            cell.isEmpty() && zoneOn ? QStringLiteral("   *") : QString());
    } else if (col == 6) {
        // Same steps as in column 1, but going back to empty clears this cell alone. Stars left in
        // columns 7 to 10 have no effect, since relayBlockByte returns 0 without a logic.
        if (cell.isEmpty())
            GrnOnGrid->setCells(6, row, QStringLiteral("      И"));
        else if (cell == QStringLiteral("И"))
            GrnOnGrid->setCells(6, row, QStringLiteral("    ИЛИ"));
        else
            GrnOnGrid->setCells(6, row, QString());
    } else if (col >= 7 && col <= 10) {
        // Unlike the zone columns, a blocking input is not checked against ZoneGrid.
        GrnOnGrid->setCells(col, row, cell.isEmpty() ? QStringLiteral("   *") : QString());
    } else if (col == 11 || col == 12) {
        relayValueCell(col, row);
    }
}

// The delay and on-time cells take a whole number of seconds from 0 to 65535 through an
// input box. Cancel, a text that is not a whole number and a negative number leave the cell.
void UvForm::relayValueCell(int col, int row) {
    const bool delay = col == 11;
    const QString caption = delay ? QStringLiteral("Задержка включения")
                                  : QStringLiteral("Продолжительность включенного состояния");
    const QString prompt =
        delay ? QStringLiteral("Введите значение задержки, с")
              : QStringLiteral("Введите продолжительность включенного состояния, с");
    const auto answer = prompter().inputBox(caption, prompt, QStringLiteral("0"));
    if (!answer)
        return;
    const auto value = parseDecimal(*answer);
    if (!value || *value < 0) {
        prompter().message(conversionErrorText(*answer), QStringLiteral("Таврис-04МЕ"), 0x10);
        return;
    }
    // 65535 is the most a 16-bit word of the image holds; zoneRelayStep would keep only the low 16
    // bits of a larger number.
    if (*value > 65535) {
        prompter().message(QStringLiteral("Превышено максимально-допустимое значение"), caption,
                           ErrorFlags);
        return;
    }
    GrnOnGrid->setCells(col, row, QString::number(*value));
}

// Only rows 6 to 8 can be switched by a click; the codes in the other rows stay as they are.
void UvForm::sysGridSelectCell(int col, int row) {
    if (row < 6 || row > 8 || col < 1 || col > 2)
        return;
    if (!trimmedCell(SysGrid, col, row).isEmpty()) {
        SysGrid->setCells(col, row, QString());
        return;
    }
    // The code follows from the cell: column 1, row 7 gives 0x74 + 1 = 0x75, and column 2, row 8
    // gives 0x84 + 2 = 0x86. An emptied cell goes to the image as 0.
    const int code = (col == 1 ? 0x74 : 0x84) + (row - 6);
    SysGrid->setCells(col, row, hex2(static_cast<quint8>(code)));
}

// Row 10 holds the sounder's codes: index 1 blanks them, any other index writes both. The texts
// are hexadecimal, so codeStep stores 0x79 and 0x89. When a configuration is loaded, panelToForm
// fills the code cells after setting this group, so the values of the image win.
void UvForm::bellGroupClick() {
    if (BellGroup->itemIndex() == 1) {
        SysGrid->setCells(1, 10, QString());
        SysGrid->setCells(2, 10, QString());
    } else {
        SysGrid->setCells(1, 10, QStringLiteral("79"));
        SysGrid->setCells(2, 10, QStringLiteral("89"));
    }
}

void UvForm::verGroupClick() {
    switch (VerGroup->itemIndex()) {
    case 0:
        setHelpText(QStringLiteral("Передача при повторной сработке извещателя после сброса"));
        break;
    case 1:
        setHelpText(QStringLiteral("Передача при сработке 2-х и более извещателей в одной зоне"));
        break;
    case 2:
        setHelpText(QStringLiteral("Передача при сработке по 1-му и более извещателей в "
                                   "\"парных\" зонах (Z1 и Z2 или Z3 и Z4)"));
        break;
    default:
        setHelpText(QString());
        break;
    }
}

// The text follows the cell's present mark, so it changes after a click. Rows outside the four
// zones give an empty text, which clears the help line. A blank cell in column 3 reads like "НР".
QString UvForm::zoneGridHelp(int col, int row) const {
    if (row < 1 || row > 4)
        return QString();
    const QString zone = QStringLiteral("Зона Z%1").arg(row);
    const QString cell = trimmedCell(ZoneGrid, col, row);
    switch (col) {
    case 1:
        return zone + (cell == QStringLiteral("+") ? QStringLiteral(". Включенa")
                                                   : QStringLiteral(". Отключенa"));
    case 2:
        return zone + (cell == QStringLiteral("*") ? QStringLiteral(". Верификация включенa")
                                                   : QStringLiteral(". Верификация отключенa"));
    case 3:
        return zone + (cell == QStringLiteral("НЗ")
                           ? QStringLiteral(". Включены 4-х проводные извещатели или "
                                            "извещатели с НЗ выходом")
                           : QStringLiteral(". Включены 2-х проводные извещатели или "
                                            "извещатели с НР выходом"));
    default:
        return QString();
    }
}

QString UvForm::grnOnGridHelp(int col, int row) const {
    if (row < 1 || row > 4)
        return QString();
    const QString cell = trimmedCell(GrnOnGrid, col, row);
    const QString n = QString::number(row);
    // Picks one of three endings by the logic cell: empty, "ИЛИ", "И", in the order of the
    // parameters. All three are plain strings, so swapped arguments would compile and show the
    // wrong meaning.
    auto logicText = [&cell](const QString& none, const QString& any, const QString& all) {
        if (cell.isEmpty())
            return none;
        if (cell == QStringLiteral("ИЛИ"))
            return any;
        if (cell == QStringLiteral("И"))
            return all;
        return QString();
    };
    if (col == 1)
        return QStringLiteral("Реле №") + n +
               logicText(QStringLiteral(" отключено"),
                         QStringLiteral(" включить при сработке в любой из перечисленных зон"),
                         QStringLiteral(" включить при сработке во всех перечисленных зонах"));
    // Zone columns start at 2, so column 4 is described as Z3.
    if (col >= 2 && col <= 5)
        return QStringLiteral("Зона Z%1").arg(col - 1) +
               (cell == QStringLiteral("*") ? QStringLiteral(" включена в управление реле №")
                                            : QStringLiteral(" не включена в управление реле №")) +
               n;
    if (col == 6)
        return QStringLiteral("Включение реле №") + n +
               logicText(
                   QStringLiteral(" не блокируется"),
                   QStringLiteral(" блокировать при нарушение любого из перечисленных входов"),
                   QStringLiteral(" блокировать при нарушение всех перечисленных входов"));
    // Input columns start at 7, so column 10 is described as Z4.
    if (col >= 7 && col <= 10)
        return QStringLiteral("Вход Z%1").arg(col - 6) +
               (cell == QStringLiteral("*")
                    ? QStringLiteral("_R включен в блокировку реле №")
                    : QStringLiteral(" _R не включен в блокировку реле №")) +
               n;
    if (col == 11)
        return QStringLiteral("Задержка включения реле №") + n +
               QStringLiteral(" (0...65535, 0-без задержки)");
    if (col == 12)
        return QStringLiteral("Продолжительность включеного состояния реле №") + n +
               QStringLiteral(" (0...65535, 0-включено постоянно)");
    return QString();
}
