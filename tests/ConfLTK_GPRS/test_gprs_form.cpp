// The LTK-GPRS form driven through its widgets: the channel boxes and the order combos, the
// protocol rules with the Contact Id box, the factory settings, the PIN and the checks of a
// write.
#include "gprsrig.h"

using namespace gprstest;

namespace {
// Flags expected on the Contact Id notice and on a refused GPRS check. The refusal of a bad
// channel order is compared with a different value, so the two can't share one constant.
constexpr quint32 ErrorTopMost = 0x40010;

// Steps of a table, "kind:arg:arg", separated by ";":
//   box:Name         the user clicks a check box
//   text:Edit:text   an edit's text
//   line:i / gsm:i   the user clicks item i of GroupProtokol / GroupProtGSM
//   mode:i           the user clicks item i of ModeGroup
//   pick:n:name      the user picks a name in ComboChn (TL, GSM, GPRS)
//   type:n:text      the user types text into ComboChn
//   reset            the user clicks ResetBtn
void run(Rig& r, const QString& steps) {
    // Empty steps are skipped, so a row whose steps are "" runs nothing and tests the starting
    // state as it is.
    const QStringList parts = steps.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& s : parts) {
        // Here empty parts are kept: "text:EditApn1:" splits into "text", "EditApn1" and "", which
        // clears the edit. Only the kind is trimmed, so blanks in a text reach the widget
        // unchanged. A text can't hold ":" or ";", because both are separators.
        const QStringList a = s.split(QLatin1Char(':'));
        const QString kind = a.value(0).trimmed();
        // Anything other than TL or GSM counts as GPRS, so a misspelt name in a table picks GPRS
        // without an error.
        const auto channel = [](const QString& n) {
            return n == QLatin1String("TL") ? TL : n == QLatin1String("GSM") ? GSM : GPRS;
        };
        // click() emits clicked() as a user's click does, which setChecked() would not. A kind
        // matching no branch ends in QFAIL, which records the failure but returns from run() only,
        // so the calling test still goes on to its own comparisons.
        if (kind == QLatin1String("box"))
            r.box(a.value(1))->click();
        else if (kind == QLatin1String("text"))
            r.edit(a.value(1))->setText(a.value(2));
        else if (kind == QLatin1String("line"))
            r.radio(QStringLiteral("GroupProtokol"))->button(a.value(1).toInt())->click();
        else if (kind == QLatin1String("gsm"))
            r.radio(QStringLiteral("GroupProtGSM"))->button(a.value(1).toInt())->click();
        else if (kind == QLatin1String("mode"))
            r.radio(QStringLiteral("ModeGroup"))->button(a.value(1).toInt())->click();
        else if (kind == QLatin1String("pick"))
            r.pick(a.value(1).toInt(), channel(a.value(2)));
        else if (kind == QLatin1String("type"))
            r.typeInto(a.value(1).toInt(), a.value(2));
        else if (kind == QLatin1String("reset"))
            r.child<QPushButton>(QStringLiteral("ResetBtn"))->click();
        else
            QFAIL(qPrintable(s));
    }
}

// Counts the order groups GroupCh1 to GroupCh3 that are on screen. isVisible() is also false when
// a parent is hidden, so the count is only meaningful while the page holding the groups is
// showing.
int shownGroups(const Rig& r) {
    int n = 0;
    for (int i = 1; i <= 3; ++i)
        n += r.child<QGroupBox>(QStringLiteral("GroupCh%1").arg(i))->isVisible() ? 1 : 0;
    return n;
}
} // namespace

// Each test builds its own Rig, and a test with a _data function runs once per row, so no widget
// state passes from one row to the next. Only QSettings outlives a Rig, and pinFromSetting is the
// test that writes to it. Tests begin either from the factory state or from r.typical(), which
// fills in enough for a write to succeed.
class TestGprsForm : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots, so it has run before the first form is made
    // and before pinFromSetting writes and clears its setting.
    void initTestCase() { isolateSettings(); }

    void factoryState();
    void boxTransitions_data();
    void boxTransitions();
    void refusedBoxKeepsPin_data();
    void refusedBoxKeepsPin();
    void pinFromSetting();
    void comboLists();
    void typedTextIsIgnoredWhileTyping();
    void orderOfTheWrite_data();
    void orderOfTheWrite();
    void protocolRules_data();
    void protocolRules();
    void gprsChecks_data();
    void gprsChecks();
};

// Pins the state that the other tests start from. When a factory value changes here, the expected
// values in boxTransitions and protocolRules may have to change too, since their rows apply steps
// to this same state.
void TestGprsForm::factoryState() {
    Rig r;
    QCOMPARE(r.form->windowTitle(), QStringLiteral("Конфигуратор ЛТК - GPRS (07.07.14)"));
    QVERIFY(r.box(QStringLiteral("CheckTL"))->isChecked());
    QVERIFY(r.box(QStringLiteral("CheckGSM"))->isChecked());
    QVERIFY(r.box(QStringLiteral("CheckGprs"))->isChecked());
    QCOMPARE(r.form->channelTag(), 0x73);
    QCOMPARE(shownGroups(r), 3);
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(r.combo(n)->currentText(), QString());
        QCOMPARE(r.comboItems(n), (QStringList{TL, GSM, GPRS}));
    }
    // channelChoices() holds the names still free to pick. With nothing picked it equals the list
    // of each combo; comboLists shows how it shrinks.
    QCOMPARE(r.form->channelChoices(), (QStringList{TL, GSM, GPRS}));
    // Each entry holds the two arguments of cells() and the text expected there. An empty text is
    // a real check: that cell must be blank.
    const char* const cells[][3] = {{"1", "1", ""},   {"1", "2", ""},   {"1", "3", "76"},
                                    {"1", "4", "77"}, {"2", "1", "84"}, {"2", "2", "85"},
                                    {"2", "3", "86"}, {"2", "4", "86"}};
    for (const auto& c : cells)
        QCOMPARE(
            r.grid()->cells(QString::fromLatin1(c[0]).toInt(), QString::fromLatin1(c[1]).toInt()),
            QString::fromLatin1(c[2]));
    QCOMPARE(r.edit(QStringLiteral("OnLTKEdit"))->text(), QStringLiteral("A5"));
    QCOMPARE(r.child<SpinEdit>(QStringLiteral("CountCallGSM"))->value(), 16.0);
    QCOMPARE(r.child<SpinEdit>(QStringLiteral("CountCallTL"))->value(), 3.0);
    QCOMPARE(r.child<SpinEdit>(QStringLiteral("EditTestGSM"))->value(), 600.0);
    QCOMPARE(r.child<SpinEdit>(QStringLiteral("KuEdit"))->value(), 2.0);
    QCOMPARE(r.child<SpinEdit>(QStringLiteral("CountCallGPRS"))->value(), 3.0);
    QVERIFY(r.box(QStringLiteral("CheckBoxVPN"))->isChecked());
    QVERIFY(r.box(QStringLiteral("CheckBoxPBL"))->isChecked());
    QCOMPARE(r.radio(QStringLiteral("FirstWAN"))->itemIndex(), 1);
    QVERIFY(r.radio(QStringLiteral("FirstWAN"))->isEnabled());
    QVERIFY(r.tabShown(QStringLiteral("SheetGPRS")));
    QVERIFY(!r.tabShown(QStringLiteral("SheetRF")));
    QCOMPARE(r.pageCh()->currentWidget()->objectName(), QStringLiteral("SheetCh"));
    // The PIN controls are on the general page, shown while a mobile channel is on.
    QWidget* zone = r.child<QWidget>(QStringLiteral("SheetZone"));
    // isAncestorOf() checks where the box sits in the widget tree, which visibility alone would
    // not prove.
    QVERIFY(zone->isAncestorOf(r.box(QStringLiteral("PinCheck"))));
    QVERIFY(r.box(QStringLiteral("PinCheck"))->isVisible());
    // The PIN edit appears only once PinCheck is ticked, as refusedBoxKeepsPin shows.
    QVERIFY(!r.edit(QStringLiteral("PinCod"))->isVisible());
    // These two indexes, 1 and 0, are also where protocolRules expects both groups to land when
    // Contact Id is left or the mode changes.
    QCOMPARE(r.radio(QStringLiteral("GroupProtokol"))->itemIndex(), 1);
    QCOMPARE(r.radio(QStringLiteral("GroupProtGSM"))->itemIndex(), 0);
    QVERIFY(!r.box(QStringLiteral("CId_A"))->isChecked());
    QCOMPARE(r.prompter.boxes.size(), 0);
    // The first poll is armed for 2 ticks.
    QCOMPARE(r.port.armedTicks(r.form->link().linkTrigger()), 2);
}

// The channel boxes clicked from the factory settings; the rules for the telephone, GSM and
// PIN controls, the tabs and the order groups.
void TestGprsForm::boxTransitions_data() {
    QTest::addColumn<QString>("steps");
    // The high digit of the tag has one bit for each channel that is on: 0x10 line, 0x20 GSM, 0x40
    // GPRS. The low digit is their number. Line and GPRS give 0x10 + 0x40 + 2 = 0x52.
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("tabs");  // TL, GSM, GPRS tabs shown: "110"
    // Cell (2,1) is filled only while the line is on and (2,2) only while GSM is on; (1,1) stays
    // blank in every row. "|84|" therefore means line on, GSM off.
    QTest::addColumn<QString>("cells"); // (1,1) | (2,1) | (2,2)
    // The PIN box needs GSM or GPRS, so "line only" and "last line refused" are the rows that
    // expect it hidden.
    QTest::addColumn<bool>("pinShown");

    QTest::newRow("clear line") << "box:CheckTL" << 0x62 << "011"
                                << "||85" << true;
    QTest::newRow("clear gsm") << "box:CheckGSM" << 0x52 << "101"
                               << "|84|" << true;
    QTest::newRow("clear gprs") << "box:CheckGprs" << 0x32 << "110"
                                << "|84|85" << true;
    QTest::newRow("line only") << "box:CheckGSM;box:CheckGprs" << 0x11 << "100"
                               << "|84|" << false;
    QTest::newRow("gprs only") << "box:CheckTL;box:CheckGSM" << 0x41 << "001"
                               << "||" << true;
    // The third click would leave no channel on. The form puts the tick back, so the expected
    // state is that of "line only".
    QTest::newRow("last line refused") << "box:CheckGSM;box:CheckGprs;box:CheckTL" << 0x11 << "100"
                                       << "|84|" << false;
    QTest::newRow("last gsm refused") << "box:CheckTL;box:CheckGprs;box:CheckGSM" << 0x21 << "010"
                                      << "||85" << true;
    QTest::newRow("last gprs refused") << "box:CheckTL;box:CheckGSM;box:CheckGprs" << 0x41 << "001"
                                       << "||" << true;
    // Switching a channel back on restores its tab and cell but not the order picked earlier: the
    // test still expects empty combos.
    QTest::newRow("line off and on") << "box:CheckTL;box:CheckTL" << 0x73 << "111"
                                     << "|84|85" << true;
    QTest::newRow("gsm off and on") << "box:CheckGSM;box:CheckGSM" << 0x73 << "111"
                                    << "|84|85" << true;
}

void TestGprsForm::boxTransitions() {
    QFETCH(QString, steps);
    QFETCH(int, tag);
    QFETCH(QString, tabs);
    QFETCH(QString, cells);
    QFETCH(bool, pinShown);
    Rig r;
    r.pick(1, GSM); // every box change empties the order
    run(r, steps);
    QCOMPARE(r.form->channelTag(), tag);
    QCOMPARE(r.box(QStringLiteral("CheckTL"))->isChecked(), (tag & 0x10) != 0);
    QCOMPARE(r.box(QStringLiteral("CheckGSM"))->isChecked(), (tag & 0x20) != 0);
    QCOMPARE(r.box(QStringLiteral("CheckGprs"))->isChecked(), (tag & 0x40) != 0);
    // QString::number() turns each bool into "0" or "1", which builds the same three-digit form as
    // the tabs column.
    const QString shown = QString::number(r.tabShown(QStringLiteral("SheetTL"))) +
                          QString::number(r.tabShown(QStringLiteral("SheetGSM"))) +
                          QString::number(r.tabShown(QStringLiteral("SheetGPRS")));
    QCOMPARE(shown, tabs);
    const QString found = r.grid()->cells(1, 1) + QLatin1Char('|') + r.grid()->cells(2, 1) +
                          QLatin1Char('|') + r.grid()->cells(2, 2);
    QCOMPARE(found, cells);
    QCOMPARE(r.box(QStringLiteral("PinCheck"))->isVisible(), pinShown);
    // Hiding is not enough: the box must also be unticked, so that no tick stays behind on a
    // control the user can't see.
    if (!pinShown) {
        QVERIFY(!r.box(QStringLiteral("PinCheck"))->isChecked());
        QVERIFY(!r.edit(QStringLiteral("PinCod"))->isVisible());
    }
    // The order starts over with the channels that are on.
    QCOMPARE(shownGroups(r), tag & 0x03);
    // Rebuilds the expected names from the tag. Channel ch owns bit 0x10 << (ch - 1), so 0x62
    // skips channel 1 and gives the names of channels 2 and 3, in channel order.
    QStringList names;
    for (int ch = 1; ch <= 3; ++ch)
        if (tag & (0x10 << (ch - 1)))
            names << ChannelOrder::channelName(ch);
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(r.combo(n)->currentText(), QString());
        QCOMPARE(r.comboItems(n), names);
    }
    QCOMPARE(r.form->channelChoices(), names);
    QCOMPARE(r.prompter.boxes.size(), 0);
}

// Clearing the last channel box that is on is refused without touching the PIN control.
void TestGprsForm::refusedBoxKeepsPin_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("last");
    QTest::newRow("gsm") << "box:CheckTL;box:CheckGprs"
                         << "CheckGSM";
    QTest::newRow("gprs") << "box:CheckTL;box:CheckGSM"
                          << "CheckGprs";
}

// The PIN is entered before the steps run. Both rows keep a mobile channel on throughout, so
// neither the tick nor the typed digits may be lost, on the way or at the refused click.
void TestGprsForm::refusedBoxKeepsPin() {
    QFETCH(QString, steps);
    QFETCH(QString, last);
    Rig r;
    r.typical();
    r.box(QStringLiteral("PinCheck"))->click();
    r.edit(QStringLiteral("PinCod"))->setText(QStringLiteral("2580"));
    run(r, steps);
    r.box(last)->click();
    // The box changes in the steps emptied the order that typical() had set. Only one channel is
    // left, so a single pick makes the order complete again; without it the write would stop and
    // the addresses below would be absent.
    r.pick(1, last == QLatin1String("CheckGSM") ? GSM : GPRS);
    QVERIFY(r.box(last)->isChecked());
    QVERIFY(r.box(QStringLiteral("PinCheck"))->isChecked());
    QVERIFY(r.edit(QStringLiteral("PinCod"))->isVisible());
    QCOMPARE(r.edit(QStringLiteral("PinCod"))->text(), QStringLiteral("2580"));
    const auto m = r.dataByAddress();
    // Address 240 holds 1 while the PIN is in use, and 241 to 244 hold its digits as ASCII codes.
    // For "2580" the first is '2' = 0x32 and the last '0' = 0x30.
    QCOMPARE(m.at(240), 1);
    QCOMPARE(m.at(241), 0x32);
    QCOMPARE(m.at(244), 0x30);
}

// Follows the text filled in when PinCheck is ticked: from the setting first, then from the
// built-in default. It also covers the length check made by the write.
void TestGprsForm::pinFromSetting() {
    {
        // The inner block ends the life of this QSettings object, and sync() writes the value out,
        // before the form exists.
        QSettings s(QSettings::UserScope, QStringLiteral("Tavris"), QStringLiteral("LTK"));
        s.setValue(QStringLiteral("Pin/Default"), QStringLiteral("2468"));
        s.sync();
    }
    Rig r;
    r.typical();
    QLineEdit* pin = r.edit(QStringLiteral("PinCod"));
    r.box(QStringLiteral("PinCheck"))->click();
    QCOMPARE(pin->text(), QStringLiteral("2468"));
    QCOMPARE(pin->echoMode(), QLineEdit::Password);
    auto m = r.dataByAddress();
    QCOMPARE(m.at(241), 0x32);
    QCOMPARE(m.at(244), 0x38);
    // A PIN of fewer than four digits stops the write.
    pin->setText(QStringLiteral("24"));
    // Drops earlier messages so that the count below covers this build alone. A stopped write
    // shows one message and returns an empty list.
    r.prompter.clear();
    QVERIFY(r.build().empty());
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("PIN-код должен состоять из 4 цифр"));
    QSettings s(QSettings::UserScope, QStringLiteral("Tavris"), QStringLiteral("LTK"));
    // clear() removes every key in this settings scope, not just the PIN, and must come before the
    // clicks below.
    s.clear();
    s.sync();
    // Without the setting the communicator's own default is filled in.
    r.box(QStringLiteral("PinCheck"))->click();
    // The box is still ticked from above, so the first click clears it and this one ticks it
    // again. Ticking refills the edit, replacing the short "24", and looks the setting up afresh:
    // the same form now gives another text.
    r.box(QStringLiteral("PinCheck"))->click();
    QCOMPARE(pin->text(), QStringLiteral("5183"));
}

// A pick refreshes the lists of the other two combos and leaves the list of its own combo alone.
// The steps below trace this with the three names until none is left.
void TestGprsForm::comboLists() {
    Rig r;
    r.pick(1, GSM);
    QCOMPARE(r.comboItems(1), (QStringList{TL, GSM, GPRS})); // its own list stays
    QCOMPARE(r.comboItems(2), (QStringList{TL, GPRS}));
    QCOMPARE(r.comboItems(3), (QStringList{TL, GPRS}));
    // Combo 1 now lists only GPRS yet still shows GSM: refreshing a list must not wipe the name
    // already chosen, although that name is no longer an item.
    r.pick(2, TL);
    QCOMPARE(r.combo(1)->currentText(), GSM);
    QCOMPARE(r.comboItems(1), (QStringList{GPRS}));
    QCOMPARE(r.comboItems(3), (QStringList{GPRS}));
    QCOMPARE(r.comboItems(2), (QStringList{TL, GPRS}));
    // A name once picked does not come back by picking another in the same combo.
    r.pick(2, GPRS);
    // TL has left the pool although no combo shows it any more. Only ResetBtn or a change of a
    // channel box makes it available again.
    QCOMPARE(r.form->channelChoices(), QStringList());
    QCOMPARE(r.combo(1)->currentText(), GSM);
    QCOMPARE(r.combo(2)->currentText(), GPRS);

    r.child<QPushButton>(QStringLiteral("ResetBtn"))->click();
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(r.combo(n)->currentText(), QString());
        QCOMPARE(r.comboItems(n), (QStringList{TL, GSM, GPRS}));
    }
    // With GSM off the reset offers the two others.
    r.box(QStringLiteral("CheckGSM"))->click();
    r.pick(1, GPRS);
    r.child<QPushButton>(QStringLiteral("ResetBtn"))->click();
    QCOMPARE(r.comboItems(1), (QStringList{TL, GPRS}));
    QCOMPARE(r.combo(1)->currentText(), QString());
    QCOMPARE(r.prompter.boxes.size(), 0);
}

// Typed text counts as a pick as soon as it equals a full channel name, with no Enter needed.
// Until then the lists and the pool stay as they were and no message appears.
void TestGprsForm::typedTextIsIgnoredWhileTyping() {
    Rig r;
    r.typeInto(1, QStringLiteral("GSM - кан"));
    QCOMPARE(r.prompter.boxes.size(), 0);
    QCOMPARE(r.form->channelChoices(), (QStringList{TL, GSM, GPRS}));
    QCOMPARE(r.comboItems(2), (QStringList{TL, GSM, GPRS}));
    // Typing goes on in the same line edit, so "GSM - кан" becomes "GSM - канал". That completes
    // the name, and GSM leaves the pool and the other lists.
    typeText(r.combo(1)->lineEdit(), QStringLiteral("ал"));
    QCOMPARE(r.combo(1)->currentText(), GSM);
    QCOMPARE(r.form->channelChoices(), (QStringList{TL, GPRS}));
    QCOMPARE(r.comboItems(2), (QStringList{TL, GPRS}));
    // Enter adds nothing to the list.
    r.typeInto(3, QStringLiteral("Мой канал"));
    // By default an editable QComboBox adds the entered text to its items on Enter. The list must
    // hold channel names only, so this has to be switched off.
    QTest::keyClick(r.combo(3)->lineEdit(), Qt::Key_Return);
    QCOMPARE(r.comboItems(3), (QStringList{TL, GPRS}));
    QCOMPARE(r.prompter.boxes.size(), 0);
}

// The order the write stores, or the message that stops it.
void TestGprsForm::orderOfTheWrite_data() {
    QTest::addColumn<QString>("steps");
    // Two bits per channel, line lowest, then GSM, then GPRS, hold the place of that channel in
    // the order, and 0 means it is off. Line, GPRS, GSM gives places 1, 3 and 2 for line, GSM and
    // GPRS: 1 + (3 << 2) + (2 << 4) = 0x2D.
    QTest::addColumn<int>("order");   // address 2; -1: the write stops
    // One bit per channel: 1 line, 2 GSM, 4 GPRS. With the line off it is 0x06.
    QTest::addColumn<int>("enabled"); // address 3
    QTest::addColumn<QString>("message");

    QTest::newRow("gsm, line, gprs") << "" << 0x36 << 0x07 << "";
    QTest::newRow("line, gprs, gsm")
        << "reset;pick:1:TL;pick:2:GPRS;pick:3:GSM" << 0x2D << 0x07 << "";
    // The box must come before the picks, because changing it empties the order. With the line off
    // two picks suffice: 0 + (2 << 2) + (1 << 4) = 0x18.
    QTest::newRow("gprs then gsm") << "box:CheckTL;pick:1:GPRS;pick:2:GSM" << 0x18 << 0x06 << "";
    QTest::newRow("typed names") << "reset;type:1:GPRS - канал;type:2:Телефонная линия;"
                                    "type:3:GSM - канал"
                                 << 0x1E << 0x07 << "";
    QTest::newRow("second empty") << "reset;pick:1:TL;pick:3:GSM" << -1 << 0
                                  << "Не определен канал №2!";
    QTest::newRow("third empty") << "reset;pick:1:TL;pick:2:GSM" << -1 << 0
                                 << "Не определен канал №3!";
    // All three places are empty here, but only the first is reported: the check stops at the
    // first bad place.
    QTest::newRow("nothing chosen") << "reset" << -1 << 0 << "Не определен канал №1!";
    // A name already used counts as no choice, so the second place is reported, not the first.
    QTest::newRow("same name twice")
        << "reset;pick:1:GSM;type:2:GSM - канал;pick:3:TL" << -1 << 0 << "Не определен канал №2!";
    // The text must be the whole name; "GSM" without the rest is not accepted.
    QTest::newRow("not a name") << "reset;type:1:GSM;pick:2:TL;pick:3:GPRS" << -1 << 0
                                << "Не определен канал №1!";
    // Typing gets round the list, which no longer offers GPRS. The write must still refuse a
    // channel whose box is off.
    QTest::newRow("channel that is off")
        << "box:CheckGprs;pick:1:TL;type:2:GPRS - канал" << -1 << 0 << "Не определен канал №2!";
}

void TestGprsForm::orderOfTheWrite() {
    QFETCH(QString, steps);
    QFETCH(int, order);
    QFETCH(int, enabled);
    QFETCH(QString, message);
    Rig r;
    r.typical();
    run(r, steps);
    // Messages shown during the steps are not part of this test; from here on only those of the
    // write count.
    r.prompter.clear();
    const auto list = r.build();
    if (order < 0) {
        QVERIFY(list.empty());
        QCOMPARE(r.prompter.boxes.size(), 1);
        QCOMPARE(r.prompter.boxes[0].text, message);
        QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(r.prompter.boxes[0].flags, quint32(0x40000));
        return;
    }
    QCOMPARE(r.prompter.boxes.size(), 0);
    // If an address occurs more than once, the last frame wins. m.at() throws when an address is
    // absent, so a frame that was never written can't pass as 0.
    std::map<int, int> m;
    for (const DevFrame& f : list)
        m[f.address()] = f.Data;
    QCOMPARE(m.at(2), order);
    QCOMPARE(m.at(3), enabled);
}

// The protocol rules: steps from the factory settings, then the line and GSM protocols, the
// Contact Id box and how often its notice was shown.
void TestGprsForm::protocolRules_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("gsm");
    QTest::addColumn<bool>("cid");
    // The notice appears on entering Contact Id, not on leaving it, and not again when it is
    // already set.
    QTest::addColumn<int>("notices");

    // Contact Id is shared by all channels: choosing it in either group, or through the box, moves
    // both groups and ticks CId_A.
    QTest::newRow("line contact id") << "line:3" << 3 << 2 << true << 1;
    // Leaving Contact Id sets the groups back to 1 and 0, whichever item was clicked. Item 0 is
    // clicked here, yet the line ends on 1.
    QTest::newRow("then line 0") << "line:3;line:0" << 1 << 0 << false << 1;
    QTest::newRow("then gsm 3") << "line:3;gsm:3" << 1 << 0 << false << 1;
    // The first click on item 3 is used up by leaving Contact Id, which lands on 0. The second is
    // an ordinary choice and stays.
    QTest::newRow("then gsm 3 twice") << "line:3;gsm:3;gsm:3" << 1 << 3 << false << 1;
    QTest::newRow("gsm contact id") << "gsm:2" << 3 << 2 << true << 1;
    QTest::newRow("line 2 keeps gsm") << "gsm:1;line:2" << 2 << 1 << false << 0;
    QTest::newRow("mode 0 dtmf") << "gsm:1" << 1 << 1 << false << 0;
    // Some GSM protocols are not allowed in some modes, and a refused choice falls back to item 0
    // without a message. Item 1 is kept without a mode step but not in mode 1; item 3 is kept in
    // mode 4 but not in mode 2.
    QTest::newRow("mode 1 dtmf") << "mode:1;gsm:1" << 1 << 0 << false << 0;
    QTest::newRow("mode 2 ворнек-03") << "mode:2;gsm:3" << 1 << 0 << false << 0;
    QTest::newRow("mode 1 ворнек-04") << "mode:1;gsm:4" << 1 << 4 << false << 0;
    QTest::newRow("mode 4 ворнек-03") << "mode:4;gsm:3" << 1 << 3 << false << 0;
    QTest::newRow("cid box") << "box:CId_A" << 3 << 2 << true << 1;
    QTest::newRow("cid box off") << "box:CId_A;box:CId_A" << 1 << 0 << false << 1;
    // A new mode sets both groups back to 1 and 0 and ends Contact Id. The gsm:2 step finds
    // Contact Id already set, so there is still just one notice.
    QTest::newRow("mode resets") << "line:3;gsm:2;mode:4" << 1 << 0 << false << 1;
    QTest::newRow("mode resets line 2") << "line:2;mode:3" << 1 << 0 << false << 0;
}

void TestGprsForm::protocolRules() {
    QFETCH(QString, steps);
    QFETCH(int, line);
    QFETCH(int, gsm);
    QFETCH(bool, cid);
    QFETCH(int, notices);
    Rig r;
    run(r, steps);
    QCOMPARE(r.radio(QStringLiteral("GroupProtokol"))->itemIndex(), line);
    QCOMPARE(r.radio(QStringLiteral("GroupProtGSM"))->itemIndex(), gsm);
    QCOMPARE(r.box(QStringLiteral("CId_A"))->isChecked(), cid);
    // The count comes first: the loop below checks the wording of each notice but would pass with
    // none at all.
    QCOMPARE(r.prompter.boxes.size(), notices);
    for (const auto& b : r.prompter.boxes) {
        QCOMPARE(b.text, QStringLiteral(
                             "Внимание! Для всех каналов передачи установлен протокол ContactId"));
        QCOMPARE(b.caption, QStringLiteral("Протокол передачи"));
        QCOMPARE(b.flags, ErrorTopMost);
    }
}

// The checks of the GPRS texts, before those of the numbers.
void TestGprsForm::gprsChecks_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message"); // empty: the write list is built
    const QString vpnApn = QStringLiteral("Не определены APN канала GPRS (VPN)");
    const QString pblApn = QStringLiteral("Не определены APN канала GPRS (PBL)");
    const QString vpnIp = QStringLiteral("Не определены IP канала GPRS (VPN)");
    const QString pblIp = QStringLiteral("Не определены IP канала GPRS (PBL)");

    QTest::newRow("typical") << ""
                             << "";
    QTest::newRow("no vpn name") << "text:EditApn1:" << vpnApn;
    // One complete pair is enough: clearing the first name is accepted once the second name and
    // its address EditIP3 are filled in.
    QTest::newRow("second vpn name enough") << "text:EditApn1:;text:EditApn2:m2m;text:EditIP3:1"
                                            << "";
    QTest::newRow("no public name") << "text:EditAPN_PBL1:" << pblApn;
    QTest::newRow("no vpn address") << "text:EditIP1:" << vpnIp;
    QTest::newRow("second sim address enough") << "text:EditIP1:;text:EditApn2:m2m;text:EditIP3:1"
                                               << "";
    QTest::newRow("no public address") << "text:EditIP:;text:EditAPN_PBL1:inet" << pblIp;
    // Both the VPN name and the public address are missing, but only the VPN name is reported,
    // since the checks stop at the first failure.
    QTest::newRow("first check wins") << "text:EditApn1:;text:EditIP:" << vpnApn;
    QTest::newRow("before the gsm check") << "text:EditAPN_PBL1:;text:PGSM1:" << pblApn;
    QTest::newRow("vpn off") << "box:CheckBoxVPN"
                             << "";
    QTest::newRow("pbl off") << "box:CheckBoxPBL"
                             << "";
    // With GPRS off its empty texts no longer matter. The click on CheckGprs emptied the order, so
    // the two remaining channels are picked again; otherwise the order check would stop the write.
    QTest::newRow("gprs off") << "box:CheckGprs;text:EditApn1:;text:EditIP:;pick:1:TL;pick:2:GSM"
                              << "";
    // Three blanks count as an empty name. The address is cleared as well, which shows that the
    // name is checked before it.
    QTest::newRow("blanks are no name") << "text:EditApn1:   ;text:EditIP1:" << vpnApn;
}

void TestGprsForm::gprsChecks() {
    QFETCH(QString, steps);
    QFETCH(QString, message);
    Rig r;
    r.typical();
    run(r, steps);
    r.prompter.clear();
    const auto list = r.build();
    if (message.isEmpty()) {
        QCOMPARE(r.prompter.boxes.size(), 0);
        QVERIFY(!list.empty());
        // All nine GPRS areas are written, checked or not.
        for (const auto& a : GprsMap::Areas)
            QVERIFY(std::any_of(list.begin(), list.end(),
                                [&a](const DevFrame& f) { return f.address() == a.base; }));
        return;
    }
    // A refused check yields no frames at all, not a partial list.
    QVERIFY(list.empty());
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, message);
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Канал GPRS"));
    QCOMPARE(r.prompter.boxes[0].flags, ErrorTopMost);
    // The form also turns to the GPRS page, so the user sees the fields that the message is about.
    QCOMPARE(r.pageCh()->currentWidget()->objectName(), QStringLiteral("SheetGPRS"));
}

QTEST_MAIN(TestGprsForm)
#include "test_gprs_form.moc"
