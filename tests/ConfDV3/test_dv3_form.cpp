/*
 * Drives the configurator window through its widgets on a fake port and checks the frames, files,
 * cell texts and messages that result. Qt Test runs a slot ending in _data first, then the slot of
 * the same name once for each row it added. Each run builds its own Dv3Bench, so only the
 * temporary directory is shared between tests. The number box and the grid hold the settings:
 * writing and saving turn them into the same 17 records, and loading turns records back into
 * cells. The bench has to be started before connect() makes the link, and port.sent is cleared
 * before the step whose output is compared.
 */
#include "dv3testkit.h"
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

// A list of texts written as UTF-8 literals.
static QStringList texts(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* t : list)
        out << QString::fromUtf8(t);
    return out;
}

// The DV3 window driven through its widgets on a fake port.
class TestDv3Form : public QObject {
    Q_OBJECT
private slots:
    void startShowsFactorySettings();
    void writeList_data();
    void writeList();
    void zoneModeByte_data();
    void zoneModeByte();
    void clickColumn_data();
    void clickColumn();
    void cursorKeysSelectLikeClicks();
    void helpLine_data();
    void helpLine();
    void saveFile_data();
    void saveFile();
    void load_data();
    void load();
    void badFile_data();
    void badFile();
    void signatureBytesTwoAndThreeIgnored();
    void saveLoadRoundTrip();
    void noNumberRefusesWriteAndSave();
    void itemWrPolicy();
    void replyMessages_data();
    void replyMessages();

private:
    // Shared by the tests that write files and removed with the test object. File names must
    // therefore differ between tests unless a test rewrites the file, as load() does for each of
    // its rows.
    QTemporaryDir m_dir;
};

// Takes formCreate(), show() and formShow() one at a time instead of through Dv3Bench::start(),
// because the state between creation and the start sequence is checked too. Before formShow() the
// loop cells are empty and no number is chosen; afterwards the number is 01 and each loop reads
// +,1000,З.
void TestDv3Form::startShowsFactorySettings() {
    Dv3Bench b;
    QVERIFY(b.form->formCreate());
    // The window's creation brings the headers but no factory settings.
    QCOMPARE(b.grid()->cells(0, 1), QStringLiteral("Вкл."));
    QCOMPARE(b.grid()->cells(0, 2), QStringLiteral("Чувст"));
    QCOMPARE(b.grid()->cells(0, 3), QStringLiteral("Извещ"));
    for (int c = 1; c <= 8; ++c) {
        QCOMPARE(b.grid()->cells(c, 0), QStringLiteral("ШС%1").arg(c));
        QCOMPARE(b.column(c), QStringLiteral(",,"));
    }
    QCOMPARE(b.account()->currentIndex(), -1);

    b.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
    QVERIFY(b.form->formShow());
    QCOMPARE(b.account()->currentText(), QStringLiteral("01"));
    for (int c = 1; c <= 8; ++c)
        QCOMPARE(b.column(c), QStringLiteral("+,1000,З"));
    // The list runs from 01 to 0F in hexadecimal with no entry for 0, so the index is the number
    // minus one: 0A is at 9 and 0F at 14.
    QCOMPARE(b.account()->count(), 15);
    QCOMPARE(b.account()->itemText(9), QStringLiteral("0A"));
    QCOMPARE(b.account()->itemText(14), QStringLiteral("0F"));
    QCOMPARE(b.form->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Номер расширителя ДВ3"));
    QCOMPARE(b.form->windowTitle(), QStringLiteral("Конфигуратор Таврис ДВ3 (вер. 01.08.12)"));
    QVERIFY(!b.form->wrBtn()->isEnabled());
    QVERIFY(!b.form->itemWr()->isEnabled());
    QVERIFY(!(b.form->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(b.prompter.boxes.isEmpty());
}

// The frames of a write, as the write list holds them and as they go on the line.
void TestDv3Form::writeList_data() {
    QTest::addColumn<int>("number");        // AccountBox index
    QTest::addColumn<QList<int>>("clicks"); // (col, row) pairs on DVZoneGrid
    QTest::addColumn<QByteArray>("frames");
    // A frame is six bytes: the leading 3B that all these write frames share, the address with its
    // low byte first, the data byte and two CRC bytes. In 3B1000C829D1 the address is 16 and the
    // data C8.
    QTest::newRow("factory") << 0 << QList<int>{} << dv3FactoryFrames();
    // 0A; loop 1 off; loop 2 off and on again (normally open); loop 8 set to normally open.
    QTest::newRow("changed") << 9 << QList<int>{1, 1, 2, 1, 2, 1, 8, 3}
                             << QByteArray::fromHex("3B08000A3A1D"
                                                    "3B1000C829D1"
                                                    "3B1100C81EE1"
                                                    "3B1200C847B1"
                                                    "3B1300C87081"
                                                    "3B1400C8F511"
                                                    "3B1500C8C221"
                                                    "3B1600C89B71"
                                                    "3B1700C8AC41"
                                                    "3B180000D834"
                                                    "3B190004AF80"
                                                    "3B1A00846758"
                                                    "3B1B00845068"
                                                    "3B1C0084D5F8"
                                                    "3B1D0084E2C8"
                                                    "3B1E0084BB98"
                                                    "3B1F00041D20");
}

// Edits are made before the device answers, then the button is pressed. In the changed row loop 1
// is switched off, yet its record at address 16 keeps C8 and only the one at 24 becomes 00; loops
// 2 and 8 end with 04 at 25 and 31.
void TestDv3Form::writeList() {
    QFETCH(int, number);
    QFETCH(QList<int>, clicks);
    QFETCH(QByteArray, frames);
    Dv3Bench b;
    QVERIFY(b.start());
    b.account()->setCurrentIndex(number);
    for (int i = 0; i + 1 < clicks.size(); i += 2)
        b.click(clicks[i], clicks[i + 1]);
    b.connect();
    // Drops what was sent while the window started and the link came up, leaving only the button's
    // frame to compare.
    b.port.sent.clear();
    QVERIFY(b.form->wrBtn()->isEnabled());
    QTest::mouseClick(b.form->wrBtn(), Qt::LeftButton);
    QCOMPARE(b.form->writeList().count(), 17);
    QCOMPARE(b.form->writeList().toByteArray(), frames);
    // The button sends the first record itself, pausing 2 ticks after each byte.
    QCOMPARE(b.port.sent, frames.left(6));
    QCOMPARE(b.port.delayedTicks, 12);
    // The total covers the write list once, 17 records of 6 bytes, and leaves out the repeat of
    // record 0.
    QCOMPARE(b.form->link().totalBytes(), 102);
}

// The mode byte of a loop from its column, as the write sends it (loop 5, address 28).
void TestDv3Form::zoneModeByte_data() {
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("det");
    QTest::addColumn<int>("mode");
    // Bit 0x04 stands for a loop that is on and 0x80 for normally closed detectors, so on and
    // closed gives 0x84. An off loop gives 0x00 even if its third row still holds З.
    QTest::newRow("on, closed") << QStringLiteral("+") << QStringLiteral("З") << 0x84;
    QTest::newRow("on, open") << QStringLiteral("+") << QStringLiteral("Р") << 0x04;
    QTest::newRow("on, empty type") << QStringLiteral("+") << QString() << 0x04;
    QTest::newRow("off keeps no type") << QString() << QStringLiteral("З") << 0x00;
    QTest::newRow("blank is off") << QStringLiteral("  ") << QStringLiteral("З") << 0x00;
    QTest::newRow("blanks around") << QStringLiteral(" + ") << QStringLiteral(" З ") << 0x84;
    // Blanks around both cells are ignored. Row 1 then counts as on if anything is left, whereas
    // row 3 has to be exactly one З; ЗЗ therefore lacks the 0x80 bit.
    QTest::newRow("any text is on") << QStringLiteral("x") << QStringLiteral("ЗЗ") << 0x04;
}

void TestDv3Form::zoneModeByte() {
    QFETCH(QString, on);
    QFETCH(QString, det);
    QFETCH(int, mode);
    Dv3Bench b;
    QVERIFY(b.start());
    b.setColumn(5, on, QStringLiteral("1000"), det);
    // No device answers here, so the menu item is still disabled and is enabled by hand.
    // Triggering it fills the write list without needing a link.
    b.form->itemWr()->setEnabled(true);
    b.form->itemWr()->trigger();
    QCOMPARE(b.form->writeList().count(), 17);
    // The list holds the number first, then addresses 16 to 23, then 24 to 31. Index 13 is thus
    // the fifth of the last eight: 24 + 5 - 1 = 28.
    const DevFrame f = b.form->writeList().at(13);
    QCOMPARE(int(f.address()), 28);
    QCOMPARE(int(f.Data), mode);
    QCOMPARE(b.grid()->zoneModeByte(5), quint8(mode));
}

// One click on a cell of loop 4, from a given column state.
void TestDv3Form::clickColumn_data() {
    QTest::addColumn<QString>("before"); // rows 1 and 3, row 2 is "1000"
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("signal"); // "on", "off", "nc", "no" or empty
    const QString onNc = QStringLiteral("+,1000,З");
    const QString onNo = QStringLiteral("+,1000,Р");
    const QString off = QStringLiteral(",1000,");
    QTest::newRow("row 1 switches off") << QStringLiteral("+|З") << 1 << off << "off";
    QTest::newRow("row 1 switches off (open)") << QStringLiteral("+|Р") << 1 << off << "off";
    // Switching on does not bring back the earlier detector type: the third row, emptied when the
    // loop went off, is set to Р, so off and on again turns a closed loop into an open one.
    QTest::newRow("row 1 switches on as open") << QStringLiteral("|") << 1 << onNo << "on";
    QTest::newRow("row 1 blank counts as off") << QStringLiteral(" | ") << 1 << onNo << "on";
    QTest::newRow("row 1 blanks around +") << QStringLiteral(" + |З") << 1 << off << "off";
    QTest::newRow("row 3 closed to open") << QStringLiteral("+|З") << 3 << onNo << "no";
    QTest::newRow("row 3 open to closed") << QStringLiteral("+|Р") << 3 << onNc << "nc";
    QTest::newRow("row 3 other text to closed") << QStringLiteral("+|?") << 3 << onNc << "nc";
    QTest::newRow("row 3 blanks around З") << QStringLiteral("+| З ") << 3 << onNo << "no";
    // An off loop has no detector type to toggle, so the click leaves the cells alone and emits
    // neither signal.
    QTest::newRow("row 3 of an off loop") << QStringLiteral("|") << 3 << off << "";
    // Row 3 asks for exactly "+" in row 1.
    QTest::newRow("row 3 with + in blanks")
        << QStringLiteral(" + |З") << 3 << QStringLiteral(" + ,1000,З") << "";
    QTest::newRow("row 2 never changes") << QStringLiteral("+|З") << 2 << onNc << "";
    QTest::newRow("header row") << QStringLiteral("+|З") << 0 << onNc << "";
}

void TestDv3Form::clickColumn() {
    QFETCH(QString, before);
    QFETCH(int, row);
    QFETCH(QString, after);
    QFETCH(QString, signal);
    Dv3Bench b;
    QVERIFY(b.start());
    // The bar separates rows 1 and 3; a lone bar gives two empty strings, so each row of the table
    // yields the two entries read below.
    const QStringList parts = before.split(QLatin1Char('|'));
    b.setColumn(4, parts[0], QStringLiteral("1000"), parts[1]);
    QSignalSpy switched(b.grid(), &ZoneColumnGrid::zoneSwitched);
    QSignalSpy detector(b.grid(), &ZoneColumnGrid::detectorChanged);
    b.click(4, row);
    QCOMPARE(b.column(4), after);
    // The neighbours are untouched.
    QCOMPARE(b.column(3), QStringLiteral("+,1000,З"));
    QCOMPARE(b.column(5), QStringLiteral("+,1000,З"));
    QString got;
    // Folds both spies into one word to compare with the expected one. The empty check further
    // down makes a click that emits both signals fail, so switching on, which also sets row 3, has
    // to report zoneSwitched alone.
    if (!switched.isEmpty()) {
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched[0][0].toInt(), 4);
        got = switched[0][1].toBool() ? QStringLiteral("on") : QStringLiteral("off");
    }
    if (!detector.isEmpty()) {
        QVERIFY(got.isEmpty());
        QCOMPARE(detector.size(), 1);
        QCOMPARE(detector[0][0].toInt(), 4);
        got = detector[0][1].toBool() ? QStringLiteral("nc") : QStringLiteral("no");
    }
    QCOMPARE(got, signal);
}

// A key that moves the current cell acts on the cell it lands on just as a click does, so the path
// matters: arriving on row 1 toggles the loop each time. The walk starts from row 2 because a
// click there changes nothing.
void TestDv3Form::cursorKeysSelectLikeClicks() {
    Dv3Bench b;
    QVERIFY(b.start());
    b.click(6, 2); // row 2: nothing
    QCOMPARE(b.column(6), QStringLiteral("+,1000,З"));
    QTest::keyClick(b.grid(), Qt::Key_Up); // onto row 1: off
    QCOMPARE(b.column(6), QStringLiteral(",1000,"));
    QTest::keyClick(b.grid(), Qt::Key_Down);
    QTest::keyClick(b.grid(), Qt::Key_Down); // row 3 of an off loop: nothing
    QCOMPARE(b.column(6), QStringLiteral(",1000,"));
    QTest::keyClick(b.grid(), Qt::Key_Up);
    QTest::keyClick(b.grid(), Qt::Key_Up); // row 1 again: on, normally open
    QCOMPARE(b.column(6), QStringLiteral("+,1000,Р"));
    QTest::keyClick(b.grid(), Qt::Key_Right); // row 1 of loop 7: off
    QCOMPARE(b.column(7), QStringLiteral(",1000,"));
    QTest::keyClick(b.grid(), Qt::Key_Up); // onto the header row: refused, nothing changes
    QCOMPARE(b.column(7), QStringLiteral(",1000,"));
    QCOMPARE(b.column(6), QStringLiteral("+,1000,Р"));
}

void TestDv3Form::helpLine_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("help");
    QTest::newRow("on") << 3 << 1 << QStringLiteral("+") << QStringLiteral("ШС3. Включен.");
    QTest::newRow("off") << 3 << 1 << QString() << QStringLiteral("ШС3. Отлючен.");
    // The help line compares the cell exactly and does not trim it: a blank before + reads as off
    // here, although zoneModeByte() ignores blanks around the sign.
    QTest::newRow("+ in blanks is not exact")
        << 3 << 1 << QStringLiteral(" +") << QStringLiteral("ШС3. Отлючен.");
    QTest::newRow("loop 8 on") << 8 << 1 << QStringLiteral("+") << QStringLiteral("ШС8. Включен.");
    QTest::newRow("closed") << 2 << 3 << QStringLiteral("З")
                            << QStringLiteral("ШС2. Включены извещатели с НЗ выходом");
    QTest::newRow("open") << 2 << 3 << QStringLiteral("Р")
                          << QStringLiteral("ШС2. Включены извещатели с НР выходом");
    QTest::newRow("empty type") << 1 << 3 << QString()
                                << QStringLiteral("ШС1. Включены извещатели с НР выходом");
    QTest::newRow("sensitivity row") << 3 << 2 << QStringLiteral("1000") << QString();
    QTest::newRow("header row") << 3 << 0 << QStringLiteral("ШС3") << QString();
    QTest::newRow("header column") << 0 << 1 << QStringLiteral("Вкл.") << QString();
}

void TestDv3Form::helpLine() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, cell);
    QFETCH(QString, help);
    Dv3Bench b;
    QVERIFY(b.start());
    b.grid()->setCells(col, row, cell);
    // A text that no cell produces, so that an empty result shows the hover cleared the line and a
    // filled one shows the hover wrote it.
    b.form->setHelpText(QStringLiteral("old"));
    b.hover(col, row);
    QCOMPARE(b.form->helpPnl()->text(), help);
}

void TestDv3Form::saveFile_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QByteArray>("frames");
    QTest::newRow("factory") << 0 << QStringLiteral("d01_") << dv3FactoryFrames();
    // The number sits in the first record only, so the expected file for 0F is the factory one
    // with its first 6 bytes exchanged.
    QByteArray numberF = dv3FactoryFrames();
    numberF.replace(0, 6, QByteArray::fromHex("3B08000F6AB8"));
    QTest::newRow("number 0F") << 14 << QStringLiteral("d0F_") << numberF;
}

// Saving goes from the menu item through the prompter's scripted answer to the file, which is the
// signature followed by the same frames a write would send.
void TestDv3Form::saveFile() {
    QFETCH(int, number);
    QFETCH(QString, preset);
    QFETCH(QByteArray, frames);
    Dv3Bench b;
    QVERIFY(b.start());
    b.connect();
    b.port.sent.clear();
    b.account()->setCurrentIndex(number);
    const QString path = m_dir.filePath(QStringLiteral("save_%1.vsg").arg(number));
    b.prompter.saveAnswers.push_back(path);
    b.form->itemSave()->trigger();
    QCOMPARE(b.prompter.saveDialogs.size(), 1);
    QCOMPARE(b.prompter.saveDialogs[0].fileName, preset);
    QCOMPARE(b.prompter.saveDialogs[0].filter,
             QStringLiteral("Файлы конфигурации ППК|*.vsg|Все файлы|*.*"));
    QCOMPARE(b.prompter.saveDialogs[0].defaultExt, QStringLiteral("*.vsg"));
    const QByteArray bytes = readFile(path);
    QCOMPARE(bytes.size(), 108);
    QCOMPARE(bytes, dv3Signature() + frames);
    QVERIFY(b.prompter.boxes.isEmpty());
    // A save sends nothing and leaves the link as it was.
    QVERIFY(b.port.sent.isEmpty());
    QVERIFY(!b.form->link().writing());
    QVERIFY(b.form->link().connected());
    QVERIFY(!b.form->saveToFile());
}

// Loads into a form that holds neither the factory settings nor any loaded value: number 07,
// every loop "+", "5", "З".
void TestDv3Form::load_data() {
    QTest::addColumn<QList<int>>("records"); // (address, data) pairs
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("loops"); // changed loops as "n=row1,row2,row3"
    const QStringList none;
    QTest::newRow("only the signature") << QList<int>{} << "07" << none;
    QTest::newRow("number 0F") << QList<int>{8, 0x0F} << "0F" << none;
    QTest::newRow("number 1") << QList<int>{8, 1} << "01" << none;
    // Numbers run from 1 to 15, so 0, 16 and 255 leave the box without a selection; the earlier 07
    // does not survive.
    QTest::newRow("number 0 selects none") << QList<int>{8, 0} << "" << none;
    QTest::newRow("number 16 selects none") << QList<int>{8, 16} << "" << none;
    QTest::newRow("number 255 selects none") << QList<int>{8, 255} << "" << none;
    QTest::newRow("last number wins") << QList<int>{8, 0, 8, 3} << "03" << none;
    // The bits 0x04 and 0x80 decide the result. 0x7B lacks 0x04 and gives an off loop, 0xFF has
    // both and gives a closed one, and 0x44 has only 0x04 of the two and gives an open one.
    QTest::newRow("loop bytes") << QList<int>{24, 0x04, 25, 0x80, 26, 0x84, 27, 0x00,
                                              28, 0xFF, 29, 0x7B, 30, 0x44, 31, 0x85}
                                << "07"
                                << texts({"1=+,1000,Р", "2=,,", "3=+,1000,З", "4=,,", "5=+,1000,З",
                                          "6=,,", "7=+,1000,Р", "8=+,1000,З"});
    // The seven records after address 24 are loops whatever their addresses: the 8 among them
    // is loop 5, not the number.
    QTest::newRow("group by position")
        << QList<int>{24, 0, 99, 0, 7, 0, 8, 0, 16, 0, 0x1234, 0, 25, 0, 26, 0} << "07"
        << texts({"1=,,", "2=,,", "3=,,", "4=,,", "5=,,", "6=,,", "7=,,", "8=,,"});
    // The first eight records switch all loops off. The next one is read as an ordinary record
    // again and sets 0A, while the last, address 26 outside a group, changes nothing.
    QTest::newRow("walk goes on after the group")
        << QList<int>{24, 0, 25, 0, 26, 0, 27, 0, 28, 0, 29, 0, 30, 0, 31, 0, 8, 0x0A, 26, 0x04}
        << "0A" << texts({"1=,,", "2=,,", "3=,,", "4=,,", "5=,,", "6=,,", "7=,,", "8=,,"});
    // A group ends where the file ends: only loops 1 and 2 are set, and loops 3 to 8 keep their
    // cells.
    QTest::newRow("group cut short by the end")
        << QList<int>{16, 0, 24, 0x00, 25, 0x04} << "07" << texts({"1=,,", "2=+,1000,Р"});
    QTest::newRow("group of one at the end")
        << QList<int>{8, 2, 24, 0x04} << "02" << texts({"1=+,1000,Р"});
    QTest::newRow("loop records outside their group")
        << QList<int>{25, 0, 31, 0, 23, 0} << "07" << none;
    // Addresses 16 to 23 change no cell; the 1000 of a loaded loop comes with its mode byte.
    QTest::newRow("sensitivities are skipped")
        << QList<int>{16, 0, 17, 0, 18, 0, 19, 0, 20, 0, 21, 0, 22, 0, 23, 0} << "07" << none;
    // The whole 16-bit address counts: 0x0108 and 0x0118 share their low bytes with 8 and 24, and
    // a comparison of that byte alone would set number 03 and switch loop 1 off.
    QTest::newRow("address 8 in the high byte is not 8")
        << QList<int>{0x0108, 3, 0x0118, 0} << "07" << none;
}

void TestDv3Form::load() {
    QFETCH(QList<int>, records);
    QFETCH(QString, number);
    QFETCH(QStringList, loops);
    Dv3Bench b;
    QVERIFY(b.start());
    // Index 6 is number 07. The 5 in the second row tells an untouched loop from a loaded one,
    // which gets 1000 or nothing there.
    b.account()->setCurrentIndex(6);
    for (int c = 1; c <= 8; ++c)
        b.setColumn(c, QStringLiteral("+"), QStringLiteral("5"), QStringLiteral("З"));
    // Entry 0 is the number and entries 1 to 8 are the loops, the order of Dv3Bench::state(), so
    // the n before the equals sign is used directly as the index.
    QStringList expected{number};
    for (int c = 1; c <= 8; ++c)
        expected << QStringLiteral("+,5,З");
    for (const QString& l : loops)
        expected[l.section(QLatin1Char('='), 0, 0).toInt()] = l.section(QLatin1Char('='), 1);

    const QString path = m_dir.filePath(QStringLiteral("load.vsg"));
    QVERIFY(writeFile(path, dv3File(records)));
    b.prompter.openAnswers.push_back(path);
    b.form->itemLoad()->trigger();
    QCOMPARE(b.prompter.openDialogs.size(), 1);
    QCOMPARE(b.prompter.openDialogs[0].filter,
             QStringLiteral("Файлы конфигурации DB|D*_*.vsg|Все файлы|*.*"));
    QVERIFY(b.prompter.boxes.isEmpty());
    QCOMPARE(b.state(), expected);
    QCOMPARE(b.account()->currentIndex(), number.isEmpty() ? -1 : number.toInt(nullptr, 16) - 1);
    QVERIFY(b.form->writeList().isEmpty());
}

// Files that must be refused, each holding a record that would change the form.
void TestDv3Form::badFile_data() {
    QTest::addColumn<QString>("kind"); // "bytes", "dir" or "missing"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // the message text, or its beginning for i/o errors
    QTest::addColumn<QString>("caption");
    const QString badSig = QStringLiteral("Нарушен формат файла конфигурации!");
    const QString io = QStringLiteral("Ошибка ввода-вывода");
    const QString caption = QStringLiteral("Загрузка конфигурации");
    // Would set number 05 and switch off loops 1 and 2 if a refused file were applied even in
    // part.
    const QList<int> recs{8, 5, 24, 0, 25, 0};
    QTest::newRow("byte 0 differs")
        << "bytes" << dv3File(recs, QByteArray::fromHex("D3C0C25F4442")) << badSig << caption;
    QTest::newRow("byte 1 differs")
        << "bytes" << dv3File(recs, QByteArray::fromHex("D2C1C25F4442")) << badSig << caption;
    QTest::newRow("byte 5 differs (Latin b)")
        << "bytes" << dv3File(recs, QByteArray::fromHex("D2C0C25F4462")) << badSig << caption;
    QTest::newRow("panel file") << "bytes" << dv3File(recs, toCp1251(QStringLiteral("ТАВРИ8")))
                                << badSig << caption;
    // Signature and three records are 24 bytes; the extra one leaves a length that is no multiple
    // of 6, and the file is refused without its well-formed records taking effect.
    QTest::newRow("one byte too many")
        << "bytes" << dv3File(recs) + QByteArray(1, '\0') << io << caption;
    QTest::newRow("shorter than a record") << "bytes" << dv3Signature().left(5) << io << caption;
    QTest::newRow("empty") << "bytes" << QByteArray() << io << caption;
    QTest::newRow("a directory") << "dir" << QByteArray() << io << caption;
    QTest::newRow("missing") << "missing" << QByteArray() << io << caption;
}

void TestDv3Form::badFile() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    Dv3Bench b;
    QVERIFY(b.start());
    b.account()->setCurrentIndex(2);
    b.click(2, 3);
    const QStringList before = b.state();

    // The row name goes into the file name, so the missing case can't find a file made by another
    // row.
    QString path = m_dir.filePath(
        QStringLiteral("bad_%1.vsg").arg(QString::fromLatin1(QTest::currentDataTag())));
    if (kind == QLatin1String("bytes"))
        QVERIFY(writeFile(path, bytes));
    else if (kind == QLatin1String("dir"))
        QVERIFY(QDir().mkpath(path));
    b.form->loadFile(path);
    QCOMPARE(b.prompter.boxes.size(), 1);
    QVERIFY2(b.prompter.boxes[0].text.startsWith(text), qPrintable(b.prompter.boxes[0].text));
    QCOMPARE(b.prompter.boxes[0].caption, caption);
    QCOMPARE(b.prompter.boxes[0].flags, quint32(0x10));
    QCOMPARE(b.state(), before);
    QVERIFY(b.form->writeList().isEmpty());
}

// Bytes 2 and 3 are zero here while the other four are right, and the file still loads: number 05
// and loop 1 off.
void TestDv3Form::signatureBytesTwoAndThreeIgnored() {
    Dv3Bench b;
    QVERIFY(b.start());
    const QString path = m_dir.filePath(QStringLiteral("sig23.vsg"));
    QVERIFY(writeFile(path, dv3File({8, 5, 24, 0}, QByteArray::fromHex("D2C000004442"))));
    b.form->loadFile(path);
    QVERIFY(b.prompter.boxes.isEmpty());
    QCOMPARE(b.account()->currentText(), QStringLiteral("05"));
    QCOMPARE(b.column(1), QStringLiteral(",,"));
}

void TestDv3Form::saveLoadRoundTrip() {
    Dv3Bench b;
    QVERIFY(b.start());
    b.account()->setCurrentIndex(9);
    b.click(2, 1); // loop 2 off
    b.click(4, 3); // loop 4 normally open
    b.click(7, 1); // loop 7 off and on: normally open
    b.click(7, 1);
    const QString path = m_dir.filePath(QStringLiteral("d0A_.vsg"));
    b.prompter.saveAnswers.push_back(path);
    b.form->itemSaveClick();
    QCOMPARE(b.prompter.saveDialogs[0].fileName, QStringLiteral("d0A_"));

    Dv3Bench c;
    QVERIFY(c.start());
    c.form->loadFile(path);
    QVERIFY(c.prompter.boxes.isEmpty());
    // An off loop comes back with an empty sensitivity cell.
    const QStringList expected = texts({"0A", "+,1000,З", ",,", "+,1000,З", "+,1000,Р", "+,1000,З",
                                        "+,1000,З", "+,1000,Р", "+,1000,З"});
    QCOMPARE(c.state(), expected);
    // The reloaded form saves the same bytes.
    const QString again = m_dir.filePath(QStringLiteral("again.vsg"));
    // Off loops now have an empty second row where the first form still had 1000, and the bytes
    // must match all the same, so the sensitivity record doesn't depend on that difference.
    c.prompter.saveAnswers.push_back(again);
    c.form->itemSaveClick();
    QCOMPARE(readFile(again), readFile(path));
}

// A form without a number can't be written or saved. The start sequence selects 01, so the state
// is reached by loading a file whose number is 0.
void TestDv3Form::noNumberRefusesWriteAndSave() {
    Dv3Bench b;
    QVERIFY(b.start());
    // The button needs a link to be enabled; without it the click would do nothing and the refusal
    // would not be tested.
    b.connect();
    const QString path = m_dir.filePath(QStringLiteral("zero.vsg"));
    QVERIFY(writeFile(path, dv3File({8, 0})));
    b.form->loadFile(path);
    QCOMPARE(b.account()->currentText(), QString());
    b.port.sent.clear();

    QTest::mouseClick(b.form->wrBtn(), Qt::LeftButton);
    QCOMPARE(b.prompter.boxes.size(), 1);
    QCOMPARE(b.prompter.boxes[0].text, DV3Form::noNumberText());
    QCOMPARE(b.prompter.boxes[0].caption, QStringLiteral("Конфигурирование"));
    QCOMPARE(b.prompter.boxes[0].flags, quint32(0x10));
    QVERIFY(b.form->writeList().isEmpty());
    QVERIFY(b.port.sent.isEmpty());
    QVERIFY(!b.form->link().writing());

    b.prompter.clear();
    // An answer is waiting, so a save that did open the dialog could create never.vsg; the checks
    // below show the refusal comes before the dialog.
    b.prompter.saveAnswers.push_back(m_dir.filePath(QStringLiteral("never.vsg")));
    b.form->itemSave()->trigger();
    QCOMPARE(b.prompter.boxes.size(), 1);
    QCOMPARE(b.prompter.boxes[0].text, QStringLiteral("Не определен идентификатор устройства"));
    QCOMPARE(b.prompter.boxes[0].caption, QStringLiteral("Конфигурирование"));
    QCOMPARE(b.prompter.boxes[0].flags, quint32(0x10));
    QVERIFY(b.prompter.saveDialogs.isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("never.vsg"))));
    QVERIFY(!b.form->saveToFile());

    // Choosing a number ends the state.
    b.prompter.clear();
    b.account()->setCurrentIndex(2);
    QTest::mouseClick(b.form->wrBtn(), Qt::LeftButton);
    QVERIFY(b.prompter.boxes.isEmpty());
    QCOMPARE(b.port.sent, QByteArray::fromHex("3B080003AB34"));
}

// The button follows the link, while the menu item is enabled by the first answer and then stays
// so through a lost link and a finished write.
void TestDv3Form::itemWrPolicy() {
    Dv3Bench b;
    QVERIFY(b.start());
    const int trigger = b.form->link().linkTrigger();
    QVERIFY(!b.form->itemWr()->isEnabled());
    QVERIFY(!b.form->wrBtn()->isEnabled());

    // The watchdog before any answer leaves both disabled.
    QVERIFY(b.port.fire(trigger));
    QVERIFY(!b.form->itemWr()->isEnabled());
    QCOMPARE(b.form->statusText(), QStringLiteral("Нет связи"));

    b.connect();
    QVERIFY(b.form->itemWr()->isEnabled());
    QVERIFY(b.form->wrBtn()->isEnabled());
    QCOMPARE(b.form->statusText(), QString());

    // The link is lost: the button goes, the menu item stays.
    QVERIFY(b.port.fire(trigger));
    QVERIFY(!b.form->wrBtn()->isEnabled());
    QVERIFY(b.form->itemWr()->isEnabled());
    QCOMPARE(b.form->statusText(), QStringLiteral("Нет связи"));
    // Used now it builds the records and sends nothing.
    b.port.sent.clear();
    b.form->itemWr()->trigger();
    QCOMPARE(b.form->writeList().toByteArray(), dv3FactoryFrames());
    QVERIFY(b.port.sent.isEmpty());

    // A whole write: the button's frame, then one frame for each acknowledge.
    b.connect();
    b.port.sent.clear();
    QTest::mouseClick(b.form->wrBtn(), Qt::LeftButton);
    QVERIFY(b.form->link().writing());
    b.connect(); // the answer to the poll on its way, then the one to the button's frame
    for (int i = 0; i < 17; ++i)
        b.connect();
    // Record 0 goes out twice, by the button and again with the first acknowledge: 18 frames, 108
    // bytes.
    QCOMPARE(b.port.sent, dv3FactoryFrames().left(6) + dv3FactoryFrames());
    QVERIFY(b.form->link().writing());
    b.connect(); // the acknowledge of the last record ends the write
    QVERIFY(!b.form->link().writing());
    QVERIFY(b.form->writeList().isEmpty());
    QVERIFY(b.form->itemWr()->isEnabled());
    QVERIFY(b.form->wrBtn()->isEnabled());
    QVERIFY(!b.form->gauge()->isVisible());
    QVERIFY(b.port.fire(trigger));
    QVERIFY(b.form->itemWr()->isEnabled());
    QVERIFY(b.prompter.boxes.isEmpty());
}

// The messages of the device's replies carry this program's flags (nothing top-most).
void TestDv3Form::replyMessages_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("asksExit");
    QTest::newRow("wrong type") << QByteArray::fromHex("02")
                                << QStringLiteral("Ошибка выбора типа ППК!")
                                << QStringLiteral("Фатальная ошибка") << 0x10 << true;
    QTest::newRow("write failure")
        << QByteArray::fromHex("25") << QStringLiteral("Отказ оборудования")
        << QStringLiteral("Ошибка при записи ППЗУ") << 0x00 << false;
}

void TestDv3Form::replyMessages() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(int, flags);
    QFETCH(bool, asksExit);
    Dv3Bench b;
    QVERIFY(b.start());
    b.connect();
    b.port.inject(reply); // the close question is answered No
    // The count is checked before the boxes are read by index: a failed QCOMPARE leaves the
    // function, so a missing second box is never accessed.
    QCOMPARE(b.prompter.boxes.size(), asksExit ? 2 : 1);
    QCOMPARE(b.prompter.boxes[0].text, text);
    QCOMPARE(b.prompter.boxes[0].caption, caption);
    QCOMPARE(b.prompter.boxes[0].flags, quint32(flags));
    if (asksExit) {
        QCOMPARE(b.prompter.boxes[1].text,
                 QStringLiteral("Вы действительно хотите завершить программу?"));
        QCOMPARE(b.prompter.boxes[1].caption, QStringLiteral("Завершение работы"));
        QCOMPARE(b.prompter.boxes[1].flags, quint32(0x124));
        QVERIFY(b.form->isVisible());
    }
}

// QTEST_MAIN creates the QApplication that the widgets need, and the moc include supplies the
// meta-object code for a Q_OBJECT class defined in a source file.
QTEST_MAIN(TestDv3Form)
#include "test_dv3_form.moc"
