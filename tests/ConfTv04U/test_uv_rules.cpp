// The form rules, the hover help and the shell of the universal panel configurator.
#include "instancelock.h"
#include "typetext.h"
#include "uvrig.h"
#include "widgets.h"
#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

using namespace uvtest;
using support::clickCell;

namespace {
// Shared by the listQuestion rows: the same text is expected whether a kind box is unticked or the
// number of SIM cards is cut.
const QString ListQuestion = QStringLiteral("Список каналов будет очищен. Очистить?");
} // namespace

// Drives the real form through a UvRig and reads the results back from three places: the widgets,
// the bytes the form derives from its grids (zoneModeByte, relayOnByte, relayBlockByte), and the
// scripted prompter. The prompter stands in for the user. Answers are queued before the action
// that asks, and what was asked is recorded for checking afterwards. The tests share nothing but
// m_rig, so their order does not matter.
class TestUvRules : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before and cleanup after each test function and each data row, so a row
    // cannot see what the row before it changed.
    void init();
    void cleanup();

    void startState();
    void exitQuestion();
    void secondCopyRefused();
    void windowKeepsItsSize();

    // Qt Test pairs a test with its rows by name: listQuestion_data must keep the name of
    // listQuestion plus the suffix, or the rows are not found.
    void listQuestion_data();
    void listQuestion();
    void lastKindStaysOn();
    void noSimCards();
    void channelListOffers_data();
    void channelListOffers();
    void channelListWithoutSims();
    void autonomousMode();
    void protocolControlsAgree();
    void gprsFieldsFollowTheirApn();
    void attemptsAndTestPeriodHint();
    void zoneGrid();
    void zoneGridKeys_data();
    void zoneGridKeys();
    void relayAndSystemGridKeys();
    void relayGrid();
    void relayValues_data();
    void relayValues();
    void systemAndSounderCodes();
    void keyFilters();
    void messageCellsTakeDeviceText();
    void help_data();
    void help();

private:
    // Owns the form and the prompter for one test. The raw UvForm pointers taken in the tests
    // point into it and are valid until cleanup resets it.
    std::unique_ptr<UvRig> m_rig;
};

void TestUvRules::init() {
    m_rig = std::make_unique<UvRig>();
    m_rig->open();
}

void TestUvRules::cleanup() {
    m_rig.reset();
}

// Pins the state right after opening, which the other tests rely on: zones at mode 7, two SIM
// cards (index 0), the three kinds on, and an empty GSM cell in column 1, row 6 of SysGrid. A
// changed factory default shows up here first.
void TestUvRules::startState() {
    UvForm* f = m_rig->form.get();
    QCOMPARE(f->windowTitle(),
             QStringLiteral("Конфигуратор ППКП Таврис-04 (универсал) (вер. 06.06.16)"));
    QCOMPARE(f->statusText(), QStringLiteral("Автономный режим."));
    QCOMPARE(f->PageConfig->currentWidget(), f->SheetZone);
    // isHidden tells whether the widget itself was hidden. isVisible would also be false for a
    // widget on a page that is not current, so it could not tell a rule's effect from an unopened
    // page.
    QVERIFY(f->wrBtn()->isHidden());
    QVERIFY(f->gauge()->isHidden());
    QVERIFY(!f->itemWr()->isEnabled());
    QVERIFY(!f->itemRead()->isEnabled());
    QVERIFY(f->itemSave()->isEnabled());
    QVERIFY(f->itemLoad()->isEnabled());
    // The message page exists but its tab is off at the start, so messageCellsTakeDeviceText has
    // to turn it on before using it.
    QVERIFY(!m_rig->tabShown(f->PageConfig, f->MesSheet));
    QCOMPARE(f->PhBlkEdit->maxLength(), 10);
    QCOMPARE(f->PhCntrlEdit->maxLength(), 13);
    // The headers of the grids.
    QCOMPARE(f->ZoneGrid->cells(0, 1), QStringLiteral("    Z1"));
    QCOMPARE(f->ZoneGrid->cells(3, 0), QStringLiteral("Извещатель"));
    QCOMPARE(f->SysGrid->cells(0, 9), QStringLiteral("Предохранитель"));
    QCOMPARE(f->GrnOnGrid->cells(9, 0), QStringLiteral("Z3_R"));
    QCOMPARE(f->GrnOnGrid->cells(0, 4), QStringLiteral("  №4"));
    // The factory settings.
    for (int z = 1; z <= 4; ++z)
        QCOMPARE(f->zoneModeByte(z), quint8(7));
    QCOMPARE(f->SysGrid->cells(1, 3), QStringLiteral("7E"));
    QCOMPARE(f->SysGrid->cells(2, 11), QStringLiteral("8C"));
    QCOMPARE(f->SysGrid->cells(1, 6), QString());
    QCOMPARE(f->SimCount->itemIndex(), 0);
    QCOMPARE(f->prevSimCount(), 0);
    QCOMPARE(f->channelKinds(), 7);
    QVERIFY(f->GSMBox->isChecked() && f->GPRSBox->isChecked() && f->EtherBox->isChecked());
    QVERIFY(!f->chkGL->isChecked());
    QCOMPARE(f->Test_Code->text(), QStringLiteral("99"));
    QCOMPARE(f->OnPPK_Code->text(), QStringLiteral("A5"));
    QCOMPARE(f->EditTestTL->value(), 86400.0);
    QCOMPARE(f->EditTestGSM->value(), 600.0);
    QCOMPARE(f->CountCallGSM->value(), 16.0);
    QCOMPARE(f->EditAccount->text(), QString());
    QCOMPARE(f->focusWidget(), f->EditAccount);
    QCOMPARE(f->AlarmMesGrid->cells(0, 3), QStringLiteral("Тревога тампер (ШС №3)"));
    QCOMPARE(f->AlarmMesGrid->cells(1, 9), QStringLiteral("Восст. ШС №4"));
    QCOMPARE(f->AlarmMesGrid->cells(1, 5), QString());
    QCOMPARE(f->SysMesGrid->cells(1, 4), QStringLiteral("Нарушение связи с клавиатурой"));
    QCOMPARE(f->helpPnl()->text(),
             QStringLiteral("Передача при повторной сработке извещателя после сброса"));
    // Factory settings chosen from the channel page end on the general page.
    f->PageConfig->setCurrentWidget(f->SheetKS);
    // Gives the field something to lose, so that the empty text below proves the reset and not
    // just the opening state.
    f->EditAccount->setText(QStringLiteral("1234"));
    f->itemDefault()->trigger();
    QCOMPARE(f->PageConfig->currentWidget(), f->SheetZone);
    QCOMPARE(f->EditAccount->text(), QString());
}

// Checks both answers to the exit question. A write list is built first, because the check that
// closing empties it would otherwise pass on a list that had been empty from the start.
void TestUvRules::exitQuestion() {
    UvForm* f = m_rig->form.get();
    f->EditAccount->setText(QStringLiteral("1234"));
    f->EditMac->setText(QStringLiteral("1"));
    m_rig->chooseChannels({0x31});
    f->EditIP1_PCN->setText(QStringLiteral("1.1.1.1"));
    f->DHCP_IP->setText(QStringLiteral("1.1.1.2"));
    f->Shl_IP->setText(QStringLiteral("1.1.1.3"));
    f->wrBtnClick();
    QCOMPARE(f->writeList().count(), 3950);
    // Drops what the preparation recorded, so that the count of one below is the exit question
    // alone.
    m_rig->prompter.clear();
    m_rig->prompter.answer(MsgResult::No);
    f->itemExit()->trigger();
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(m_rig->prompter.boxes[0].text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QCOMPARE(m_rig->prompter.boxes[0].caption, QStringLiteral("Завершение работы"));
    QCOMPARE(m_rig->prompter.boxes[0].flags, quint32(0x124));
    // After No the form must be fully usable: still shown, and closing() still false, as a true
    // value would end its waits.
    QVERIFY(f->isVisible());
    QVERIFY(!f->closing());
    m_rig->prompter.answer(MsgResult::Yes);
    f->itemExit()->trigger();
    QVERIFY(!f->isVisible());
    QVERIFY(f->closing());
    QVERIFY(f->writeList().isEmpty());
    // Every wait ends at once from now on.
    QVERIFY(!f->waitTicks(1000));
}

// One window size, within a 1024 x 768 screen with its title bar, for every page and every
// part the rules show, and the user cannot change it.
void TestUvRules::windowKeepsItsSize() {
    UvForm* f = m_rig->form.get();
    // Lets the pending layout work finish before the reference size is taken. Measured earlier,
    // the size could still change for reasons that have nothing to do with the rules.
    QApplication::processEvents();
    const QSize size = f->size();
    QVERIFY2(size.width() <= 1024 && size.height() <= 740,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    QCOMPARE(f->minimumSize(), size);
    QCOMPARE(f->maximumSize(), size);
    // Compares against the size taken at the start, after the posted layout requests have run. The
    // state text is printed on failure and tells which step moved the window.
    auto same = [&](const char* state) {
        QApplication::processEvents();
        QVERIFY2(f->size() == size, state);
    };
    f->PageConfig->setCurrentWidget(f->SheetKS);
    // The full offer for two SIM cards, the same twelve codes as in channelListOffers_data, which
    // makes the list as long as it gets there.
    m_rig->chooseChannels({0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x31, 0x32});
    same("channel list");
    f->ConfEtherCheck->setChecked(true);
    // Index 1 hides the SetDHCP part, as gprsFieldsFollowTheirApn shows, so the pages are measured
    // with a part missing as well.
    f->DHCP_OnOff->setItemIndex(1);
    for (int i = 0; i < f->PageCh->count(); ++i) {
        f->PageCh->setCurrentIndex(i);
        same("a channel page");
    }
    // The list is not empty here, so going autonomous asks whether to clear it. The answer has to
    // be queued before the box is ticked.
    m_rig->prompter.answer(MsgResult::Yes);
    f->AvtBox->setChecked(true);
    same("autonomous");
    f->AvtBox->setChecked(false);
    same("autonomous off");
    f->PageConfig->setCurrentWidget(f->SheetZone);
    same("general page");
}

void TestUvRules::secondCopyRefused() {
    // A local copy of the profile, so the changed mutex name below stays within this test.
    ImageShellProfile p = uvProfile();
    QCOMPARE(p.mutexName, QStringLiteral("ConfT04U_QX"));
    QCOMPARE(p.title, QStringLiteral("Таврис-04МЕ"));
    // The lock itself under a name of this process: the program's own name is held by any
    // copy of the program, or of this test, running on the machine meanwhile.
    p.mutexName += QStringLiteral("-test-%1").arg(QCoreApplication::applicationPid());
    // The first lock has to live until the end of the test: the second claim is refused because
    // the first is still held.
    InstanceLock first(p.mutexName);
    // Two prompters keep the messages apart: the first claim must show none, the refused one
    // exactly one.
    ScriptedPrompter firstBoxes;
    QVERIFY(claimImageInstance(first, firstBoxes, p));
    InstanceLock second(p.mutexName);
    ScriptedPrompter boxes;
    QVERIFY(!claimImageInstance(second, boxes, p));
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Приложение уже загружено"));
    QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Повторный запуск приложения"));
    QCOMPARE(boxes.boxes[0].flags, quint32(0x40010));
    QVERIFY(firstBoxes.boxes.isEmpty());
}

// Four actions with two answers each. No keeps the old setting and both channels; Yes makes the
// change and leaves an empty list. For action 3, boxAfter true means that SimCount is still 0: in
// "one SIM card, Yes" it is false, so SimCount ends at 1.
void TestUvRules::listQuestion_data() {
    QTest::addColumn<int>("action"); // 0 untick GSM, 1 untick GPRS, 2 untick Ethernet, 3 SIM 1
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("boxAfter"); // the box (or SimCount 0) as it ends
    QTest::addColumn<int>("listAfter");
    QTest::newRow("GSM off, No") << 0 << false << true << 2;
    QTest::newRow("GSM off, Yes") << 0 << true << false << 0;
    QTest::newRow("GPRS off, No") << 1 << false << true << 2;
    QTest::newRow("GPRS off, Yes") << 1 << true << false << 0;
    QTest::newRow("Ethernet off, No") << 2 << false << true << 2;
    QTest::newRow("Ethernet off, Yes") << 2 << true << false << 0;
    QTest::newRow("one SIM card, No") << 3 << false << true << 2;
    QTest::newRow("one SIM card, Yes") << 3 << true << false << 0;
}

// Refusing the question keeps the box ticked (or the SIM choice) and the list.
void TestUvRules::listQuestion() {
    QFETCH(int, action);
    QFETCH(bool, yes);
    QFETCH(bool, boxAfter);
    QFETCH(int, listAfter);
    UvForm* f = m_rig->form.get();
    // One channel from SIM 1 and one from Ethernet, and no 0x2x code. The GPRS rows therefore show
    // that the question depends on the list having entries, not on the unticked kind being used in
    // it, and that Yes removes the other kinds' channels too.
    m_rig->chooseChannels({0x11, 0x31});
    m_rig->prompter.clear();
    m_rig->prompter.answer(yes ? MsgResult::Yes : MsgResult::No);
    QCheckBox* boxes[] = {f->GSMBox, f->GPRSBox, f->EtherBox};
    // Runs parallel to boxes, so action indexes both: GSM is bit 1, GPRS bit 2 and Ethernet bit 4
    // of channelKinds(), 7 together.
    const int bits[] = {1, 2, 4};
    if (action < 3)
        boxes[action]->setChecked(false);
    else
        f->SimCount->setItemIndex(1);
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(m_rig->prompter.boxes[0].text, ListQuestion);
    QCOMPARE(m_rig->prompter.boxes[0].caption, QStringLiteral("Определение каналов связи"));
    QCOMPARE(m_rig->prompter.boxes[0].flags, quint32(0x40034));
    QCOMPARE(f->ChListBox->count(), listAfter);
    if (action < 3) {
        QCOMPARE(boxes[action]->isChecked(), boxAfter);
        // The box and the derived kinds must agree after a refusal as well. A box ticked again
        // without its bit would show one setting and store another.
        QCOMPARE(bool(f->channelKinds() & bits[action]), boxAfter);
    } else {
        QCOMPARE(f->SimCount->itemIndex(), boxAfter ? 0 : 1);
        // prevSimCount has to follow the choice that stands: 0 after No and 1 after Yes. A stale
        // value would no longer describe the selection on the form.
        QCOMPARE(f->prevSimCount(), f->SimCount->itemIndex());
        // GSM2 is shown for two SIM cards and hidden for one.
        QCOMPARE(f->GSM2->isHidden(), !boxAfter);
    }
}

// At least one kind must remain. From 7, unticking GPRS and Ethernet leaves 1; unticking GSM as
// well would give 0, so its box springs back. The list is empty throughout, which is why no
// question is expected.
void TestUvRules::lastKindStaysOn() {
    UvForm* f = m_rig->form.get();
    f->GPRSBox->setChecked(false);
    f->EtherBox->setChecked(false);
    QVERIFY(!f->GPRSBox->isChecked());
    QVERIFY(!f->EtherBox->isChecked());
    f->GSMBox->setChecked(false);
    QVERIFY(f->GSMBox->isChecked());
    QCOMPARE(f->channelKinds(), 1);
    QVERIFY(m_rig->prompter.boxes.isEmpty());
}

void TestUvRules::noSimCards() {
    UvForm* f = m_rig->form.get();
    // Ticked beforehand so that the check below sees the rule untick it, whatever its state was
    // when the form opened.
    f->ConfGPRSCheck->setChecked(true);
    // Index 2 stands for no SIM card: GSM, GPRS and voice go off, and Ethernet carries on alone,
    // taking the kinds from 7 to 4.
    f->SimCount->setItemIndex(2);
    QVERIFY(!f->GSMBox->isChecked());
    QVERIFY(!f->GPRSBox->isChecked());
    QVERIFY(!f->VoiceBox->isChecked());
    QVERIFY(f->EtherBox->isChecked());
    QVERIFY(!f->ConfGPRSCheck->isChecked());
    QCOMPARE(f->channelKinds(), 4);
    for (QGroupBox* g : {f->GSM1, f->GSM2, f->Lan1, f->Lan2})
        QVERIFY(g->isHidden());
    QVERIFY(!m_rig->tabShown(f->PageCh, f->SheetGSM));
    QVERIFY(m_rig->tabShown(f->PageCh, f->SheetEthernet));
    // Unticking the boxes from within the rule must not move the selection in turn. The opposite
    // direction does act on it: in autonomousMode, ticking GSM sets the SIM choice.
    QCOMPARE(f->SimCount->itemIndex(), 2);
}

// Which codes the dialog offers, and in which order. With one SIM card, 0x13, 0x14 and 0x24 to
// 0x26 drop out, leaving seven of the twelve.
void TestUvRules::channelListOffers_data() {
    QTest::addColumn<int>("sims");
    QTest::addColumn<QList<int>>("offered");
    QTest::newRow("two SIM cards")
        << 0 << QList<int>{0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x31, 0x32};
    QTest::newRow("one SIM card") << 1 << QList<int>{0x11, 0x12, 0x21, 0x22, 0x23, 0x31, 0x32};
}

void TestUvRules::channelListOffers() {
    QFETCH(int, sims);
    QFETCH(QList<int>, offered);
    UvForm* f = m_rig->form.get();
    // Set before the dialog opens, because the offer is made for the number of SIM cards chosen at
    // that time. For sims 0 this changes nothing.
    f->SimCount->setItemIndex(sims);
    // Chosen against the order of the offer, where 0x11 comes before 0x31. The list must keep the
    // user's order, so a sorted result would fail below.
    m_rig->chooseChannels({0x31, 0x11});
    QCOMPARE(m_rig->prompter.orderDialogs.size(), 1);
    const Prompter::OrderRequest& d = m_rig->prompter.orderDialogs[0];
    QCOMPARE(d.title, QStringLiteral("Формирование списка каналов передачи извещений"));
    QCOMPARE(d.leftCaption, QStringLiteral("Доступные каналы"));
    QCOMPARE(d.rightCaption, QStringLiteral("Подключены каналы"));
    QList<int> codes;
    for (const auto& it : d.left)
        codes << it.code;
    QCOMPARE(codes, offered);
    // The third entry shows the shift: with two SIM cards it is code 0x13, the first number of SIM
    // 2; with one it is 0x21, the first VPN address of SIM 1.
    QCOMPARE(d.left[2].text,
             sims == 0 ? QStringLiteral("Sim2 Первый номер") : QStringLiteral("Sim1 VPN IP1"));
    // The right side holds what is already connected, and nothing had been chosen before this
    // dialog.
    QVERIFY(d.right.isEmpty());
    QCOMPARE(m_rig->listCodes(), (QList<int>{0x31, 0x11}));
    QVERIFY(!f->PageCh->isHidden());
    QVERIFY(m_rig->tabShown(f->PageCh, f->RemConfSheet));
    // With 0x31 at the head of the list, the Ethernet page is the one brought up.
    QCOMPARE(f->PageCh->currentWidget(), f->SheetEthernet);
    // Cancel changes nothing.
    m_rig->prompter.orderAnswers.push_back(std::nullopt);
    f->ChList->click();
    QCOMPARE(m_rig->listCodes(), (QList<int>{0x31, 0x11}));
    // An empty choice hides the remote-configuration page.
    m_rig->chooseChannels({});
    QCOMPARE(f->ChListBox->count(), 0);
    QVERIFY(!m_rig->tabShown(f->PageCh, f->RemConfSheet));
}

void TestUvRules::channelListWithoutSims() {
    UvForm* f = m_rig->form.get();
    m_rig->chooseChannels({0x11});
    {
        // Blocks the signal so that the rule of noSimCards does not run: the choice says no SIM
        // cards while the kinds and the list still hold GSM. This is how the check inside the
        // channel list button is reached.
        const QSignalBlocker hold(f->SimCount);
        f->SimCount->setItemIndex(2);
    }
    // Queued as bait. If the dialog opened after all, the list would become 0x31 and the last
    // check would fail.
    m_rig->prompter.orderAnswers.push_back(QList<int>{0x31});
    f->ChList->click();
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(m_rig->prompter.boxes[0].text, QStringLiteral("Ошибка! Sim-карты не выбраны!"));
    QCOMPARE(m_rig->prompter.boxes[0].caption, QStringLiteral("Определение каналов связи"));
    QCOMPARE(m_rig->prompter.boxes[0].flags, quint32(0x40010));
    // The one dialog counted is that of chooseChannels above; the refused click opened no second
    // one.
    QCOMPARE(m_rig->prompter.orderDialogs.size(), 1);
    QCOMPARE(m_rig->listCodes(), QList<int>{0x11});
}

// Autonomous mode takes away everything that concerns transmission, and switching it off has to
// bring it back. The values are checked along with the visibility, since a hidden field can still
// hold a value.
void TestUvRules::autonomousMode() {
    UvForm* f = m_rig->form.get();
    m_rig->chooseChannels({0x11});
    m_rig->prompter.answer(MsgResult::Yes);
    f->AvtBox->setChecked(true);
    // -1 is no selection at all, unlike index 2, which is the explicit choice of no SIM card.
    QCOMPARE(f->SimCount->itemIndex(), -1);
    QCOMPARE(f->EditTestTL->value(), 0.0);
    QVERIFY(f->EditTestTL->isHidden());
    QCOMPARE(f->EditMac->text(), QStringLiteral("0"));
    QVERIFY(f->EditMac->isHidden());
    QVERIFY(f->ChList->isHidden());
    // A hidden field takes its label with it.
    auto labelOf = [f](QWidget* field) -> QWidget* {
        for (const QFormLayout* form : f->findChildren<QFormLayout*>())
            if (QWidget* l = form->labelForField(field))
                return l;
        return nullptr;
    };
    // Must come before the two checks below, which dereference the result.
    QVERIFY(labelOf(f->EditMac) && labelOf(f->EditTestTL));
    QVERIFY(labelOf(f->EditMac)->isHidden());
    QVERIFY(labelOf(f->EditTestTL)->isHidden());
    QVERIFY(!f->GSMBox->isChecked() && !f->GPRSBox->isChecked() && !f->EtherBox->isChecked());
    QCOMPARE(f->ChListBox->count(), 0);
    // Nothing to write: the list check stops a save.
    f->EditAccount->setText(QStringLiteral("1234"));
    // Forgets the question about clearing the list, so the box counted next comes from the save.
    m_rig->prompter.clear();
    f->itemSave()->trigger();
    QCOMPARE(m_rig->prompter.boxes.size(), 1);
    QCOMPARE(m_rig->prompter.boxes[0].text, QStringLiteral("Проверьте список каналов!"));
    // Off again: the three kinds, the test period and the factory number field are back.
    f->AvtBox->setChecked(false);
    // Two SIM cards first, then one as the GSM box is ticked again.
    QCOMPARE(f->SimCount->itemIndex(), 1);
    QVERIFY(f->GSMBox->isChecked() && f->GPRSBox->isChecked() && f->EtherBox->isChecked());
    QCOMPARE(f->EditTestTL->value(), 86400.0);
    QVERIFY(!f->EditTestTL->isHidden());
    QVERIFY(!f->EditMac->isHidden());
    QVERIFY(!f->ChList->isHidden());
    QVERIFY(!labelOf(f->EditMac)->isHidden());
    QVERIFY(!labelOf(f->EditTestTL)->isHidden());
}

// The radio group and the two check boxes show one setting. Index 0 means both boxes ticked, index
// 1 neither. The change is started from a different control each time, and the other two must
// follow without the signals undoing it.
void TestUvRules::protocolControlsAgree() {
    UvForm* f = m_rig->form.get();
    f->GroupProtGSM->setItemIndex(0);
    QVERIFY(f->CId_A->isChecked());
    QVERIFY(f->CId_AE->isChecked());
    f->CId_AE->setChecked(false);
    QCOMPARE(f->GroupProtGSM->itemIndex(), 1);
    QVERIFY(!f->CId_A->isChecked());
    f->CId_A->setChecked(true);
    QCOMPARE(f->GroupProtGSM->itemIndex(), 0);
    QVERIFY(f->CId_AE->isChecked());
}

// The address fields form a chain: an APN opens its first address, and emptying a field empties
// what depends on it. The expectations are about both text and enabled state, which do not change
// together.
void TestUvRules::gprsFieldsFollowTheirApn() {
    UvForm* f = m_rig->form.get();
    f->EditApn1->setText(QStringLiteral("apn"));
    f->EditIP1->setText(QStringLiteral("1.1.1.1"));
    f->EditIP2->setText(QStringLiteral("2.2.2.2"));
    QVERIFY(f->EditIP1->isEnabled() && f->EditIP2->isEnabled());
    // The remote APN edit runs the same rule, which looks at EditApn1 only.
    f->ConfAPNEdit->setText(QStringLiteral("other"));
    QCOMPARE(f->EditIP2->text(), QStringLiteral("2.2.2.2"));
    f->EditIP1->clear();
    QCOMPARE(f->EditIP2->text(), QString());
    // Clearing EditIP1 empties EditIP2 but leaves it enabled. It takes the empty EditApn1 further
    // down to disable the pair.
    QVERIFY(f->EditIP2->isEnabled());
    f->EditIP1->setText(QStringLiteral("1.1.1.1"));
    f->EditApn1->clear();
    QCOMPARE(f->EditIP1->text(), QString());
    QVERIFY(!f->EditIP1->isEnabled() && !f->EditIP2->isEnabled());
    f->EditApn2->setText(QStringLiteral("apn2"));
    QVERIFY(f->EditIP3->isEnabled());
    // The second pair starts empty: the APN alone opens EditIP3, while EditIP4 stays closed with
    // EditIP3 still blank.
    QVERIFY(!f->EditIP4->isEnabled());
    f->EditAPN_PBL1->setText(QStringLiteral("pbl1"));
    f->EditAPN_PBL2->setText(QStringLiteral("pbl2"));
    // Text goes in first because a line edit reports a change only when its text really changes.
    // Clearing a field that is already empty would not run the rule.
    f->EditIP->setText(QStringLiteral("3.3.3.3"));
    f->EditIP->clear();
    QCOMPARE(f->EditAPN_PBL1->text(), QString());
    QCOMPARE(f->EditAPN_PBL2->text(), QString());
    f->DHCP_OnOff->setItemIndex(1);
    QVERIFY(f->SetDHCP->isHidden());
    f->DHCP_OnOff->setItemIndex(0);
    QVERIFY(!f->SetDHCP->isHidden());
    // The remote page follows its check boxes; with Ethernet on, the local addresses come
    // from the Ethernet page and cannot be edited there.
    f->ConfEtherCheck->setChecked(true);
    QVERIFY(!f->ConfEtherBox->isHidden());
    f->ConfGPRSCheck->setChecked(false);
    QVERIFY(f->ConfGPRSBox->isHidden());
    f->DHCP_IP->setText(QStringLiteral("10.0.0.5"));
    f->Shl_IP->setText(QStringLiteral("10.0.0.1"));
    // An Ethernet channel has to be in the list, since an empty list hides the
    // remote-configuration page that is opened next.
    m_rig->chooseChannels({0x31});
    f->PageCh->setCurrentWidget(f->RemConfSheet);
    QCOMPARE(f->ConfEtherIPEdit->text(), QStringLiteral("10.0.0.5"));
    QCOMPARE(f->ConfEtherSlEdit->text(), QStringLiteral("10.0.0.1"));
    QVERIFY(!f->GroupLocEther->isEnabled());
}

void TestUvRules::attemptsAndTestPeriodHint() {
    UvForm* f = m_rig->form.get();
    // 250 is the upper limit for both counters: 251 and 255 end up at 250 and are not rejected in
    // favour of the earlier value.
    f->CountCallGSM->setValue(251);
    QCOMPARE(f->CountCallGSM->value(), 250.0);
    f->RepVEdit->setValue(255);
    QCOMPARE(f->RepVEdit->value(), 250.0);
    f->EditTestTL->setValue(86400);
    QCOMPARE(f->EditTestTL->toolTip(), QStringLiteral("(24 ч. /1440 мин.)"));
    f->EditTestTL->setValue(30);
    // The period is in seconds: 30 / 3600 gives 0,00833... hours and 30 / 60 gives 0,5 minutes.
    // The text uses a decimal comma, and the fraction of an hour is not rounded to a few places.
    QCOMPARE(f->EditTestTL->toolTip(), QStringLiteral("(0,00833333333333333 ч. /0,5 мин.)"));
}

// Traces how a zone's switch reaches into the relay conditions. In a zone byte, 1 is on, 2 is
// verification and 4 is the normally closed detector type, so a full zone is 7. In a relay's
// switch-on byte, the zones start at 1 for Z1, and 0x40 is the "И" mode.
void TestUvRules::zoneGrid() {
    UvForm* f = m_rig->form.get();
    StringGrid* z = f->ZoneGrid;
    StringGrid* g = f->GrnOnGrid;
    // Relay 1 switched on by zones 2 and 3; relay 3 by zone 2.
    clickCell(g, 1, 1);
    clickCell(g, 3, 1);
    clickCell(g, 4, 1);
    clickCell(g, 1, 3);
    clickCell(g, 3, 3);
    // 0x40 for "И", plus 2 for Z2 and 4 for Z3, gives 0x46. Relay 3 with Z2 alone stands at 0x42.
    QCOMPARE(f->relayOnByte(1), quint8(0x46));
    // Zone 2 off: its three cells and its column in every relay's condition are emptied.
    clickCell(z, 1, 2);
    QCOMPARE(z->cells(1, 2), QString());
    QCOMPARE(z->cells(2, 2), QString());
    QCOMPARE(z->cells(3, 2), QString());
    QCOMPARE(f->zoneModeByte(2), quint8(0));
    // Only the bit of Z2 leaves: 0x46 becomes 0x44, and relay 3 drops from 0x42 to 0x40. The mode
    // stays even when no zone is left in the condition.
    QCOMPARE(f->relayOnByte(1), quint8(0x44));
    QCOMPARE(f->relayOnByte(3), quint8(0x40));
    // A relay's zone cell takes only a zone that is on; on again, nothing comes back.
    clickCell(g, 3, 1);
    QCOMPARE(g->cells(3, 1), QString());
    clickCell(z, 1, 2);
    QCOMPARE(f->zoneModeByte(2), quint8(7));
    QCOMPARE(f->relayOnByte(1), quint8(0x44));
    // Verification and detector type toggle.
    clickCell(z, 2, 2);
    QCOMPARE(f->zoneModeByte(2), quint8(5));
    clickCell(z, 3, 2);
    QCOMPARE(z->cells(3, 2), QStringLiteral("    НР"));
    QCOMPARE(f->zoneModeByte(2), quint8(1));
    clickCell(z, 2, 2);
    QCOMPARE(f->zoneModeByte(2), quint8(3));
    clickCell(z, 3, 2);
    QCOMPARE(f->zoneModeByte(2), quint8(7));
}

// The keyboard on the zone grid: the moves and Tab only move, Delete does nothing, and every
// other key that types a character toggles the cursor's cell as a click does.
void TestUvRules::zoneGridKeys_data() {
    QTest::addColumn<QPoint>("start"); // the cursor's cell (column, row); (0, 0) none yet
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("modes"); // zone mode bytes of zones 1 to 4 afterwards
    QTest::addColumn<int>("relay1");       // relay 1's switch-on byte ("И" over Z2 before)
    QTest::addColumn<QPoint>("cursor");
    const QList<int> asBefore{7, 7, 7, 7};
    // The path runs from (1, 1) right to (3, 1), down to (3, 4), left to (1, 4) and up to (1, 3),
    // so it crosses cells of the three columns without toggling one.
    QTest::newRow("arrows over every column")
        << QPoint(1, 1) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                                      Qt::Key_Down,  Qt::Key_Left,  Qt::Key_Left, Qt::Key_Up}
        << asBefore << 0x42 << QPoint(1, 3);
    QTest::newRow("arrows over zone 2's switch")
        << QPoint(2, 1) << QList<int>{Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
        << asBefore << 0x42 << QPoint(1, 2);
    // Home stops in column 1, beside the row labels, and Page Up in row 1, below the headings.
    QTest::newRow("end, page down, home, page up")
        << QPoint(2, 2) << QList<int>{Qt::Key_End, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_PageUp}
        << asBefore << 0x42 << QPoint(1, 1);
    QTest::newRow("delete") << QPoint(1, 2) << QList<int>{Qt::Key_Delete} << asBefore << 0x42
                            << QPoint(1, 2);
    QTest::newRow("space on zone 2's switch") << QPoint(1, 2) << QList<int>{Qt::Key_Space}
                                              << QList<int>{7, 0, 7, 7} << 0x40 << QPoint(1, 2);
    // Two toggles bring zone 2 back to 7, yet relay 1 ends at 0x40: switching a zone off removes
    // it from the conditions, and switching it on does not put it back.
    QTest::newRow("a move, then two keys: off and on again")
        << QPoint(1, 1) << QList<int>{Qt::Key_Down, Qt::Key_A, Qt::Key_A} << asBefore << 0x40
        << QPoint(1, 2);
    QTest::newRow("space on a verification cell") << QPoint(2, 3) << QList<int>{Qt::Key_Space}
                                                  << QList<int>{7, 7, 5, 7} << 0x42 << QPoint(2, 3);
    // Three toggles of the detector bit: 7, 3, 7, 3. Enter and Backspace count as typed keys,
    // unlike Delete in the row above.
    QTest::newRow("enter, a letter, backspace on a detector cell")
        << QPoint(3, 1) << QList<int>{Qt::Key_Return, Qt::Key_B, Qt::Key_Backspace}
        << QList<int>{3, 7, 7, 7} << 0x42 << QPoint(3, 1);
    // Escape types a character too, so it takes verification from zone 4: 7 becomes 5.
    QTest::newRow("escape") << QPoint(2, 4) << QList<int>{Qt::Key_Escape} << QList<int>{7, 7, 7, 5}
                            << 0x42 << QPoint(2, 4);
    // (0, 0) leaves the cursor unset. The first key must then act on zone 1's switch at (1, 1),
    // not be lost.
    QTest::newRow("a fresh grid's first cell") << QPoint(0, 0) << QList<int>{Qt::Key_Space}
                                               << QList<int>{0, 7, 7, 7} << 0x42 << QPoint(1, 1);
}

void TestUvRules::zoneGridKeys() {
    QFETCH(QPoint, start);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, modes);
    QFETCH(int, relay1);
    QFETCH(QPoint, cursor);
    UvForm* f = m_rig->form.get();
    StringGrid* z = f->ZoneGrid;
    // Relay 1 on and Z2 taken into it, to make a zone 2 that was switched off in passing visible
    // in the relay's byte.
    clickCell(f->GrnOnGrid, 1, 1);
    clickCell(f->GrnOnGrid, 3, 1);
    QCOMPARE(f->relayOnByte(1), quint8(0x42));
    f->PageConfig->setCurrentWidget(f->SheetZone);
    f->activateWindow();
    // Key events and hasFocus depend on the window being active, and activation is asynchronous,
    // so the test waits for it before setting the focus.
    QVERIFY(QTest::qWaitForWindowActive(f));
    z->setFocus();
    if (start != QPoint(0, 0))
        z->setCurrentCell(start.y(), start.x());
    for (int k : keys)
        QTest::keyClick(z, static_cast<Qt::Key>(k));
    QList<int> got;
    for (int zone = 1; zone <= 4; ++zone)
        got << f->zoneModeByte(zone);
    QCOMPARE(got, modes);
    QCOMPARE(int(f->relayOnByte(1)), relay1);
    QCOMPARE(QPoint(z->currentColumn(), z->currentRow()), cursor);
    // Tab takes the focus on to the next control and changes no cell.
    z->setFocus();
    QVERIFY(z->hasFocus());
    QTest::keyClick(z, Qt::Key_Tab);
    QVERIFY(!z->hasFocus());
    got.clear();
    for (int zone = 1; zone <= 4; ++zone)
        got << f->zoneModeByte(zone);
    QCOMPARE(got, modes);
}

void TestUvRules::relayAndSystemGridKeys() {
    UvForm* f = m_rig->form.get();
    StringGrid* g = f->GrnOnGrid;
    StringGrid* s = f->SysGrid;
    clickCell(g, 1, 1);
    clickCell(g, 3, 1);
    QCOMPARE(f->relayOnByte(1), quint8(0x42));
    // Kept to compare with, so that this test does not depend on whether the factory settings fill
    // the cell.
    const QString gsmFault = s->cells(1, 6);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    // The arrows over every column of relay 1, the times' columns included, and back.
    g->setFocus();
    g->setCurrentCell(1, 1);
    // Eleven presses lead from column 1 to column 12, so the twelve here pass the delay and
    // on-time columns, where a click would open an input box.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Home);
    QTest::keyClick(g, Qt::Key_Up);
    QCOMPARE(QPoint(g->currentColumn(), g->currentRow()), QPoint(1, 1));
    QCOMPARE(f->relayOnByte(1), quint8(0x42));
    // Down and Home moved through the row of relay 2, which must still be off; the empty inputs
    // below show that the times' columns asked for nothing.
    QCOMPARE(f->relayOnByte(2), quint8(0));
    QVERIFY(m_rig->prompter.inputs.isEmpty());
    // A typed key on Z2 of relay 1 takes it out, as a click does.
    g->setCurrentCell(1, 3);
    QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(f->relayOnByte(1), quint8(0x40));
    // The arrows over the GSM, GPRS and Ethernet rows toggle no code; a key does.
    s->setFocus();
    // Row 5, column 1. Three times Down passes rows 6, 7 and 8, then Right and Up end at column 2,
    // row 7.
    s->setCurrentCell(5, 1);
    for (int k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up})
        QTest::keyClick(s, static_cast<Qt::Key>(k));
    QCOMPARE(s->cells(1, 6), gsmFault);
    QCOMPARE(QPoint(s->currentColumn(), s->currentRow()), QPoint(2, 7));
    s->setCurrentCell(6, 1);
    QTest::keyClick(s, Qt::Key_Space);
    // Whatever the cell held before, one key must turn it over: a code to empty, or empty to a
    // code.
    QCOMPARE(s->cells(1, 6).isEmpty(), !gsmFault.isEmpty());
}

// Follows one relay row through its life: dead while the relay is off, cycling through its modes,
// and emptied when it goes off again. Columns 2 to 5 are the zones, 6 the blocking mode, 7 to 10
// the blocking inputs, 11 and 12 the times.
void TestUvRules::relayGrid() {
    UvForm* f = m_rig->form.get();
    StringGrid* g = f->GrnOnGrid;
    // The other cells do nothing while the relay is off.
    clickCell(g, 2, 2);
    clickCell(g, 6, 2);
    clickCell(g, 7, 2);
    QCOMPARE(f->relayOnByte(2), quint8(0));
    QCOMPARE(f->relayBlockByte(2), quint8(0));
    QVERIFY(m_rig->prompter.inputs.isEmpty());
    clickCell(g, 11, 2);
    QVERIFY(m_rig->prompter.inputs.isEmpty());
    // "И", then "ИЛИ", then off with every cell of the row emptied.
    clickCell(g, 1, 2);
    QCOMPARE(g->cells(1, 2).trimmed(), QStringLiteral("И"));
    clickCell(g, 1, 2);
    QCOMPARE(g->cells(1, 2).trimmed(), QStringLiteral("ИЛИ"));
    // Blocking inputs are taken for any zone, even one that is off.
    clickCell(f->ZoneGrid, 1, 4);
    clickCell(g, 10, 2);
    clickCell(g, 6, 2);
    // 8 for Z4_R plus 0x40 for "all inputs". The next click changes the mode to "any", 0x80,
    // giving 0x88, and a third one clears the mode and the input together.
    QCOMPARE(f->relayBlockByte(2), quint8(0x48));
    clickCell(g, 6, 2);
    QCOMPARE(f->relayBlockByte(2), quint8(0x88));
    clickCell(g, 6, 2);
    QCOMPARE(f->relayBlockByte(2), quint8(0));
    m_rig->prompter.inputAnswers.push_back(QStringLiteral("5"));
    clickCell(g, 11, 2);
    QCOMPARE(g->cells(11, 2), QStringLiteral("5"));
    // The relay stands at "ИЛИ", so this click takes it to off. The delay of 5 entered just above
    // must go with the rest.
    clickCell(g, 1, 2);
    for (int c = 1; c <= 12; ++c)
        QCOMPARE(g->cells(c, 2), QString());
}

// Both times share the range 0 to 65535, limits included. Too large and not a whole number in
// range are told apart by the message: 65536 exceeds the maximum, while "-1" and "1,5" are
// reported as invalid integers.
void TestUvRules::relayValues_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("cell"); // afterwards; the cell held "7" before
    QTest::addColumn<QString>("box");  // the message, "" none
    const QString limit = QStringLiteral("Превышено максимально-допустимое значение");
    QTest::newRow("delay 65535") << 11 << std::optional<QString>(QStringLiteral("65535"))
                                 << QStringLiteral("65535") << QString();
    QTest::newRow("delay 0") << 11 << std::optional<QString>(QStringLiteral("0"))
                             << QStringLiteral("0") << QString();
    QTest::newRow("delay 65536") << 11 << std::optional<QString>(QStringLiteral("65536"))
                                 << QStringLiteral("7") << limit;
    QTest::newRow("on-time 70000")
        << 12 << std::optional<QString>(QStringLiteral("70000")) << QStringLiteral("7") << limit;
    QTest::newRow("negative") << 11 << std::optional<QString>(QStringLiteral("-1"))
                              << QStringLiteral("7")
                              << QStringLiteral("'-1' - недопустимое целое значение");
    QTest::newRow("not a number") << 12 << std::optional<QString>(QStringLiteral("1,5"))
                                  << QStringLiteral("7")
                                  << QStringLiteral("'1,5' - недопустимое целое значение");
    // An empty optional is Cancel: the cell keeps its value and no message appears, unlike a wrong
    // entry.
    QTest::newRow("cancel") << 11 << std::optional<QString>() << QStringLiteral("7") << QString();
}

void TestUvRules::relayValues() {
    QFETCH(int, col);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, cell);
    QFETCH(QString, box);
    UvForm* f = m_rig->form.get();
    // Switches relay 3 on; while it is off, a click on the time columns would open no input box.
    clickCell(f->GrnOnGrid, 1, 3);
    // A start value that no row enters, so an untouched cell can be told from one that was
    // overwritten, emptied or set to 0.
    f->GrnOnGrid->setCells(col, 3, QStringLiteral("7"));
    m_rig->prompter.inputAnswers.push_back(answer);
    clickCell(f->GrnOnGrid, col, 3);
    QCOMPARE(m_rig->prompter.inputs.size(), 1);
    const bool delay = col == 11;
    const QString caption = delay ? QStringLiteral("Задержка включения")
                                  : QStringLiteral("Продолжительность включенного состояния");
    QCOMPARE(m_rig->prompter.inputs[0].caption, caption);
    QCOMPARE(m_rig->prompter.inputs[0].prompt,
             delay ? QStringLiteral("Введите значение задержки, с")
                   : QStringLiteral("Введите продолжительность включенного состояния, с"));
    // The input box starts at "0" even though the cell holds 7; the current value is not offered
    // for editing.
    QCOMPARE(m_rig->prompter.inputs[0].value, QStringLiteral("0"));
    QCOMPARE(f->GrnOnGrid->cells(col, 3), cell);
    QCOMPARE(m_rig->prompter.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(m_rig->prompter.boxes[0].text, box);
        // The caption and flags are checked for the limit message alone, which carries the caption
        // of the input box it follows.
        if (box.startsWith(QStringLiteral("Превышено"))) {
            QCOMPARE(m_rig->prompter.boxes[0].caption, caption);
            QCOMPARE(m_rig->prompter.boxes[0].flags, quint32(0x40010));
        }
    }
}

// Rows 6 to 8 toggle between empty and a fixed code made from the column and the row: column 1
// gives 74 and 76 in rows 6 and 8, column 2 gives 85 and 86 in rows 7 and 8.
void TestUvRules::systemAndSounderCodes() {
    UvForm* f = m_rig->form.get();
    StringGrid* s = f->SysGrid;
    for (int row : {6, 7, 8}) {
        // Emptied first because a click toggles: on a cell that already has its code, it would
        // remove the code instead of writing it.
        s->setCells(1, row, QString());
        s->setCells(2, row, QString());
        clickCell(s, 1, row);
        clickCell(s, 2, row);
    }
    QCOMPARE(s->cells(1, 6), QStringLiteral("74"));
    QCOMPARE(s->cells(2, 7), QStringLiteral("85"));
    QCOMPARE(s->cells(1, 8), QStringLiteral("76"));
    QCOMPARE(s->cells(2, 8), QStringLiteral("86"));
    clickCell(s, 2, 8);
    QCOMPARE(s->cells(2, 8), QString());
    // Other rows do not react.
    clickCell(s, 1, 1);
    QCOMPARE(s->cells(1, 1), QStringLiteral("71"));
    // The sounder choice governs both cells of row 10 at once: index 1 empties them, index 0
    // writes 79 and 89 back.
    f->BellGroup->setItemIndex(1);
    QCOMPARE(s->cells(1, 10), QString());
    QCOMPARE(s->cells(2, 10), QString());
    f->BellGroup->setItemIndex(0);
    QCOMPARE(s->cells(1, 10), QStringLiteral("79"));
    QCOMPARE(s->cells(2, 10), QStringLiteral("89"));
}

void TestUvRules::keyFilters() {
    UvForm* f = m_rig->form.get();
    f->PageConfig->setCurrentWidget(f->SheetKS);
    // The phone field drops the letters and the dot but keeps the plus sign and the hash, so
    // "+3a8.0#Б5" becomes "+380#5".
    typeText(f->PGSM1, QStringLiteral("+3a8.0#Б5"));
    QCOMPARE(f->PGSM1->text(), QStringLiteral("+380#5"));
    // The address filter keeps digits and dots and drops the plus sign. It judges characters, not
    // the address: "10.0.1" has three parts and is left as it is.
    typeText(f->EditIP1_PCN, QStringLiteral("10.+x0.1"));
    QCOMPARE(f->EditIP1_PCN->text(), QStringLiteral("10.0.1"));
    typeText(f->PhV2, QStringLiteral("12 34"));
    QCOMPARE(f->PhV2->text(), QStringLiteral("1234"));
}

// A message cell refuses characters a text slot cannot hold.
void TestUvRules::messageCellsTakeDeviceText() {
    UvForm* f = m_rig->form.get();
    // The tab is off by default and has to be shown before the page can become the current one.
    f->PageConfig->setTabVisible(f->PageConfig->indexOf(f->MesSheet), true);
    f->PageConfig->setCurrentWidget(f->MesSheet);
    StringGrid* g = f->AlarmMesGrid;
    g->setCurrentCell(5, 1); // a grid that edits opens the cell editor on the current cell
    // Item views create their cell editors as children of the viewport, so that is where the line
    // edit is searched for.
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // With the old text selected, the first typed character replaces it, and the result does not
    // depend on what the cell held.
    editor->selectAll();
    typeText(editor, QStringLiteral("Ёлка中✓"));
    QCOMPARE(editor->text(), QStringLiteral("Ёлка"));
    // The typed text is in the editor until editing ends; the cell is read after it has been
    // committed.
    g->finishEditing();
    QCOMPARE(g->cells(1, 5), QStringLiteral("Ёлка"));
}

// One row per kind of cell, read in the factory state: zones on with verification and normally
// closed detectors, relays off. The headings and the label column have no help, so an empty text
// is expected there.
void TestUvRules::help_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("zone on") << "ZoneGrid" << 1 << 2 << QStringLiteral("Зона Z2. Включенa");
    QTest::newRow("verification on")
        << "ZoneGrid" << 2 << 3 << QStringLiteral("Зона Z3. Верификация включенa");
    QTest::newRow("normally closed")
        << "ZoneGrid" << 3 << 1
        << QStringLiteral("Зона Z1. Включены 4-х проводные извещатели или извещатели с НЗ выходом");
    QTest::newRow("zone header") << "ZoneGrid" << 1 << 0 << QString();
    QTest::newRow("zone label column") << "ZoneGrid" << 0 << 2 << QString();
    QTest::newRow("relay off") << "GrnOnGrid" << 1 << 3 << QStringLiteral("Реле №3 отключено");
    QTest::newRow("relay zone") << "GrnOnGrid" << 4 << 2
                                << QStringLiteral("Зона Z3 не включена в управление реле №2");
    QTest::newRow("relay blocking")
        << "GrnOnGrid" << 6 << 1 << QStringLiteral("Включение реле №1 не блокируется");
    QTest::newRow("blocking input")
        << "GrnOnGrid" << 8 << 4 << QStringLiteral("Вход Z2 _R не включен в блокировку реле №4");
    QTest::newRow("delay") << "GrnOnGrid" << 11 << 1
                           << QStringLiteral(
                                  "Задержка включения реле №1 (0...65535, 0-без задержки)");
    QTest::newRow("on-time")
        << "GrnOnGrid" << 12 << 2
        << QStringLiteral(
               "Продолжительность включеного состояния реле №2 (0...65535, 0-включено постоянно)");
    QTest::newRow("relay header") << "GrnOnGrid" << 3 << 0 << QString();
}

void TestUvRules::help() {
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    UvForm* f = m_rig->form.get();
    // The row names the grid by its object name, so renaming the widget breaks the lookup.
    StringGrid* g = f->findChild<StringGrid*>(grid);
    // A marker text: where the expected help is empty, the check passes only if moving over the
    // cell really cleared the line.
    f->setHelpText(QStringLiteral("x"));
    support::moveOver(g->viewport(), g->cellCenter(col, row));
    QCOMPARE(f->helpPnl()->text(), text);
    // The texts that follow the cell's state.
    if (grid == QStringLiteral("ZoneGrid") && col == 1 && row == 2) {
        clickCell(g, 1, 2);
        QCOMPARE(f->zoneGridHelp(1, 2), QStringLiteral("Зона Z2. Отключенa"));
        // Switching the zone off empties its other two cells, and the help reads an empty cell as
        // verification off and as the normally open type.
        QCOMPARE(f->zoneGridHelp(2, 2), QStringLiteral("Зона Z2. Верификация отключенa"));
        QCOMPARE(f->zoneGridHelp(3, 2),
                 QStringLiteral("Зона Z2. Включены 2-х проводные извещатели или извещатели с НР "
                                "выходом"));
    }
    if (grid == QStringLiteral("GrnOnGrid") && col == 1 && row == 3) {
        clickCell(g, 1, 3);
        QCOMPARE(f->grnOnGridHelp(1, 3),
                 QStringLiteral("Реле №3 включить при сработке во всех перечисленных зонах"));
        // The second click turns "И" into "ИЛИ", and the help changes from all of the zones to any
        // of them.
        clickCell(g, 1, 3);
        QCOMPARE(f->grnOnGridHelp(1, 3),
                 QStringLiteral("Реле №3 включить при сработке в любой из перечисленных зон"));
        clickCell(g, 2, 3);
        QCOMPARE(f->grnOnGridHelp(2, 3), QStringLiteral("Зона Z1 включена в управление реле №3"));
        clickCell(g, 9, 3);
        QCOMPARE(f->grnOnGridHelp(9, 3), QStringLiteral("Вход Z3_R включен в блокировку реле №3"));
        // The blocking mode cycles like the relay mode: first all of the listed inputs, then any
        // of them.
        clickCell(g, 6, 3);
        QCOMPARE(f->grnOnGridHelp(6, 3),
                 QStringLiteral("Включение реле №3 блокировать при нарушение всех перечисленных "
                                "входов"));
        clickCell(g, 6, 3);
        QCOMPARE(f->grnOnGridHelp(6, 3),
                 QStringLiteral("Включение реле №3 блокировать при нарушение любого из "
                                "перечисленных входов"));
    }
    // Runs for the "zone header" row, the one ZoneGrid row of the table with row 0.
    if (grid == QStringLiteral("ZoneGrid") && row == 0) {
        // The general page itself empties the line too; so do the verification choices set it.
        f->VerGroup->setItemIndex(2);
        QCOMPARE(f->helpPnl()->text(),
                 QStringLiteral("Передача при сработке по 1-му и более извещателей в \"парных\" "
                                "зонах (Z1 и Z2 или Z3 и Z4)"));
        support::moveOver(f->SheetZone, QPoint(2, 2));
        QCOMPARE(f->helpPnl()->text(), QString());
    }
}

// Supplies main() with an application object for the widgets. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestUvRules)
#include "test_uv_rules.moc"
