// The form of the four-zone panel configurator: its fixed texts, the factory write list byte
// for byte, the records that form states give, the form rules and the help texts.
#include "tav4rig.h"

using namespace tav4test;

namespace {

// The 75 frames of the factory settings (no stars in GrnOnGrid), worked out by hand from the
// address table: command 3B, address low, address high, data, CRC-16/XMODEM high, low.
const char* const FactoryFrames[75] = {
    "3B 03 00 02 4B E4", // 3: GSM only
    "3B 0E 00 02 09 B5", // 14: 10 s / 5
    "3B 57 00 99 FB 38", // 87: "99" read as hexadecimal
    "3B 28 01 01 3E 81", // 296..299: the four constant bytes
    "3B 29 01 00 19 90", //
    "3B 2A 01 00 40 C0", //
    "3B 2B 01 00 77 F0", //
    "3B 29 00 80 BB 29", // 41: 1440 min x 12 = 0x4380, low byte
    "3B 2A 00 43 0B 56", // 42: high byte
    "3B 9F 02 01 10 BD", // 671: communicator attached
    "3B F8 00 FF 66 F5", // 248: sounder attached
    "3B 50 00 71 02 8E", // 80: "Тампер бокса"
    "3B 58 00 81 44 30", // 88
    "3B 51 00 72 05 DD", // 81: "Аккумулятор"
    "3B 59 00 82 43 63", // 89
    "3B 52 00 73 4C AC", // 82: "Сеть 220В"
    "3B 5A 00 83 0A 12", // 90
    "3B 53 00 00 35 68", // 83: "Тел. линия", empty cells
    "3B 5B 00 00 9C C9", // 91
    "3B 54 00 75 9E CA", // 84: "GSM-канал"
    "3B 5C 00 85 D8 74", // 92
    "3B 56 00 77 D0 E8", // 86: "RS-485"
    "3B 5E 00 87 96 56", // 94
    "3B 55 00 79 68 76", // 85: "Оповещатель"
    "3B 5D 00 89 2E C8", // 93
    "3B 81 01 41 55 48", // 0x181..0x169: 0x41..0x48
    "3B 61 01 42 C5 1A", //
    "3B 51 01 43 10 9E", //
    "3B 85 01 44 D9 2D", //
    "3B 65 01 45 69 3D", //
    "3B 55 01 46 9C FB", //
    "3B 89 01 47 9C 2F", //
    "3B 69 01 48 CD F1", //
    "3B 18 00 84 09 38", // 24..27: zones on, normally closed
    "3B 19 00 84 3E 08", //
    "3B 1A 00 84 67 58", //
    "3B 1B 00 84 50 68", //
    "3B 10 00 C8 29 D1", // 16..19: 1000 / 5
    "3B 11 00 C8 1E E1", //
    "3B 12 00 C8 47 B1", //
    "3B 13 00 C8 70 81", //
    "3B 91 02 FF 05 6D", // 657..670: no module connected
    "3B 92 02 FF 5C 3D", //
    "3B 93 02 FF 6B 0D", //
    "3B 94 02 FF EE 9D", //
    "3B 95 02 FF D9 AD", //
    "3B 96 02 FF 80 FD", //
    "3B 97 02 FF B7 CD", //
    "3B 98 02 FF 9B FC", //
    "3B 99 02 FF AC CC", //
    "3B 9A 02 FF F5 9C", //
    "3B 9B 02 FF C2 AC", //
    "3B 9C 02 FF 47 3C", //
    "3B 9D 02 FF 70 0C", //
    "3B 9E 02 FF 29 5C", //
    "3B F0 03 FF 9A 07", // 1008..1011: no logic
    "3B F1 03 FF AD 37", //
    "3B F2 03 FF F4 67", //
    "3B F3 03 FF C3 57", //
    "3B 10 03 FF 3A 36", // 784..787: module 1, no zone
    "3B 11 03 FF 0D 06", //
    "3B 12 03 FF 54 56", //
    "3B 13 03 FF 63 66", //
    "3B 20 03 FF FF 93", // 800..803: module 2
    "3B 21 03 FF C8 A3", //
    "3B 22 03 FF 91 F3", //
    "3B 23 03 FF A6 C3", //
    "3B 30 03 FF BC F0", // 816..819: module 3
    "3B 31 03 FF 8B C0", //
    "3B 32 03 FF D2 90", //
    "3B 33 03 FF E5 A0", //
    "3B 40 03 FF 64 F8", // 832..835: module 4
    "3B 41 03 FF 53 C8", //
    "3B 42 03 FF 0A 98", //
    "3B 43 03 FF 3D A8", //
};

// Joins the table in its own order into 450 bytes. Record i starts at byte i * 6, and the tests
// rely on that: within a record, offset 1 is the address low byte and offset 2 the high byte.
QByteArray factoryBytes() {
    QByteArray all;
    for (const char* f : FactoryFrames)
        all += hex(f);
    return all;
}

} // namespace

// Each test function builds its own Rig, so every test and every data row starts from a new form
// and nothing carries over. The grid addresses in all scripts are column first, then row.
// records() looks at the bytes a form state gives, rules() at what the controls show, and several
// rules appear in both, so a changed rule usually needs both tables changed.
class TestTav4Form : public QObject {
    Q_OBJECT
private slots:
    void fixedTextsAndControls();
    void factoryWriteList();
    void factoryFile();
    // Qt Test pairs a slot with the data slot of the same name plus "_data" and runs the test once
    // per row; renaming one without the other breaks the pair.
    void records_data();
    void records();
    void recordOrderNeverChanges();
    void rules_data();
    void rules();
    void helpTexts_data();
    void helpTexts();
    void pageOutsideGridsClearsHelp();
};

// Checks a form nobody has touched: captions, grid labels, factory values, grid sizes and edit
// limits. The texts are compared with their blanks, so "      11" with its six leading blanks is
// part of what is expected.
void TestTav4Form::fixedTextsAndControls() {
    Rig rig;
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Конфигуратор Таврис-04 (вер.01.08.12)"));
    // The single-instance name is the one the two communicator configurators use as well, so
    // only one of the three programs runs at a time.
    QCOMPARE(rig.profile.mutexName, QStringLiteral("Davi03_RoverEviz"));
    QCOMPARE(rig.profile.title, QStringLiteral("Таврис-04"));
    QCOMPARE(rig.form->pageConfig()->count(), 1);
    QCOMPARE(rig.form->pageConfig()->tabText(0), QStringLiteral("Общие установки"));
    QCOMPARE(rig.form->pageConfig()->widget(0)->objectName(), QStringLiteral("SheetZone"));

    // The grid texts, exactly.
    rig.verify(QStringLiteral(
        "ZoneGrid:1:0=Вкл.;ZoneGrid:2:0=Чувст;ZoneGrid:3:0=Извещ;ZoneGrid:4:0=;"
        "ZoneGrid:0:1=ШС1;ZoneGrid:0:4=ШС4;"
        "SysGrid:1:0=Нарушен;SysGrid:2:0=Восстановлен;SysGrid:0:1=Тампер бокса;"
        "SysGrid:0:2=Аккумулятор;SysGrid:0:3=Сеть 220В;SysGrid:0:4=Тел. линия;"
        "SysGrid:0:5=GSM-канал;SysGrid:0:6=RS-485;SysGrid:0:7=Оповещатель;"
        "GrnGrid:0:0=ГРН;GrnGrid:1:0=      11;GrnGrid:4:0=      14;GrnGrid:0:1=Вкл;"
        "GrnGrid:0:2=Фнк;GrnOnGrid:0:0=ГРН;GrnOnGrid:2:0=      12;GrnOnGrid:3:0=      13;"
        "GrnOnGrid:0:1=ШС1;GrnOnGrid:0:3=ШС3"));
    // The factory settings as they show.
    rig.verify(QStringLiteral(
        "ZoneGrid:1:1=+;ZoneGrid:2:2=1000;ZoneGrid:3:4=З;GrnGrid:1:1=      ;GrnGrid:2:2=      ;"
        "SysGrid:1:1=71;SysGrid:2:1=81;SysGrid:1:4=;SysGrid:2:4=;SysGrid:1:5=75;SysGrid:2:5=85;"
        "SysGrid:1:6=77;SysGrid:2:7=89;checked:CheckTLF=0;checked:CheckGSM=1;"
        "checked:CheckGPRS=0;index:ModeGroup=0;index:BellGroup=0;value:PeriodTestEdit=1440;"
        "value:RstSensorEdit=10;text:CodeTestEdit=99;enabled:GroupKS=1"));

    const auto* zone = rig.grid(QStringLiteral("ZoneGrid"));
    // Five columns are the label column, the three with a heading and a spare one whose heading is
    // empty; five rows are the heading row and four zones.
    QCOMPARE(zone->columnCount(), 5);
    QCOMPARE(zone->rowCount(), 5);
    // One label column and two code columns; the eight rows are the heading and seven events.
    QCOMPARE(rig.grid(QStringLiteral("SysGrid"))->columnCount(), 3);
    QCOMPARE(rig.grid(QStringLiteral("SysGrid"))->rowCount(), 8);
    // The heading row, the connection row and the logic row. The condition grid below has a
    // heading and four zone rows.
    QCOMPARE(rig.grid(QStringLiteral("GrnGrid"))->rowCount(), 3);
    QCOMPARE(rig.grid(QStringLiteral("GrnOnGrid"))->rowCount(), 5);

    auto* rst = rig.child<SpinEdit>(QStringLiteral("RstSensorEdit"));
    QCOMPARE(rst->minimum(), 0.0);
    // 1275 is the largest time that fits the one byte at address 14: 1275 / 5 = 255 = FF.
    QCOMPARE(rst->maximum(), 1275.0);
    QCOMPARE(rst->singleStep(), 5.0);
    QCOMPARE(rst->toolTip(), QStringLiteral("Время отключения питания датчиков"));
    auto* period = rig.child<SpinEdit>(QStringLiteral("PeriodTestEdit"));
    QCOMPARE(period->minimum(), 10.0);
    // The period goes out as a 16-bit count of 5-second units. 5460 x 12 = 65520 = 0xFFF0 still
    // fits, while the next step, 5470 x 12 = 65640, would pass 65535.
    QCOMPARE(period->maximum(), 5460.0);
    QCOMPARE(period->singleStep(), 10.0);

    // The blanks around the group titles belong to the text, so trimming them in the form makes
    // these comparisons fail.
    QCOMPARE(rig.child<QGroupBox>(QStringLiteral("GroupKS"))->title(),
             QStringLiteral(" Каналы связи "));
    QCOMPARE(rig.child<RadioGroup>(QStringLiteral("ModeGroup"))->title(),
             QStringLiteral("  ЛТК  "));
    QCOMPARE(rig.child<RadioGroup>(QStringLiteral("BellGroup"))->title(),
             QStringLiteral("  Оповещатель  "));
    QCOMPARE(rig.child<RadioGroup>(QStringLiteral("BellGroup"))->button(1)->text(),
             QStringLiteral("Отключен"));
    QCOMPARE(rig.child<QCheckBox>(QStringLiteral("CheckTLF"))->text(), QStringLiteral("ТЛФ"));
    // The write button and the gauge lie on the page.
    QVERIFY(rig.form->pageConfig()->widget(0)->isAncestorOf(rig.form->wrBtn()));
    QVERIFY(rig.form->pageConfig()->widget(0)->isAncestorOf(rig.form->gauge()));
}

// Compares the write list of an untouched form with the table. The count comes first, then each
// record by itself, so a failure names the record and shows both frames instead of only saying
// that 450 bytes differ.
void TestTav4Form::factoryWriteList() {
    Rig rig;
    const std::vector<DevFrame> list = rig.build();
    QCOMPARE(static_cast<int>(list.size()), 75);
    QByteArray got;
    for (const DevFrame& f : list)
        got += f.toByteArray();
    const QByteArray want = factoryBytes();
    for (int i = 0; i < 75; ++i)
        QVERIFY2(got.mid(i * 6, 6) == want.mid(i * 6, 6),
                 qPrintable(QStringLiteral("record %1: %2 instead of %3")
                                .arg(i)
                                .arg(QString::fromLatin1(got.mid(i * 6, 6).toHex(' ')),
                                     QString::fromLatin1(want.mid(i * 6, 6).toHex(' ')))));
    // The loop looks only at the first 450 bytes; comparing the whole arrays also catches anything
    // longer.
    QCOMPARE(got, want);
    // Only the first poll went to the port: the device never answered, so ItemWr sends nothing.
    const QList<QByteArray> sent = rig.port.takeFrames();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0], hex("23 01 01 01 B8 B2"));
    // Building again frees the first list: never two builds at once.
    QCOMPARE(static_cast<int>(rig.build().size()), 75);
}

// Saves an untouched form through the scripted file dialog, then checks the bytes on disk and what
// the dialog was offered: start name, filter and default extension.
void TestTav4Form::factoryFile() {
    Rig rig;
    QTemporaryDir dir;
    const QByteArray file = rig.save(dir, QStringLiteral("Tv4_factory.vsg"));
    // 456 bytes are the 6 signature bytes and 75 frames of 6 bytes.
    QCOMPARE(file.size(), 456);
    // The file carries the complete frames, command and CRC included, in the order of the write
    // list, so one table serves both tests.
    QCOMPARE(file, signature() + factoryBytes());
    QCOMPARE(rig.prompter.saveDialogs.size(), 1);
    QCOMPARE(rig.prompter.saveDialogs[0].fileName, QStringLiteral("Tv4_"));
    QCOMPARE(rig.prompter.saveDialogs[0].filter,
             QStringLiteral("Файлы конфигурации ППК|*4*.vsg|Все файлы|*.*"));
    QCOMPARE(rig.prompter.saveDialogs[0].defaultExt, QStringLiteral("*.vsg"));
    // A save that succeeds shows no message box.
    QVERIFY(rig.prompter.boxes.isEmpty());
}

// Form states and the data of the records they give ("address=data" in hexadecimal data).
void TestTav4Form::records_data() {
    // The steps run in order on a new form, separated by semicolons. Inside a load step the
    // records are separated by blanks, because a semicolon would end the step. Addresses are
    // decimal and data hexadecimal, both in load steps and in the expected column.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");

    // Periodic test code: hexadecimal with 99 (0x63) as the fallback, cut to 8 bits.
    QTest::newRow("code FF") << "text:CodeTestEdit:FF"
                             << "87=FF";
    QTest::newRow("code ff") << "text:CodeTestEdit:ff"
                             << "87=FF";
    // 0x1FF is a valid number, so there is no fallback; its low 8 bits are FF.
    QTest::newRow("code 1FF") << "text:CodeTestEdit:1FF"
                              << "87=FF";
    // One character that is no hexadecimal digit rejects the whole text. The fallback is decimal
    // 99 = 0x63, which differs from the factory text "99", read as 0x99.
    QTest::newRow("code G") << "text:CodeTestEdit:G"
                            << "87=63";
    QTest::newRow("code empty") << "text:CodeTestEdit:"
                                << "87=63";
    // The text is not trimmed: with the blank it counts as no number, and 12 is not used.
    QTest::newRow("code blank first") << "text:CodeTestEdit: 12"
                                      << "87=63";
    // A prefix is not accepted, so "$12" gives the fallback and not 12.
    QTest::newRow("code dollar") << "text:CodeTestEdit:$12"
                                 << "87=63";
    // A sign is rejected too; taking -1 as a number would give FF instead of 63.
    QTest::newRow("code sign") << "text:CodeTestEdit:-1"
                               << "87=63";
    // Eight digits still fit 32 bits, so the number is accepted and its low byte 12 is written.
    QTest::newRow("code 32 bits") << "text:CodeTestEdit:FFFFFF12"
                                  << "87=12";
    // Nine digits overflow 32 bits, which counts as no number: the result is 63 and not the low
    // byte 89.
    QTest::newRow("code beyond 32 bits") << "text:CodeTestEdit:123456789"
                                         << "87=63";
    // These are Cyrillic letters that look like the Latin BA; they are no hexadecimal digits, so
    // the byte is 63 and not BA.
    QTest::newRow("code cyrillic") << "text:CodeTestEdit:ВА"
                                   << "87=63";

    // Event codes: hexadecimal with 0 as the fallback, the text as it stands.
    QTest::newRow("sys 74") << "cell:SysGrid:1:1:74"
                            << "80=74";
    // As with the test code, blanks on either side spoil the number, but here the fallback is 0.
    QTest::newRow("sys blank 74") << "cell:SysGrid:1:1: 74"
                                  << "80=00";
    QTest::newRow("sys 74 blank") << "cell:SysGrid:1:1:74 "
                                  << "80=00";
    // One lower-case digit is enough: "a" gives 0A.
    QTest::newRow("sys a") << "cell:SysGrid:2:1:a"
                           << "88=0A";
    QTest::newRow("sys 1FF") << "cell:SysGrid:2:2:1FF"
                             << "89=FF";
    QTest::newRow("sys junk") << "cell:SysGrid:1:3:zz"
                              << "82=00";
    // Rows 1 to 5 follow the addresses 80..84 and 88..92, but the last two rows are crossed: row 6
    // writes 86 and 94, row 7 writes 85 and 93. An address worked out from the row number alone
    // would swap these two events.
    QTest::newRow("sys RS-485 row") << "cell:SysGrid:1:6:5;cell:SysGrid:2:6:6"
                                    << "86=05;94=06";
    QTest::newRow("sys sounder row") << "cell:SysGrid:1:7:7;cell:SysGrid:2:7:8"
                                     << "85=07;93=08";
    // The codes of the telephone row are written even though its channel is off; byte 3 stays 02,
    // GSM only.
    QTest::newRow("sys typed while TLF off") << "cell:SysGrid:1:4:12;cell:SysGrid:2:4:34"
                                             << "83=12;91=34;3=02";
    // A code still being typed (its cell editor open) is the code written.
    QTest::newRow("sys code being typed") << "typing:SysGrid:1:1:12"
                                          << "80=12";
    // Factory settings put 71 back into the first cell, but they leave the telephone row alone, so
    // the typed 3C stays and is written to 91.
    QTest::newRow("sys code being typed, then factory settings")
        << "typing:SysGrid:2:4:3C;typing:SysGrid:1:1:12;defaults"
        << "80=71;91=3C";
    // The file's code is the one the cell held before the typing began.
    QTest::newRow("sys code being typed, then a load") << "typing:SysGrid:2:1:12;load:88=81"
                                                       << "88=81";

    // Channels and the communicator.
    QTest::newRow("TLF on") << "toggle:CheckTLF"
                            << "3=03;83=74;91=84";
    // Byte 3 is a bit mask: ТЛФ adds 1, GSM adds 2, GPRS adds 4. The factory value is 02, GSM with
    // GPRS gives 06 and all three give 07. Switching GSM off also empties its two codes, which are
    // then written as 00.
    QTest::newRow("GSM off") << "toggle:CheckGSM"
                             << "3=00;84=00;92=00";
    QTest::newRow("GPRS on") << "toggle:CheckGPRS"
                             << "3=06";
    // Switching ЛТК off changes seven bytes at once: 671 becomes FF, the channel mask 0, and the
    // codes of the telephone and GSM rows are emptied. The rows listed here cover six of them; 85
    // and 93 belong to the sounder and are not concerned.
    QTest::newRow("LTK off") << "radio:ModeGroup:1"
                             << "671=FF;3=00;83=00;84=00;92=00";
    // Switching it back on does not restore the earlier state: all three channels are ticked,
    // giving 07 where the factory value is 02, and the telephone row gets 74 and 84.
    QTest::newRow("LTK off and on") << "radio:ModeGroup:1;radio:ModeGroup:0"
                                    << "671=01;3=07;83=74;91=84;84=75;92=85";
    // The two attachment bytes have opposite senses: at 248 FF means attached and 01 not, while at
    // 671 01 means attached and FF not.
    QTest::newRow("sounder off") << "radio:BellGroup:1"
                                 << "248=01;671=01";

    // Sensor reset time in 5-second units.
    QTest::newRow("reset 0") << "spin:RstSensorEdit:0"
                             << "14=00";
    QTest::newRow("reset 15") << "spin:RstSensorEdit:15"
                              << "14=03";
    QTest::newRow("reset 1275") << "spin:RstSensorEdit:1275"
                                << "14=FF";
    // Typing does not change this field: the 10 seconds stay and give 10 / 5 = 2, not 100 / 5 =
    // 0x14.
    QTest::newRow("reset not typed") << "type:RstSensorEdit:100"
                                     << "14=02";

    // Period in 5-second units, low byte at 41, high byte at 42.
    QTest::newRow("period 10") << "spin:PeriodTestEdit:10"
                               << "41=78;42=00";
    // 5460 x 12 = 0xFFF0, which splits into F0 at 41 and FF at 42.
    QTest::newRow("period 5460") << "spin:PeriodTestEdit:5460"
                                 << "41=F0;42=FF";
    QTest::newRow("period 10000 held at 5460") << "spin:PeriodTestEdit:10000"
                                               << "41=F0;42=FF";
    // The step of 10 applies to stepping only. A typed 15 is kept unrounded: 15 x 12 = 180 = 0xB4.
    QTest::newRow("period typed 15") << "type:PeriodTestEdit:15"
                                     << "41=B4;42=00";
    // Typed text beyond the range is kept within it when editing ends; the menu's write ends
    // the editing of a field that still has the focus.
    QTest::newRow("period typed 99999") << "type:PeriodTestEdit:99999"
                                        << "41=F0;42=FF";
    // 5 lies below the minimum and becomes 10, so the count is 10 x 12 = 120 = 0x78.
    QTest::newRow("period typed 5") << "type:PeriodTestEdit:5"
                                    << "41=78;42=00";
    QTest::newRow("period typed 5, still in the field") << "keys:PeriodTestEdit:5"
                                                        << "41=78;42=00";
    // 30 x 12 = 360 = 0x168, so the high byte is 01. The value counts although the focus has not
    // left the field.
    QTest::newRow("period typed 30, still in the field") << "keys:PeriodTestEdit:30"
                                                         << "41=68;42=01";
    // The factory settings win over text still being typed: 1440 x 12 = 0x4380, not the 0x78 that
    // a typed 5 would give.
    QTest::newRow("period typed, then factory settings") << "keys:PeriodTestEdit:5;defaults"
                                                         << "41=80;42=43";
    // A loaded count that is no whole number of minutes is written back as it came.
    QTest::newRow("period 17281 loaded") << "load:41=81 42=43"
                                         << "41=81;42=43";
    // A count of 7 is 35 seconds, below the 10-minute minimum, so the form raises it and writes
    // 0x78 instead of what was loaded.
    QTest::newRow("period 7 loaded, below the range") << "load:41=07 42=00"
                                                      << "41=78;42=00";

    // Zones: state and detector type, sensitivity.
    QTest::newRow("zone 2 off") << "click:ZoneGrid:1:2"
                                << "24=84;25=00;26=84";
    // A zone byte is 84 when the zone is on with a normally closed detector, 04 when it is on with
    // a normally open one, and 00 when it is off.
    QTest::newRow("zone 3 normally open") << "click:ZoneGrid:3:3"
                                          << "26=04";
    // The detector type is not kept in the record of a zone that is off; saving and loading such a
    // state loses the type.
    QTest::newRow("zone off whatever type") << "click:ZoneGrid:3:4;click:ZoneGrid:1:4"
                                            << "27=00";
    // Switching off leaves the detector cell as it was, so switching on again gives the same 84.
    QTest::newRow("zone off then on") << "click:ZoneGrid:1:1;click:ZoneGrid:1:1"
                                      << "24=84";
    // C8 is the lowest count written, 200 x 5 = 1000. The loaded 00 and 96 (150 x 5 = 750) come
    // back as C8, while C9 and FF pass unchanged.
    QTest::newRow("sensitivity loaded") << "load:16=FF 17=00 18=96 19=C9"
                                        << "16=FF;17=C8;18=C8;19=C9";

    // GRN modules: connection, logic, switching conditions.
    QTest::newRow("module 2 connected") << "click:GrnGrid:2:1"
                                        << "657=FF;658=01;659=FF;1009=01;1008=FF";
    // For module m the connection byte is at 656 + m and the logic byte at 1007 + m, so module 2
    // uses 658 and 1009. Logic is 01 for AND, 02 for OR and FF for a module not connected.
    QTest::newRow("module 2 OR") << "click:GrnGrid:2:1;click:GrnGrid:2:2"
                                 << "1009=02";
    QTest::newRow("module 2 OR and back") << "click:GrnGrid:2:1;click:GrnGrid:2:2;"
                                             "click:GrnGrid:2:2"
                                          << "1009=01";
    // Each module has four slots starting at 784 + 16 x (m - 1), which is 800 for module 2. The
    // zones go in as zone number minus 1, in rising order whatever the order of the clicks, packed
    // from the first slot; unused slots hold FF. Zones 1 and 4 therefore give 00 03 FF FF.
    QTest::newRow("module 2 zones 1 and 4")
        << "click:GrnGrid:2:1;click:GrnOnGrid:2:4;click:GrnOnGrid:2:1"
        << "800=00;801=03;802=FF;803=FF;784=FF;816=FF";
    QTest::newRow("module 1 all zones")
        << "click:GrnGrid:1:1;click:GrnOnGrid:1:3;click:GrnOnGrid:1:1;click:GrnOnGrid:1:4;"
           "click:GrnOnGrid:1:2"
        << "784=00;785=01;786=02;787=03";
    // A slot does not belong to a fixed zone: zone 3 alone goes into the first slot as 02, not
    // into the third.
    QTest::newRow("module 4 zone 3") << "click:GrnGrid:4:1;click:GrnOnGrid:4:3"
                                     << "832=02;833=FF;660=01;1011=01";
    // A click on a condition cell does nothing while its module is not connected, so the slot
    // stays FF.
    QTest::newRow("star refused, module off") << "click:GrnOnGrid:3:1"
                                              << "816=FF";
    QTest::newRow("star refused, zone off") << "click:GrnGrid:3:1;click:ZoneGrid:1:2;"
                                               "click:GrnOnGrid:3:2"
                                            << "816=FF";
    // Factory settings disconnect the module, as 659 and 1010 show, but leave its star, so 816
    // still holds zone 2 as 01.
    QTest::newRow("stars kept by factory settings")
        << "click:GrnGrid:3:1;click:GrnOnGrid:3:2;defaults"
        << "659=FF;1010=FF;816=01;817=FF";
    // Here the user disconnects the module by a click, and unlike the factory settings this
    // removes the stars as well.
    QTest::newRow("module disconnected") << "click:GrnGrid:3:1;click:GrnOnGrid:3:2;"
                                            "click:GrnGrid:3:1"
                                         << "659=FF;1010=FF;816=FF";
}

// Runs the steps, then compares only the addresses named in the expected column. The other records
// are merely counted, so a row has to name every byte whose change or lack of change it is meant
// to prove.
void TestTav4Form::records() {
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    Rig rig;
    QVERIFY(rig.steps(steps));
    const std::map<int, int> data = rig.dataByAddress();
    // A map keeps one entry per key, so 75 entries mean 75 different addresses; an address written
    // twice in place of another would lower the count.
    QCOMPARE(static_cast<int>(data.size()), 75);
    for (const QString& e : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int addr = e.section(QLatin1Char('='), 0, 0).toInt();
        // Only the data is read with base 16: "87=63" means address 87 decimal and the value 99.
        const int want = e.section(QLatin1Char('='), 1).toInt(nullptr, 16);
        // The presence check has to come before at(), which throws for a missing key; this way the
        // failure names the entry instead.
        QVERIFY2(data.count(addr), qPrintable(e));
        QVERIFY2(data.at(addr) == want,
                 qPrintable(QStringLiteral("%1: found %2").arg(e).arg(data.at(addr), 2, 16)));
    }
    // Unreadable codes and values out of range are replaced without a message box.
    QVERIFY(rig.prompter.boxes.isEmpty());
}

// Whatever the form holds, the 75 records keep their addresses and order.
void TestTav4Form::recordOrderNeverChanges() {
    Rig rig;
    // These steps change stars, connections, channel bytes and codes, including texts that are no
    // numbers, so that many data bytes differ from the table.
    QVERIFY(rig.steps(QStringLiteral(
        "click:GrnGrid:1:1;click:GrnOnGrid:1:4;click:GrnOnGrid:1:2;click:GrnGrid:4:1;"
        "click:GrnOnGrid:4:1;radio:ModeGroup:1;text:CodeTestEdit:zz;cell:SysGrid:1:1:???")));
    const std::vector<DevFrame> list = rig.build();
    // Only the command and address bytes of the table are usable here; data and CRC differ after
    // the steps, so whole frames cannot be compared.
    const QByteArray want = factoryBytes();
    QCOMPARE(static_cast<int>(list.size()), 75);
    for (int i = 0; i < 75; ++i) {
        QCOMPARE(list[static_cast<size_t>(i)].Cmd, quint8(0x3B));
        // The cast is needed because the array holds char, which may be signed: an address byte
        // such as 9F would otherwise be negative and of another type than the field.
        QCOMPARE(list[static_cast<size_t>(i)].AddrLo, quint8(want[i * 6 + 1]));
        QCOMPARE(list[static_cast<size_t>(i)].AddrHi, quint8(want[i * 6 + 2]));
        // The CRC is checked against the frame's own bytes, since the table's CRC belongs to the
        // factory data.
        QVERIFY(list[static_cast<size_t>(i)].crcValid());
    }
}

// Form rules: steps through the real widgets, then the exact texts and states.
void TestTav4Form::rules_data() {
    // An entry without a prefix is a grid cell with its exact text; prefixes such as checked,
    // index, value, shown or editing name another property of a control. Blanks count, so an empty
    // cell and one with six blanks are different results.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");

    // ZoneGrid.
    QTest::newRow("zone off removes its stars")
        << "click:GrnGrid:1:1;click:GrnGrid:3:1;click:GrnOnGrid:1:2;click:GrnOnGrid:3:2;"
           "click:GrnOnGrid:3:1;click:ZoneGrid:1:2"
        << "ZoneGrid:1:2=;GrnOnGrid:1:2=;GrnOnGrid:3:2=;GrnOnGrid:3:1=     *;ZoneGrid:3:2=З";
    // Switching a zone off deletes its stars and does not just hide them, so the user has to set
    // them again.
    QTest::newRow("zone on again brings no stars")
        << "click:GrnGrid:1:1;click:GrnOnGrid:1:2;click:ZoneGrid:1:2;click:ZoneGrid:1:2"
        << "ZoneGrid:1:2=+;GrnOnGrid:1:2=";
    QTest::newRow("detector toggles") << "click:ZoneGrid:3:1"
                                      << "ZoneGrid:3:1=Р";
    QTest::newRow("detector toggles back") << "click:ZoneGrid:3:1;click:ZoneGrid:3:1"
                                           << "ZoneGrid:3:1=З";
    // The detector cell can be changed while the zone is off; the choice shows, but it reaches the
    // record only once the zone is on.
    QTest::newRow("detector of an off zone") << "click:ZoneGrid:1:3;click:ZoneGrid:3:3"
                                             << "ZoneGrid:1:3=;ZoneGrid:3:3=Р";
    QTest::newRow("sensitivity and spare column stay") << "click:ZoneGrid:2:1;click:ZoneGrid:4:1"
                                                       << "ZoneGrid:2:1=1000;ZoneGrid:4:1=";
    QTest::newRow("fixed cells do nothing") << "click:ZoneGrid:0:1;click:ZoneGrid:1:0"
                                            << "ZoneGrid:1:1=+;ZoneGrid:1:0=Вкл.";
    // Only the left button selects a cell.
    QTest::newRow("right and middle buttons do nothing")
        << "click:ZoneGrid:1:1:Right;click:ZoneGrid:3:2:Middle;click:GrnGrid:1:1:Right;"
           "click:GrnGrid:2:1;click:GrnGrid:2:2:Right;click:GrnOnGrid:2:3;"
           "click:GrnOnGrid:2:3:Right;click:GrnOnGrid:2:4:Right"
        << "ZoneGrid:1:1=+;ZoneGrid:3:2=З;GrnGrid:1:1=      ;GrnGrid:2:2=     И;"
           "GrnOnGrid:2:3=     *;GrnOnGrid:2:4=";
    // Arriving at a cell by an arrow key acts like a click on it: the cell below changes to Р and
    // the one the move started from keeps З.
    QTest::newRow("keyboard move selects") << "key:ZoneGrid:3:1:Down"
                                           << "ZoneGrid:3:2=Р;"
                                              "ZoneGrid:3:1=З";
    // Before any click the arrow keys move on from the first cell of a grid.
    QTest::newRow("keyboard from a fresh zone grid") << "press:ZoneGrid:Down"
                                                     << "ZoneGrid:1:1=+;ZoneGrid:1:2=";
    // The move starts at module 1 and ends at module 2, so module 2 is connected and module 1
    // stays as it was.
    QTest::newRow("keyboard from a fresh module grid") << "press:GrnGrid:Right"
                                                       << "GrnGrid:1:1=      ;GrnGrid:2:1=      +;"
                                                          "GrnGrid:2:2=     И";
    // Module 1 is connected first, since otherwise the star would be refused and the row would
    // prove nothing.
    QTest::newRow("keyboard from a fresh condition grid")
        << "click:GrnGrid:1:1;press:GrnOnGrid:Down"
        << "GrnOnGrid:1:1=;GrnOnGrid:1:2=     *";

    // GrnGrid.
    QTest::newRow("module connected") << "click:GrnGrid:2:1"
                                      << "GrnGrid:2:1=      +;GrnGrid:2:2=     И";
    QTest::newRow("logic to OR") << "click:GrnGrid:2:1;click:GrnGrid:2:2"
                                 << "GrnGrid:2:2=    ИЛИ";
    // Going back to AND leaves seven blanks before the letter, where connecting a module puts
    // five. Both texts mean AND and both are written as 01, so code that reads this cell must not
    // depend on the blanks.
    QTest::newRow("logic back to AND") << "click:GrnGrid:2:1;click:GrnGrid:2:2;click:GrnGrid:2:2"
                                       << "GrnGrid:2:2=       И";
    // A click on the logic cell neither sets a logic nor connects the module.
    QTest::newRow("logic of a module not connected") << "click:GrnGrid:2:2"
                                                     << "GrnGrid:2:2=      ;GrnGrid:2:1=      ";
    // A disconnected module has empty cells, while the factory settings fill them with six blanks;
    // both mean not connected.
    QTest::newRow("module 3 disconnected")
        << "click:GrnGrid:3:1;click:GrnOnGrid:3:1;click:GrnOnGrid:3:4;click:GrnGrid:3:2;"
           "click:GrnGrid:3:1"
        << "GrnGrid:3:1=;GrnGrid:3:2=;GrnOnGrid:3:1=;GrnOnGrid:3:4=";
    // A module connected again starts afresh with AND and without its earlier stars.
    QTest::newRow("module 3 connected again")
        << "click:GrnGrid:3:1;click:GrnOnGrid:3:1;click:GrnGrid:3:1;click:GrnGrid:3:1"
        << "GrnGrid:3:1=      +;GrnGrid:3:2=     И;GrnOnGrid:3:1=";
    // One click on a module that came from a load has to disconnect it, so the loaded mark must
    // count as connected just like a clicked one.
    QTest::newRow("loaded module disconnects") << "load:657=01;click:GrnGrid:1:1"
                                               << "GrnGrid:1:1=;GrnGrid:1:2=";

    // GrnOnGrid.
    QTest::newRow("star set") << "click:GrnGrid:4:1;click:GrnOnGrid:4:3"
                              << "GrnOnGrid:4:3=     *";
    QTest::newRow("star cleared") << "click:GrnGrid:4:1;click:GrnOnGrid:4:3;click:GrnOnGrid:4:3"
                                  << "GrnOnGrid:4:3=";
    QTest::newRow("no star, module off") << "click:GrnOnGrid:2:2"
                                         << "GrnOnGrid:2:2=";
    // A star needs both a connected module and a zone that is on; here the module is connected and
    // only the zone is missing.
    QTest::newRow("no star, zone off") << "click:GrnGrid:2:1;click:ZoneGrid:1:3;"
                                          "click:GrnOnGrid:2:3"
                                       << "GrnOnGrid:2:3=";
    // The load gives module 3 a star without connecting it. The conditions for setting a star do
    // not apply to clearing one, so the click removes it.
    QTest::newRow("star of a disconnected module clears")
        << "load:816=00 817=FF 818=FF 819=FF;click:GrnOnGrid:3:1"
        << "GrnOnGrid:3:1=";

    // ModeGroup and the channel boxes.
    QTest::newRow("LTK off") << "radio:ModeGroup:1"
                             << "checked:CheckTLF=0;checked:CheckGSM=0;checked:CheckGPRS=0;"
                                "enabled:GroupKS=0;SysGrid:1:4=;SysGrid:2:4=;SysGrid:1:5=;"
                                "SysGrid:2:5=";
    QTest::newRow("LTK on") << "radio:ModeGroup:1;radio:ModeGroup:0"
                            << "checked:CheckTLF=1;checked:CheckGSM=1;checked:CheckGPRS=1;"
                               "enabled:GroupKS=1;SysGrid:1:4=74;SysGrid:2:4=84;SysGrid:1:5=75;"
                               "SysGrid:2:5=85";
    QTest::newRow("TLF on") << "toggle:CheckTLF"
                            << "SysGrid:1:4=74;SysGrid:2:4=84";
    // Both cells of the row are emptied, the typed 11 as well as the factory 85, so a code typed
    // by the user is lost with the channel.
    QTest::newRow("GSM off empties its row") << "cell:SysGrid:1:5:11;toggle:CheckGSM"
                                             << "SysGrid:1:5=;SysGrid:2:5=";
    QTest::newRow("GPRS has no rule") << "toggle:CheckGPRS"
                                      << "checked:CheckGPRS=1;SysGrid:1:4=;SysGrid:1:5=75";

    // Factory settings.
    QTest::newRow("defaults keep typed codes")
        << "cell:SysGrid:1:4:12;cell:SysGrid:2:4:34;cell:SysGrid:1:1:00;defaults"
        << "SysGrid:1:4=12;SysGrid:2:4=34;SysGrid:1:1=71;checked:CheckTLF=0";
    // A code being typed when the factory settings or a load set the grid: the editor closes
    // and what the command put into the cell stays.
    QTest::newRow("defaults while a code is being typed")
        << "typing:SysGrid:1:4:12;typing:SysGrid:1:1:00;defaults"
        << "SysGrid:1:4=12;SysGrid:1:1=71;editing:SysGrid:1:1=0";
    QTest::newRow("load while a code is being typed") << "typing:SysGrid:1:2:12;load:81=72"
                                                      << "SysGrid:1:2=72;editing:SysGrid:1:2=0";
    // One Tab takes the code and leaves the grid, as Tab does from the grid itself.
    QTest::newRow("Tab in a cell editor") << "typing:SysGrid:1:4:12;tab"
                                          << "SysGrid:1:4=12;editing:SysGrid:1:4=0;"
                                             "editing:SysGrid:2:4=0;focus=GrnGrid";
    // This is the last column and row of SysGrid, with no further cell to move to; the focus goes
    // to GrnGrid just as from any other cell.
    QTest::newRow("Tab in the last cell's editor") << "typing:SysGrid:2:7:89;tab"
                                                   << "SysGrid:2:7=89;focus=GrnGrid";
    // What the field shows is what is written.
    QTest::newRow("period typed 5 shows 10 when it is left")
        << "type:PeriodTestEdit:5"
        << "shown:PeriodTestEdit=10;value:PeriodTestEdit=10";
    // The write itself ends the editing, so the field shows the 10 that went into the records and
    // not the 5 still typed in it.
    QTest::newRow("period typed 5 shows 10 after a write") << "keys:PeriodTestEdit:5;write"
                                                           << "shown:PeriodTestEdit=10";
    QTest::newRow("period typed above the range") << "type:PeriodTestEdit:6000"
                                                  << "shown:PeriodTestEdit=5460";
    // Text that is no number brings back the value held before, here the factory 1440, not a limit
    // of the range.
    QTest::newRow("period typed, not a number") << "type:PeriodTestEdit:-"
                                                << "shown:PeriodTestEdit=1440";
    // 0x4381 = 17281 and 17281 / 12 = 1440.083, shown with two decimals. The shown text alone
    // could not give the count back exactly, as 1440.08 x 12 = 17280.96.
    QTest::newRow("period loaded with a fraction") << "load:41=81 42=43"
                                                   << "shown:PeriodTestEdit=1440.08";
    // 0x12C0 = 4800 and 4800 / 12 = 400; a whole number shows no decimals.
    QTest::newRow("period loaded whole") << "load:41=C0 42=12"
                                         << "shown:PeriodTestEdit=400";
    QTest::newRow("defaults keep stars")
        << "click:GrnGrid:1:1;click:GrnOnGrid:1:1;click:GrnGrid:2:1;click:GrnGrid:2:2;defaults"
        << "GrnOnGrid:1:1=     *;GrnGrid:1:1=      ;GrnGrid:1:2=      ;GrnGrid:2:2=      ";
    // Turning ЛТК on by hand ticks all three channels, but the factory settings must end with GSM
    // alone and an empty telephone row, so the effect of that rule must not outlast them.
    QTest::newRow("defaults after LTK off")
        << "radio:ModeGroup:1;defaults"
        << "index:ModeGroup=0;checked:CheckTLF=0;checked:CheckGSM=1;checked:CheckGPRS=0;"
           "enabled:GroupKS=1;SysGrid:1:4=;SysGrid:1:5=75";
    // The load is there for the sensitivity, which a click cannot change; the other values are
    // moved away from the factory ones through the controls.
    QTest::newRow("defaults reset zones and edits")
        << "click:ZoneGrid:1:2;click:ZoneGrid:3:3;spin:PeriodTestEdit:20;spin:RstSensorEdit:0;"
           "text:CodeTestEdit:AB;radio:BellGroup:1;load:16=00;defaults"
        << "ZoneGrid:1:2=+;ZoneGrid:3:3=З;ZoneGrid:2:1=1000;value:PeriodTestEdit=1440;"
           "value:RstSensorEdit=10;text:CodeTestEdit=99;index:BellGroup=0";
}

// Runs the steps and then compares what the controls show. No list is built here unless a step
// asks for a write, which matters because a write also ends the editing of a field.
void TestTav4Form::rules() {
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    Rig rig;
    QVERIFY(rig.steps(steps));
    rig.verify(expected);
}

void TestTav4Form::helpTexts_data() {
    // The steps prepare the form; column and row then name the cell the mouse moves over. Empty
    // steps mean the factory state.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    const QString z = QStringLiteral("ZoneGrid");
    const QString g = QStringLiteral("GrnGrid");
    const QString o = QStringLiteral("GrnOnGrid");
    QTest::newRow("zone on") << "" << z << 1 << 1 << "ШС1. Включен";
    QTest::newRow("zone off") << "click:ZoneGrid:1:2" << z << 1 << 2 << "ШС2. Отключен";
    QTest::newRow("zone NC") << "" << z << 3 << 3 << "ШС3. Включены извещатели с НЗ выходом";
    QTest::newRow("zone NO") << "click:ZoneGrid:3:4" << z << 3 << 4
                             << "ШС4. Включены извещатели с НР выходом";
    // The sensitivity cell has no help, and neither have headings and labels: moving over them has
    // to leave the help panel empty.
    QTest::newRow("zone sensitivity") << "" << z << 2 << 1 << "";
    QTest::newRow("zone label") << "" << z << 0 << 2 << "";
    QTest::newRow("zone header") << "" << z << 1 << 0 << "";
    // The condition text depends on the position only: it is the same whether a star is set or
    // not, and shows here although module 2 is not connected.
    QTest::newRow("condition 2/3")
        << "" << o << 2 << 3 << "Условие включения ГРН2 (* = ШС3 участвует)";
    QTest::newRow("condition 4/1")
        << "" << o << 4 << 1 << "Условие включения ГРН4 (* = ШС1 участвует)";
    QTest::newRow("condition header") << "" << o << 2 << 0 << "";
    QTest::newRow("condition label") << "" << o << 0 << 2 << "";
    // The number in brackets is the module number plus 10, the same as in the column heading:
    // module 1 shows as 11.
    QTest::newRow("module off") << "" << g << 1 << 1 << "ГРН1(11): отключен";
    QTest::newRow("module on") << "click:GrnGrid:3:1" << g << 3 << 1 << "ГРН3(13): подключен";
    QTest::newRow("module loaded on")
        << "load:657=FF 658=01" << g << 2 << 1 << "ГРН2(12): подключен";
    QTest::newRow("logic AND") << "click:GrnGrid:4:1" << g << 4 << 2
                               << "ГРН4(14): включение при сработке ВСЕХ ШС";
    QTest::newRow("logic OR") << "click:GrnGrid:2:1;click:GrnGrid:2:2" << g << 2 << 2
                              << "ГРН2(12): включение при сработке ЛЮБОГО ШС";
    // Without a connected module there is no logic to describe, so the help is empty.
    QTest::newRow("logic none") << "" << g << 1 << 2 << "";
    QTest::newRow("module header") << "" << g << 1 << 0 << "";
    QTest::newRow("module label") << "" << g << 0 << 1 << "";
}

// Brings the form into the wanted state, moves the mouse over one cell and reads the help panel.
void TestTav4Form::helpTexts() {
    QFETCH(QString, steps);
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    Rig rig;
    QVERIFY(rig.steps(steps));
    // The panel gets a text first, so that rows expecting an empty help prove that the move
    // cleared it; on a panel already empty they would pass even if nothing happened.
    rig.form->setHelpText(QStringLiteral("x"));
    StringGrid* g = rig.grid(grid);
    rig.moveOver(g->viewport(), g->cellCenter(col, row));
    QCOMPARE(rig.form->helpPnl()->text(), text);
}

// Moves from a grid cell that has help to a bare spot of the page, which has to clear the panel;
// otherwise the last cell's text would stay after the mouse has left the grid.
void TestTav4Form::pageOutsideGridsClearsHelp() {
    Rig rig;
    StringGrid* o = rig.grid(QStringLiteral("GrnOnGrid"));
    rig.moveOver(o->viewport(), o->cellCenter(1, 1));
    // Makes sure there is a text to clear; without this check the final comparison could pass with
    // help that never appeared.
    QVERIFY(!rig.form->helpPnl()->text().isEmpty());
    QWidget* page = rig.form->pageConfig()->widget(0);
    rig.moveOver(page, QPoint(1, 1));
    QCOMPARE(rig.form->helpPnl()->text(), QString());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestTav4Form)
#include "test_tav4_form.moc"
