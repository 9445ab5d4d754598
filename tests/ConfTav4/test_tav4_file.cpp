// Configuration files of the four-zone panel configurator: the load decode by address with its
// groups and cut-short groups, the handler cascades in file order, the signature check, the
// save -> load -> save round trip and files that are not configuration files.
#include "tav4rig.h"
#include <QDir>
#include <QRandomGenerator>

using namespace tav4test;

namespace {

// Expected with every refused load, whether the signature is wrong or the file can't be read. Only
// the message text tells the two cases apart.
const QString LoadCaption = QStringLiteral("Загрузка конфигурации");
constexpr quint32 ErrorFlags = 0x40010;

// Everything the form would write, as bytes: compares two form states in full.
QByteArray formBytes(Rig& rig) {
    // The records are joined in list order, so a changed value and a changed order both show up as
    // a difference. State that reaches no record, such as the number of spaces around a mark in a
    // grid cell, has to be checked through the widgets instead.
    QByteArray out;
    for (const DevFrame& f : rig.build())
        out += f.toByteArray();
    return out;
}

// A state far from the factory settings, reached through the widgets.
const char* const RichState =
    "toggle:CheckTLF;toggle:CheckGPRS;radio:BellGroup:1;spin:RstSensorEdit:35;"
    "text:CodeTestEdit:a5;spin:PeriodTestEdit:600;cell:SysGrid:1:1:1F;cell:SysGrid:2:7:e;"
    "click:ZoneGrid:1:2;click:ZoneGrid:3:3;click:GrnGrid:1:1;click:GrnGrid:1:2;"
    "click:GrnOnGrid:1:1;click:GrnOnGrid:1:4;click:GrnGrid:3:1;click:GrnOnGrid:3:3;"
    "click:GrnGrid:4:1;click:GrnOnGrid:4:4;click:GrnOnGrid:4:3;click:GrnOnGrid:4:1";

} // namespace

// Qt Test runs the private slots and pairs each one with its data slot by name, so decode_data
// feeds decode and both must be renamed together. Each test function builds its own Rig, so no row
// sees the form state left by another. Only randomRecordsStayInRange lets state build up on
// purpose, across its rounds.
class TestTav4File : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void passedOverAddresses();
    void signatureOnlyChangesNothing();
    void signatures_data();
    void signatures();
    void wrongCrcAndCommandLoad();
    void loadDialog();
    void roundTrip_data();
    void roundTrip();
    void badFiles_data();
    void badFiles();
    void randomRecordsStayInRange();
};

// Setup steps, the records of the file ("address=data", data in hexadecimal), the form after.
void TestTav4File::decode_data() {
    // Steps and expectations are separated by semicolons, and a grid cell is named column first,
    // then row. In ZoneGrid the row is the zone, so ZoneGrid:2:4 is the sensitivity of zone 4. In
    // GrnGrid and GrnOnGrid the column is the module.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    // 3: the channel boxes, each running its rule when it changes.
    QTest::newRow("3 TLF only") << ""
                                << "3=01"
                                << "checked:CheckTLF=1;checked:CheckGSM=0;checked:CheckGPRS=0;"
                                   "SysGrid:1:4=74;SysGrid:2:4=84;SysGrid:1:5=;SysGrid:2:5=";
    // The low three bits map to the boxes: bit 0 to CheckTLF, bit 1 to CheckGSM and bit 2 to
    // CheckGPRS. So 01 leaves only the first box checked and 07 checks all three.
    QTest::newRow("3 all") << ""
                           << "3=07"
                           << "checked:CheckTLF=1;checked:CheckGSM=1;checked:CheckGPRS=1";
    // F8 has bits 3 to 7 set and the low three clear. The upper bits must be ignored, so all three
    // boxes end up cleared.
    QTest::newRow("3 high bits") << ""
                                 << "3=F8"
                                 << "checked:CheckTLF=0;checked:CheckGSM=0;checked:CheckGPRS=0";
    // 14: sensor reset in 5-second units.
    QTest::newRow("14 max") << ""
                            << "14=FF"
                            << "value:RstSensorEdit=1275";
    QTest::newRow("14 zero") << ""
                             << "14=00"
                             << "value:RstSensorEdit=0";
    // 41 with the record after it: the period in minutes within the edit's range, a fraction
    // of a minute kept.
    QTest::newRow("41 1440") << "spin:PeriodTestEdit:100"
                             << "41=80 42=43"
                             << "value:PeriodTestEdit=1440";
    // The two bytes form a count of 5-second units, low byte first. FFFF is 65535 units, or
    // 5461.25 minutes, which is held to the edit's upper limit of 5460.
    QTest::newRow("41 beyond the edit") << ""
                                        << "41=FF 42=FF"
                                        << "value:PeriodTestEdit=5460";
    // Zero units lie below the edit's lower limit, so the value becomes 10 and not 0.
    QTest::newRow("41 zero") << ""
                             << "41=00 42=00"
                             << "value:PeriodTestEdit=10";
    // 2C 01 reads as 0x012C, which is 300 units of 5 seconds, or 1500 seconds, or 25 minutes.
    QTest::newRow("41 25 min") << ""
                               << "41=2C 42=01"
                               << "value:PeriodTestEdit=25";
    // 0x1BC6 is 7110 units, which gives 592.5 minutes. Integer division in the decode would lose
    // the half.
    QTest::newRow("41 half a minute") << ""
                                      << "41=C6 42=1B"
                                      << "value:PeriodTestEdit=592.5";
    // One unit more than 1440 minutes: 0x4381 is 17281 units, or 1440.083 minutes, shown with two
    // decimals.
    QTest::newRow("41 a twelfth of a minute") << ""
                                              << "41=81 42=43"
                                              << "value:PeriodTestEdit=1440.08";
    // The high byte comes from the record that follows, whatever its address. Here 500=02 gives
    // 0x0210, which is 528 units or 44 minutes. Decoding must then resume after the pair, which
    // the 87 record proves.
    QTest::newRow("41 takes the next record") << ""
                                              << "41=10 500=02 87=0A"
                                              << "value:PeriodTestEdit=44;text:CodeTestEdit=0A";
    // With no second record there is no complete period, so the old value stays. A half value
    // built from 80 alone would be a wrong period.
    QTest::newRow("41 cut short") << "spin:PeriodTestEdit:100"
                                  << "41=80"
                                  << "value:PeriodTestEdit=100";
    // Address 42 means something only as the second half of a pair started by 41. On its own it is
    // passed over.
    QTest::newRow("42 alone") << "spin:PeriodTestEdit:100"
                              << "42=43"
                              << "value:PeriodTestEdit=100";
    // 87 and the event codes: two upper-case hexadecimal digits.
    QTest::newRow("87") << ""
                        << "87=0A"
                        << "text:CodeTestEdit=0A";
    QTest::newRow("87 FF") << ""
                           << "87=FF"
                           << "text:CodeTestEdit=FF";
    // The row order doesn't follow the address order everywhere: 83 goes to row 4, but 86 goes to
    // row 6 and 85 to row 7. Column 2 repeats the pattern eight addresses higher, with 91, 94 and
    // 93. Setting the codes in row 4 must not check the channel box.
    QTest::newRow("event codes")
        << ""
        << "80=74 88=0A 83=01 91=02 86=05 94=06 85=07 93=08"
        << "SysGrid:1:1=74;SysGrid:2:1=0A;SysGrid:1:4=01;SysGrid:2:4=02;SysGrid:1:6=05;"
           "SysGrid:2:6=06;SysGrid:1:7=07;SysGrid:2:7=08;checked:CheckTLF=0";
    // 248 and 671: the reverse encodings.
    QTest::newRow("248 off") << ""
                             << "248=01"
                             << "index:BellGroup=1";
    // Only 01 selects index 1 of BellGroup. Both FF and 00 select index 0, so the decode can't
    // treat every non-zero value alike.
    QTest::newRow("248 FF") << "radio:BellGroup:1"
                            << "248=FF"
                            << "index:BellGroup=0";
    QTest::newRow("248 zero") << "radio:BellGroup:1"
                              << "248=00"
                              << "index:BellGroup=0";
    // The encoding runs the other way from 248: 01 selects index 0 and FF or 00 selects index 1.
    // Selecting index 1 also runs the mode rule, which disables GroupKS, unchecks CheckGSM and
    // empties its event code cell.
    QTest::newRow("671 FF") << ""
                            << "671=FF"
                            << "index:ModeGroup=1;enabled:GroupKS=0;checked:CheckGSM=0;"
                               "SysGrid:1:5=";
    QTest::newRow("671 zero") << ""
                              << "671=00"
                              << "index:ModeGroup=1";
    // Going back to index 0 runs the rule in the other direction: the group is enabled, all three
    // boxes are checked and code 74 returns to row 4, with no record for any of them in the file.
    QTest::newRow("671 on") << "radio:ModeGroup:1"
                            << "671=01"
                            << "index:ModeGroup=0;enabled:GroupKS=1;checked:CheckTLF=1;"
                               "checked:CheckGSM=1;checked:CheckGPRS=1;SysGrid:1:4=74";
    // Handlers run in file order.
    QTest::newRow("cascade, boxes first")
        << "radio:ModeGroup:1"
        << "3=02 671=01 83=12 91=34 84=56 92=78"
        << "index:ModeGroup=0;checked:CheckTLF=1;checked:CheckGSM=1;checked:CheckGPRS=1;"
           "SysGrid:1:4=12;SysGrid:2:4=34;SysGrid:1:5=56;SysGrid:2:5=78";
    // The same two records as in the row above, in the opposite order, give a different form. Here
    // the mode rule checks all three boxes first, then 3=02 unchecks two of them, and the rule of
    // CheckTLF empties row 4. Sorting or batching the records before applying them would break
    // this.
    QTest::newRow("cascade, mode first")
        << "radio:ModeGroup:1"
        << "671=01 3=02"
        << "index:ModeGroup=0;checked:CheckTLF=0;checked:CheckGSM=1;checked:CheckGPRS=0;"
           "SysGrid:1:4=;SysGrid:2:4=;SysGrid:1:5=75";
    // 16: four sensitivities by position.
    QTest::newRow("16 group") << ""
                              << "16=C8 17=00 18=96 19=FF"
                              << "ZoneGrid:2:1=1000;ZoneGrid:2:2=;ZoneGrid:2:3=1000;"
                                 "ZoneGrid:2:4=1275";
    // FA is 250, shown as 250 times 5, or 1250. Each record of the group takes effect as it is
    // read, so the first zone changes and the others keep their factory 1000.
    QTest::newRow("16 cut short") << ""
                                  << "16=FA"
                                  << "ZoneGrid:2:1=1250;ZoneGrid:2:2=1000;ZoneGrid:2:4=1000";
    // The second record of the group is used for zone 2 although its address is 3: FB is 251,
    // which gives 1255. It must not be decoded as the channel byte as well, since its bit 0 would
    // check CheckTLF.
    QTest::newRow("16 takes records whatever their address")
        << ""
        << "16=FF 3=FB 18=FF 19=FF"
        << "ZoneGrid:2:2=1255;checked:CheckTLF=0";
    // The second group starts again at zone 1 and ends after one record. Its 00 empties that
    // zone's cell, while the 1275 set by the first group stays in the others.
    QTest::newRow("16 twice, second cut short") << ""
                                                << "16=FF 17=FF 18=FF 19=FF 16=00"
                                                << "ZoneGrid:2:1=;ZoneGrid:2:2=1275;"
                                                   "ZoneGrid:2:4=1275";
    // 24: four zone bytes.
    QTest::newRow("24 group") << ""
                              << "24=84 25=04 26=00 27=80"
                              << "ZoneGrid:1:1=+;ZoneGrid:3:1=З;ZoneGrid:1:2=+;ZoneGrid:3:2=Р;"
                                 "ZoneGrid:1:3=;ZoneGrid:3:3=Р;ZoneGrid:1:4=;ZoneGrid:3:4=З";
    // Bit 2 puts the plus in column 1, and bit 7 selects З in column 3, with Р when it is clear.
    // So 00 gives an empty cell and Р for zone 1, and zone 2, which has no record here, keeps its
    // factory plus and З.
    QTest::newRow("24 off zone cut short") << ""
                                           << "24=00"
                                           << "ZoneGrid:1:1=;ZoneGrid:3:1=Р;ZoneGrid:1:2=+;"
                                              "ZoneGrid:3:2=З";
    // 657: fourteen records, the first four set the modules.
    QTest::newRow("657 group")
        << ""
        << "657=01 658=FF 659=01 660=00 3=07 662=FF 663=FF 664=FF 665=FF 666=FF 667=FF "
           "668=FF 669=FF 670=01 87=0A"
        << "GrnGrid:1:1=     +;GrnGrid:2:1=;GrnGrid:3:1=     +;GrnGrid:4:1=;"
           "checked:CheckTLF=0;text:CodeTestEdit=0A";
    // The mark set by a click has six spaces before the plus and the one set by a load has five.
    // The expectation for module 3 therefore proves that its cell was left alone and not written
    // again with the same meaning.
    QTest::newRow("657 cut short") << "click:GrnGrid:3:1"
                                   << "657=01 658=01"
                                   << "GrnGrid:1:1=     +;GrnGrid:2:1=     +;"
                                      "GrnGrid:3:1=      +";
    // 784, 800, 816, 832: switching conditions.
    QTest::newRow("800 module 2 zones 1 and 4")
        << "click:GrnGrid:2:1;click:GrnOnGrid:2:2"
        << "800=00 801=03 802=FF 803=FF"
        << "GrnOnGrid:2:1=     *;GrnOnGrid:2:2=;GrnOnGrid:2:3=;GrnOnGrid:2:4=     *";
    // Each value is a zone number counted from 0, so 00 marks row 1 and 03 marks row 4, while FF
    // marks nothing. The mark clicked earlier in row 2 must go, so the group replaces the module's
    // old conditions and doesn't add to them.
    QTest::newRow("816 value 7 marks nothing") << ""
                                               << "816=07 817=01 818=FF 819=04"
                                               << "GrnOnGrid:3:1=;GrnOnGrid:3:2=     *;"
                                                  "GrnOnGrid:3:3=;GrnOnGrid:3:4=";
    // A single record is enough to mark its zone: 02 marks row 3 of module 4.
    QTest::newRow("832 cut short") << ""
                                   << "832=02"
                                   << "GrnOnGrid:4:3=     *;GrnOnGrid:4:1=";
    // The second record, 3=00, counts as zone value 0 and marks row 1. Had it been decoded by its
    // address, it would have cleared CheckGSM.
    QTest::newRow("784 takes records whatever their address")
        << ""
        << "784=01 3=00 786=FF 787=FF"
        << "GrnOnGrid:1:1=     *;GrnOnGrid:1:2=     *;checked:CheckGSM=1";
    // The mark is set although module 1 is not selected in GrnGrid. A load doesn't apply the order
    // that a user's clicks would follow.
    QTest::newRow("conditions need no module") << ""
                                               << "784=03"
                                               << "GrnOnGrid:1:4=     *;GrnGrid:1:1=      ";
    // 1008: the logic of the four modules.
    QTest::newRow("1008 group") << "click:GrnGrid:4:1"
                                << "1008=01 1009=02 1010=FF 1011=07"
                                << "GrnGrid:1:2=    И;GrnGrid:2:2=   ИЛИ;GrnGrid:3:2=;"
                                   "GrnGrid:4:2=     И";
    // The logic text from a click has one more leading space than the text from a load, so module
    // 2 shows that a cut-short group doesn't touch the modules it doesn't reach.
    QTest::newRow("1008 cut short") << "click:GrnGrid:2:1"
                                    << "1008=02"
                                    << "GrnGrid:1:2=   ИЛИ;GrnGrid:2:2=     И";
}

// No step of the load may open a message box or leave records in the write list, and both are
// checked before the widgets are compared. A bad setup step fails the row at once, so it can't
// pass as a decode result.
void TestTav4File::decode() {
    QFETCH(QString, setup);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    Rig rig;
    QVERIFY(rig.steps(setup));
    rig.loadRecords(file);
    QVERIFY(rig.prompter.boxes.isEmpty());
    QVERIFY(rig.form->writeList().isEmpty());
    rig.verify(expected);
}

// Addresses the decode passes over leave the whole form as it was.
void TestTav4File::passedOverAddresses() {
    // The list includes inner addresses of groups, such as 42, 661, 785 and 801, which count only
    // after their group's first record. It also has 259, whose low byte is 3, so comparing just
    // the low byte of an address would change the channel boxes and fail here.
    Rig rig;
    QVERIFY(rig.steps(QString::fromLatin1(RichState)));
    const QByteArray before = formBytes(rig);
    rig.loadRecords(QStringLiteral("296=05 297=05 298=05 299=05 385=00 353=00 337=00 389=00 "
                                   "357=00 341=00 393=00 361=00 42=00 661=01 1012=01 785=00 "
                                   "801=00 0=07 65535=07 256=07 259=07 2063=01"));
    QVERIFY(rig.prompter.boxes.isEmpty());
    QCOMPARE(formBytes(rig), before);
}

// Six bytes of signature with no records are a valid file. The form must keep its state and not
// fall back to the factory settings.
void TestTav4File::signatureOnlyChangesNothing() {
    Rig rig;
    QVERIFY(rig.steps(QString::fromLatin1(RichState)));
    const QByteArray before = formBytes(rig);
    QTemporaryDir dir;
    rig.form->loadFile(writeTemp(dir, QStringLiteral("sig.vsg"), signature()));
    QVERIFY(rig.prompter.boxes.isEmpty());
    QCOMPARE(formBytes(rig), before);
}

void TestTav4File::signatures_data() {
    QTest::addColumn<QByteArray>("sig");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("own") << hex("D2 C0 C2 D0 C8 34") << true;
    // Bytes 2 and 3 take no part in the check, while the other rows show that a change in byte 0,
    // 1, 4 or 5 refuses the file.
    QTest::newRow("bytes 2 and 3 differ") << hex("D2 C0 00 FF C8 34") << true;
    // The last byte, 38 in place of 34, is the only difference, and it alone keeps a file of the
    // other panel from loading.
    QTest::newRow("eight-zone panel") << hex("D2 C0 C2 D0 C8 38") << false;
    QTest::newRow("byte 0 differs") << hex("D3 C0 C2 D0 C8 34") << false;
    QTest::newRow("byte 1 differs") << hex("D2 E0 C2 D0 C8 34") << false;
    QTest::newRow("byte 4 differs") << hex("D2 C0 C2 D0 E8 34") << false;
    QTest::newRow("latin letters") << QByteArray("TABPN4") << false;
}

void TestTav4File::signatures() {
    QFETCH(QByteArray, sig);
    QFETCH(bool, accepted);
    Rig rig;
    const QByteArray before = formBytes(rig);
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("Tv4_sig.vsg"),
                                   sig + records(QStringLiteral("87=0A 3=07 16=FF")));
    rig.form->loadFile(path);
    if (accepted) {
        QVERIFY(rig.prompter.boxes.isEmpty());
        rig.verify(QStringLiteral("text:CodeTestEdit=0A;checked:CheckTLF=1;ZoneGrid:2:1=1275"));
    } else {
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QCOMPARE(rig.prompter.boxes[0].text, QStringLiteral("Нарушен формат файла конфигурации!"));
        QCOMPARE(rig.prompter.boxes[0].caption, LoadCaption);
        QCOMPARE(rig.prompter.boxes[0].flags, ErrorFlags);
        // The file also carried valid records, so an unchanged form proves that the signature is
        // judged before any record is applied.
        QCOMPARE(formBytes(rig), before);
    }
}

// Neither the command nor the CRC of a record is looked at.
void TestTav4File::wrongCrcAndCommandLoad() {
    Rig rig;
    QByteArray body = records(QStringLiteral("87=0A 248=01"), 0x23) +
                      records(QStringLiteral("24=00 25=00 26=04 27=84"), 0x00);
    // A record is six bytes long: the command, the address in two bytes with the low one first,
    // the data, and two CRC bytes. The loop overwrites the last two bytes of each record.
    for (int i = 0; i < body.size(); i += 6) {
        body[i + 4] = char(0xA5);
        body[i + 5] = char(0x5A);
    }
    QTemporaryDir dir;
    rig.form->loadFile(writeTemp(dir, QStringLiteral("Tv4_crc.vsg"), signature() + body));
    QVERIFY(rig.prompter.boxes.isEmpty());
    rig.verify(QStringLiteral("text:CodeTestEdit=0A;index:BellGroup=1;ZoneGrid:1:1=;"
                              "ZoneGrid:1:3=+;ZoneGrid:3:3=Р;ZoneGrid:3:4=З"));
}

void TestTav4File::loadDialog() {
    Rig rig;
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("Tv4_dlg.vsg"),
                                   signature() + records(QStringLiteral("87=3C")));
    // Answers are queued before the menu item is triggered, because the load asks for a path while
    // it runs. The factory code 99 that follows shows that the cancelled dialog changed nothing.
    rig.prompter.openAnswers.push_back(std::nullopt); // cancelled: nothing happens
    rig.form->itemLoad()->trigger();
    rig.verify(QStringLiteral("text:CodeTestEdit=99"));
    rig.prompter.openAnswers.push_back(path);
    rig.form->itemLoad()->trigger();
    rig.verify(QStringLiteral("text:CodeTestEdit=3C"));
    QCOMPARE(rig.prompter.openDialogs.size(), 2);
    QCOMPARE(rig.prompter.openDialogs[1].filter,
             QStringLiteral("Файлы конфигурации Таврис-04|*4_*.vsg|Все файлы|*.*"));
    QCOMPARE(rig.prompter.openDialogs[1].defaultExt, QStringLiteral("*.vsg"));
    QVERIFY(rig.prompter.boxes.isEmpty());

    // A cancelled save writes nothing.
    const int files = static_cast<int>(QDir(dir.path()).entryList(QDir::Files).size());
    // The number of files in the directory was taken just before, so a file created under any name
    // would be noticed.
    rig.prompter.saveAnswers.push_back(std::nullopt);
    rig.form->itemSave()->trigger();
    QCOMPARE(static_cast<int>(QDir(dir.path()).entryList(QDir::Files).size()), files);
}

void TestTav4File::roundTrip_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("factory") << "";
    QTest::newRow("rich") << RichState;
    QTest::newRow("communicator off") << "radio:ModeGroup:1;radio:BellGroup:1;"
                                         "click:ZoneGrid:1:4;click:ZoneGrid:3:4";
    // These values give cell texts that clicks don't produce, such as marks with different
    // spacing, the sensitivity 1005 from C9, and a period of 593.5 minutes from 0x1BD2. The save
    // has to read all of them back to the right bytes.
    QTest::newRow("loaded texts")
        << "load:16=FF 17=C9 18=00 19=C8 657=01 658=01 659=FF 660=FF 661=FF 662=FF 663=FF "
           "664=FF 665=FF 666=FF 667=FF 668=FF 669=FF 670=FF 1008=01 1009=02 1010=FF 1011=FF "
           "800=03 801=00 802=FF 803=FF 41=D2 42=1B 80=0a 87=7";
}

// A saved file loads back into a fresh form that saves the same bytes.
void TestTav4File::roundTrip() {
    QFETCH(QString, state);
    QTemporaryDir dir;
    QByteArray first;
    {
        Rig rig;
        QVERIFY(rig.steps(state));
        first = rig.save(dir, QStringLiteral("Tv4_a.vsg"));
    }
    // A saved file is 6 signature bytes plus 75 records of 6 bytes each, so 456 in every state.
    QCOMPARE(first.size(), 456);
    Rig rig;
    rig.form->loadFile(dir.filePath(QStringLiteral("Tv4_a.vsg")));
    QVERIFY(rig.prompter.boxes.isEmpty());
    const QByteArray second = rig.save(dir, QStringLiteral("Tv4_b.vsg"));
    // Compared as hexadecimal text so that a failure shows which bytes differ.
    QCOMPARE(second.toHex(' '), first.toHex(' '));
    // And once more into the same form after its factory settings.
    rig.form->itemDefault()->trigger();
    // The form has already been loaded once and then reset, so this pass would show anything that
    // an earlier load leaves behind and a fresh form can't show.
    rig.form->loadFile(dir.filePath(QStringLiteral("Tv4_b.vsg")));
    QCOMPARE(rig.save(dir, QStringLiteral("Tv4_c.vsg")), first);
}

void TestTav4File::badFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // the message, or its beginning for input/output

    const QString io = QStringLiteral("Ошибка ввода-вывода");
    const QString bad = QStringLiteral("Нарушен формат файла конфигурации!");
    const QByteArray good = signature() + records(QStringLiteral("87=0A 3=07"));
    QByteArray noise(300, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(20240611);
    for (char& c : noise)
        c = static_cast<char>(gen.bounded(256));
    noise[0] = 'x'; // not the signature, whatever the generator gives

    QTest::newRow("empty") << "file" << QByteArray() << io;
    QTest::newRow("5 bytes") << "file" << signature().left(5) << io;
    // The tail of three bytes is not a whole record, which is an input error. This differs from a
    // group that ends early on a record boundary, which loads without a message.
    QTest::newRow("odd length") << "file" << good + QByteArray("\x01\x02\x03", 3) << io;
    QTest::newRow("one byte short") << "file" << good.left(good.size() - 1) << io;
    QTest::newRow("random bytes") << "file" << noise << bad;
    // 101 bytes leave 95 after the signature, which is not a multiple of 6. The format message is
    // still expected, so the signature is judged before the length of the rest matters.
    QTest::newRow("random bytes, odd length") << "file" << noise.left(101) << bad;
    QTest::newRow("directory") << "dir" << QByteArray() << io;
    QTest::newRow("missing") << "missing" << QByteArray() << io;
}

void TestTav4File::badFiles() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    Rig rig;
    QVERIFY(rig.steps(QString::fromLatin1(RichState)));
    const QByteArray before = formBytes(rig);
    QTemporaryDir dir;
    QString path;
    if (kind == QLatin1String("file")) {
        path = writeTemp(dir, QStringLiteral("Tv4_bad.vsg"), bytes);
    } else if (kind == QLatin1String("dir")) {
        path = dir.filePath(QStringLiteral("Tv4_dir.vsg"));
        QVERIFY(QDir().mkdir(path));
    } else {
        path = dir.filePath(QStringLiteral("Tv4_none.vsg"));
    }
    rig.form->loadFile(path);
    QCOMPARE(rig.prompter.boxes.size(), 1);
    // Only the beginning is compared, because the input/output message may go on after these
    // words.
    QVERIFY2(rig.prompter.boxes[0].text.startsWith(text), qPrintable(rig.prompter.boxes[0].text));
    QCOMPARE(rig.prompter.boxes[0].caption, LoadCaption);
    QCOMPARE(rig.prompter.boxes[0].flags, ErrorFlags);
    QVERIFY(rig.form->writeList().isEmpty());
    // Some of these files hold complete, valid records before the broken end. The unchanged form
    // shows that no record is applied until the whole file has been read.
    QCOMPARE(formBytes(rig), before);
}

// Files with the right signature and records of any address and value: the load never
// crashes, never puts a control out of its range and the form still writes its 75 records.
void TestTav4File::randomRecordsStayInRange() {
    // One form serves all 300 rounds and is never reset, so each file loads on top of whatever the
    // earlier ones and the clicks have left.
    Rig rig;
    QTemporaryDir dir;
    QRandomGenerator gen(4711);
    const int mapped[] = {3,   14,  41,  42,  87,  80,  81,  82,  83,   84,   85,  86,   88,
                          89,  90,  91,  92,  93,  94,  248, 671, 16,   17,   19,  24,   27,
                          657, 660, 670, 784, 800, 816, 832, 835, 1008, 1011, 296, 0x181};
    for (int round = 0; round < 300; ++round) {
        QByteArray body;
        // From 0 to 39 records, so some files hold the signature alone and groups are often cut
        // short by the end of the file.
        const int n = static_cast<int>(gen.bounded(40));
        for (int i = 0; i < n; ++i) {
            // About one record in four gets any 16-bit address. The rest use the table of mostly
            // decoded addresses, since purely random ones would rarely reach a handler.
            const int addr = gen.bounded(4) == 0
                                 ? static_cast<int>(gen.bounded(65536))
                                 : mapped[gen.bounded(static_cast<int>(std::size(mapped)))];
            body += static_cast<char>(gen.bounded(256));
            body += static_cast<char>(addr & 0xFF);
            body += static_cast<char>(addr >> 8);
            body += static_cast<char>(gen.bounded(256));
            body += static_cast<char>(gen.bounded(256));
            body += static_cast<char>(gen.bounded(256));
        }
        rig.form->loadFile(
            writeTemp(dir, QStringLiteral("Tv4_r%1.vsg").arg(round), signature() + body));
        if (gen.bounded(3) == 0) // some rule clicks in between
            rig.clickCell(QStringLiteral("GrnOnGrid"), 1 + static_cast<int>(gen.bounded(4)),
                          1 + static_cast<int>(gen.bounded(4)));
        QVERIFY(rig.prompter.boxes.isEmpty());
        const double period = rig.child<SpinEdit>(QStringLiteral("PeriodTestEdit"))->value();
        QVERIFY(period >= 10 && period <= 5460);
        const double rst = rig.child<SpinEdit>(QStringLiteral("RstSensorEdit"))->value();
        // The upper limit is the largest data byte in 5-second units: 255 times 5 is 1275.
        QVERIFY(rst >= 0 && rst <= 1275);
        const int mode = rig.child<RadioGroup>(QStringLiteral("ModeGroup"))->itemIndex();
        // One of the two choices must stay selected. An index of -1 would mean that a load had
        // left the group with none.
        QVERIFY(mode == 0 || mode == 1);
        const int bell = rig.child<RadioGroup>(QStringLiteral("BellGroup"))->itemIndex();
        QVERIFY(bell == 0 || bell == 1);
        // The four modules and four zones take indexes 1 to 4, so with index 0 the grid has five
        // columns and five rows. A load must not add to them, whatever zone value it meets.
        QCOMPARE(rig.grid(QStringLiteral("GrnOnGrid"))->columnCount(), 5);
        QCOMPARE(rig.grid(QStringLiteral("GrnOnGrid"))->rowCount(), 5);
        QCOMPARE(static_cast<int>(rig.build().size()), 75);
    }
}

QTEST_MAIN(TestTav4File)
#include "test_tav4_file.moc"
