// Configuration files of the LTK-GPRS configurator: a worked file of a typical configuration
// byte for byte, the decoding of the addresses of this device, the round trip and bad files.
#include "crc16.h"
#include "gprsrig.h"

using namespace gprstest;

namespace {

// The typical configuration of Rig::typical() on the factory settings, worked out record by
// record: the GPRS areas (VPN names, public names, VPN addresses, public address), the number
// areas (GSM, test, telephone line), then the single bytes.
const char* const TypicalRecords =
    // EditApn1 "vpn" at 400, EditApn2 empty at 448
    "400=76 401=70 402=6e 403=0f 448=0f "
    // EditAPN_PBL1 "inet" at 640, EditAPN_PBL2 empty at 672
    "640=69 641=6e 642=65 643=74 644=0f 672=0f "
    // EditIP1 "10.0.0.1" at 368, EditIP2, EditIP3, EditIP4 empty
    "368=31 369=30 370=2e 371=30 372=2e 373=30 374=2e 375=31 376=0f 432=0f 480=0f 496=0f "
    // EditIP "1.2.3.4" at 704
    "704=31 705=2e 706=32 707=2e 708=33 709=2e 710=34 711=0f "
    // PGSM1 "+7901", PGSM2, PGSM3, PGSMT empty
    "144=2b 145=37 146=39 147=30 148=31 149=0f 160=0f 176=0f 192=0f "
    // PTL1 "8г495" as dial codes, PTL2, PTL3 empty
    "96=08 97=0d 98=04 99=09 100=05 101=0f 112=0f 128=0f "
    // 3: all channels; 2: GSM first, line second, GPRS third; 0: mode 0; 256: 0xA5; 245: 1
    "3=07 2=36 0=00 256=a5 245=01 "
    // 41, 42: 1440 min = 17280 steps of 5 s; 7, 8: identifier 12AB; 12: 50 ms
    "41=80 42=43 7=12 8=ab 12=01 "
    // 4: pulse dialling, "ТЛ Ворнек-DTMF"; 10: "GSM Ворнек-01", gain 2; 4 again
    "4=06 10=00 4=06 "
    // 5, 11, 248, 6, 9: attempts 3, 16, 3; wait 15 s; 4 rounds; 87: test code 99
    "5=03 11=10 248=03 6=0f 9=04 87=99 "
    // 256: OnLTKEdit A5; 43, 44: 600 s = 120 steps; 240-244: no PIN control
    "256=a5 43=78 44=00 240=00 241=00 242=00 243=00 244=00 "
    // 257 short circuit 77, 258 break 76, 259 restore 86; 83, 84, 91, 92 the grid
    "257=77 258=76 259=86 83=00 84=00 91=84 92=85 "
    // 24: VPN and PBL used, PBL first
    "24=83";

QByteArray frames(const QString& list) {
    QByteArray out;
    for (const QString& item : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(QLatin1Char('='));
        const int addr = kv.value(0).toInt();
        QByteArray f;
        f += char(0x3B);
        f += char(addr & 0xFF);
        f += char((addr >> 8) & 0xFF);
        f += char(kv.value(1).toInt(nullptr, 16));
        const quint16 c = Crc16(f);
        f += char(c >> 8);
        f += char(c & 0xFF);
        out += f;
    }
    return out;
}

// The records of the area at base in a write list: from its base record to its terminator,
// each at the address after the one before.
std::vector<DevFrame> areaIn(const std::vector<DevFrame>& list, int base) {
    std::vector<DevFrame> run;
    auto it = std::find_if(list.begin(), list.end(),
                           [base](const DevFrame& f) { return f.address() == base; });
    for (; it != list.end(); ++it) {
        if (it->address() != base + static_cast<int>(run.size()))
            break;
        run.push_back(*it);
        if (it->Data == 0x0F)
            break;
    }
    return run;
}

// The bytes a save of the form gives now.
QByteArray saved(Rig& r, const QString& name = QStringLiteral("12ABltk4.vsg")) {
    QTemporaryDir dir;
    return r.save(dir, name);
}

} // namespace

class TestGprsFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void workedFile();
    void roundTrip_data();
    void roundTrip();
    void decodeOrder_data();
    void decodeOrder();
    void decodeChannels_data();
    void decodeChannels();
    void decodeGsmProtocol_data();
    void decodeGsmProtocol();
    void decodeNetworks_data();
    void decodeNetworks();
    void decodeAreas_data();
    void decodeAreas();
    void loadKeepsPublicNames();
    void loadedAreasKeepChain();
    void loadShowsContactId();
    void badFilesLeaveFormUnchanged_data();
    void badFilesLeaveFormUnchanged();
};

void TestGprsFile::workedFile() {
    Rig r;
    r.typical();
    const QByteArray bytes = saved(r);
    QCOMPARE(r.prompter.boxes.size(), 0);
    QCOMPARE(r.prompter.saveDialogs.size(), 1);
    QCOMPARE(r.prompter.saveDialogs[0].fileName, QStringLiteral("12ABltk4"));
    QCOMPARE(r.prompter.saveDialogs[0].filter,
             QStringLiteral("Файлы конфигурации ППК|*ltk*.vsg|Все файлы|*.*"));
    const QByteArray expected = signature() + frames(QString::fromLatin1(TypicalRecords));
    QCOMPARE(bytes.size(), 6 + 83 * 6);
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    // A few records in full, their CRC worked out apart from the program.
    QCOMPARE(bytes.mid(6, 6), hex("3B 90 01 76 67 AF"));          // 400 = 'v'
    QCOMPARE(bytes.mid(6 + 23 * 6, 6), hex("3B C0 02 31 54 11")); // 704 = '1'
    QCOMPARE(bytes.mid(6 + 48 * 6, 6), hex("3B 03 00 07 1B 41")); // 3
    QCOMPARE(bytes.mid(6 + 49 * 6, 6), hex("3B 02 00 36 0A 03")); // 2
    QCOMPARE(bytes.right(6), hex("3B 18 00 83 79 DF"));           // 24
    // A save sends nothing on the line beyond the poll.
    QCOMPARE(r.port.sent, hex("23 01 01 01 B8 B2"));
}

// Save, load into a fresh form, save again: the same bytes. The form the file is loaded into
// is put in another state first, so every address of the file has to do its work.
void TestGprsFile::roundTrip_data() {
    QTest::addColumn<QString>("setup"); // changes to the typical configuration before the save
    QTest::newRow("typical") << "";
    QTest::newRow("gprs first, line off") << "line-off";
    QTest::newRow("vpn only, contact id") << "vpn-only";
    QTest::newRow("pbl only, mode 4") << "pbl-only";
    QTest::newRow("long texts, pin") << "long";
}

void TestGprsFile::roundTrip() {
    QFETCH(QString, setup);
    Rig a;
    a.typical();
    if (setup == QLatin1String("line-off")) {
        a.box(QStringLiteral("CheckTL"))->click();
        a.pick(1, GPRS);
        a.pick(2, GSM);
        a.gprs()->firstWan()->setItemIndex(0);
    } else if (setup == QLatin1String("vpn-only")) {
        a.box(QStringLiteral("CheckBoxPBL"))->click();
        a.edit(QStringLiteral("EditIP2"))->setText(QStringLiteral("10.0.0.2"));
        a.edit(QStringLiteral("EditApn2"))->setText(QStringLiteral("m2m.sim2"));
        a.edit(QStringLiteral("EditIP3"))->setText(QStringLiteral("10.1.0.1"));
        a.edit(QStringLiteral("EditIP4"))->setText(QStringLiteral("10.1.0.2"));
        a.radio(QStringLiteral("GroupProtokol"))->button(3)->click();
        a.child<SpinEdit>(QStringLiteral("KuEdit"))->setValue(4);
        a.child<SpinEdit>(QStringLiteral("CountCallGPRS"))->setValue(7);
    } else if (setup == QLatin1String("pbl-only")) {
        a.box(QStringLiteral("CheckBoxVPN"))->click();
        a.edit(QStringLiteral("EditAPN_PBL2"))->setText(QStringLiteral("internet.beeline.ru"));
        a.radio(QStringLiteral("ModeGroup"))->button(4)->click();
        a.radio(QStringLiteral("GroupProtGSM"))->button(4)->click();
        a.edit(QStringLiteral("OnLTKEdit"))->setText(QStringLiteral("3C"));
        a.child<QPushButton>(QStringLiteral("ResetBtn"))->click();
        a.pick(1, GPRS);
        a.pick(2, TL);
        a.pick(3, GSM);
    } else if (setup == QLatin1String("long")) {
        a.edit(QStringLiteral("EditApn1"))->setText(QString(31, QLatin1Char('a')));
        a.edit(QStringLiteral("EditIP1"))->setText(QString(31, QLatin1Char('1')));
        a.edit(QStringLiteral("EditIP2"))->setText(QStringLiteral("255.255.255.255"));
        a.edit(QStringLiteral("EditAPN_PBL1"))->setText(QStringLiteral("интернет"));
        a.edit(QStringLiteral("EditIP"))->setText(QString(31, QLatin1Char('9')));
        a.box(QStringLiteral("PinCheck"))->click();
        a.edit(QStringLiteral("PinCod"))->setText(QStringLiteral("0042"));
    }
    QTemporaryDir dir;
    const QByteArray first = a.save(dir, QStringLiteral("a.vsg"));
    QVERIFY(first.size() > 6);
    QCOMPARE(a.prompter.boxes.size(), setup == QLatin1String("vpn-only") ? 1 : 0);

    Rig b;
    // Another state than the file's: other channels, networks, texts and protocols.
    b.box(QStringLiteral("CheckGSM"))->click();
    b.box(QStringLiteral("CheckBoxVPN"))->click();
    b.edit(QStringLiteral("EditIP"))->setText(QStringLiteral("7.7.7.7"));
    b.edit(QStringLiteral("EditAPN_PBL1"))->setText(QStringLiteral("other"));
    b.radio(QStringLiteral("ModeGroup"))->button(1)->click();
    b.form->loadFile(dir.filePath(QStringLiteral("a.vsg")));
    const QByteArray second = b.save(dir, QStringLiteral("b.vsg"));
    QCOMPARE(second.toHex(' '), first.toHex(' '));
}

// Address 2 after address 3: the rebuild empties the combos, the order fills them.
void TestGprsFile::decodeOrder_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("tags");
    QTest::newRow("0x36") << "3=07 2=36" << QStringList{GSM, TL, GPRS} << QList<int>{2, 1, 3};
    QTest::newRow("0x18") << "3=06 2=18" << QStringList{GPRS, GSM, QString()}
                          << QList<int>{3, 2, 0};
    QTest::newRow("0x01") << "3=01 2=01" << QStringList{TL, QString(), QString()}
                          << QList<int>{1, 0, 0};
    // Two channels on one position: the first channel in channel order takes it.
    QTest::newRow("0x05") << "3=07 2=05" << QStringList{TL, QString(), QString()}
                          << QList<int>{1, 0, 0};
    QTest::newRow("none") << "3=07 2=00" << QStringList{QString(), QString(), QString()}
                          << QList<int>{0, 0, 0};
}

void TestGprsFile::decodeOrder() {
    QFETCH(QString, file);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, tags);
    Rig r;
    r.loadRecords(file);
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(r.combo(n)->currentText(), texts[n - 1]);
        QCOMPARE(r.form->comboTag(n - 1), tags[n - 1]);
    }
    // The lists stay those of the rebuild.
    QCOMPARE(r.comboItems(1), r.form->channelChoices());
    QCOMPARE(r.prompter.boxes.size(), 0);
}

// Address 3 sets the boxes from all three on, whatever the form showed.
void TestGprsFile::decodeChannels_data() {
    QTest::addColumn<QString>("before"); // boxes cleared before the load
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("pinShown");
    QTest::newRow("all") << "CheckTL,CheckGSM" << 0x07 << 0x73 << true;
    QTest::newRow("gprs only from line only") << "CheckGSM,CheckGprs" << 0x04 << 0x41 << true;
    QTest::newRow("line only from gprs only") << "CheckTL,CheckGSM" << 0x01 << 0x11 << false;
    QTest::newRow("gsm only from line only") << "CheckGSM,CheckGprs" << 0x02 << 0x21 << true;
    QTest::newRow("line and gprs") << "" << 0x05 << 0x52 << true;
    // Nothing on: the rules keep the last box, GPRS.
    QTest::newRow("none") << "CheckGprs" << 0x00 << 0x41 << true;
    QTest::newRow("high bits ignored") << "" << 0xF9 << 0x11 << false;
}

void TestGprsFile::decodeChannels() {
    QFETCH(QString, before);
    QFETCH(int, data);
    QFETCH(int, tag);
    QFETCH(bool, pinShown);
    Rig r;
    for (const QString& b : before.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.box(b)->click();
    r.loadRecords(QStringLiteral("3=%1").arg(data, 2, 16, QLatin1Char('0')));
    QCOMPARE(r.form->channelTag(), tag);
    QCOMPARE(r.box(QStringLiteral("CheckTL"))->isChecked(), (tag & 0x10) != 0);
    QCOMPARE(r.box(QStringLiteral("CheckGSM"))->isChecked(), (tag & 0x20) != 0);
    QCOMPARE(r.box(QStringLiteral("CheckGprs"))->isChecked(), (tag & 0x40) != 0);
    QCOMPARE(r.tabShown(QStringLiteral("SheetGPRS")), (tag & 0x40) != 0);
    QCOMPARE(r.tabShown(QStringLiteral("SheetGSM")), (tag & 0x20) != 0);
    QCOMPARE(r.box(QStringLiteral("PinCheck"))->isVisible(), pinShown);
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(r.combo(n)->currentText(), QString());
        QCOMPARE(r.comboItems(n), ChannelOrder::enabledNames(tag));
    }
}

void TestGprsFile::decodeGsmProtocol_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("ku");
    QTest::newRow("contact id, 2") << "0=00 10=0c" << 2 << 2.0;
    QTest::newRow("ворнек-04, 4") << "0=00 10=d4" << 4 << 4.0;
    QTest::newRow("dtmf, 1") << "0=00 10=44" << 1 << 1.0;
    QTest::newRow("ворнек-03, 3") << "0=00 10=90" << 3 << 3.0;
    // In mode 1 the device's GSM DTMF falls back to Ворнек-01.
    QTest::newRow("dtmf in mode 1") << "0=01 10=04" << 0 << 2.0;
    // A code that names no item leaves the protocol; the gain still loads.
    QTest::newRow("code 6") << "0=00 10=d8" << 0 << 4.0;
    QTest::newRow("code 15") << "0=00 10=7c" << 0 << 1.0;
}

void TestGprsFile::decodeGsmProtocol() {
    QFETCH(QString, file);
    QFETCH(int, item);
    QFETCH(double, ku);
    Rig r;
    r.loadRecords(file);
    QCOMPARE(r.radio(QStringLiteral("GroupProtGSM"))->itemIndex(), item);
    QCOMPARE(r.child<SpinEdit>(QStringLiteral("KuEdit"))->value(), ku);
}

void TestGprsFile::decodeNetworks_data() {
    QTest::addColumn<int>("data");
    QTest::addColumn<bool>("vpn");
    QTest::addColumn<bool>("pbl");
    QTest::addColumn<int>("firstWan");
    QTest::addColumn<bool>("vpnTexts");
    QTest::addColumn<bool>("pblTexts");
    QTest::newRow("vpn only") << 0x01 << true << false << 0 << true << false;
    QTest::newRow("pbl only") << 0x82 << false << true << 1 << false << true;
    QTest::newRow("both, vpn first") << 0x03 << true << true << 0 << true << true;
    QTest::newRow("both, pbl first") << 0x83 << true << true << 1 << true << true;
}

// Address 24 comes after the texts: a file without a network empties that network's texts.
void TestGprsFile::decodeNetworks() {
    QFETCH(int, data);
    QFETCH(bool, vpn);
    QFETCH(bool, pbl);
    QFETCH(int, firstWan);
    QFETCH(bool, vpnTexts);
    QFETCH(bool, pblTexts);
    Rig r;
    r.loadRecords(area(400, QStringLiteral("vpn")) + area(640, QStringLiteral("inet")) +
                  area(368, QStringLiteral("10.0.0.1")) + area(704, QStringLiteral("1.2.3.4")) +
                  QStringLiteral("24=%1").arg(data, 2, 16, QLatin1Char('0')));
    QCOMPARE(r.gprs()->vpnOn(), vpn);
    QCOMPARE(r.gprs()->pblOn(), pbl);
    QCOMPARE(r.gprs()->firstWan()->itemIndex(), firstWan);
    QCOMPARE(r.edit(QStringLiteral("EditApn1"))->text().isEmpty(), !vpnTexts);
    QCOMPARE(r.edit(QStringLiteral("EditIP1"))->text().isEmpty(), !vpnTexts);
    QCOMPARE(r.edit(QStringLiteral("EditIP"))->text().isEmpty(), !pblTexts);
    QCOMPARE(r.edit(QStringLiteral("EditAPN_PBL1"))->text().isEmpty(), !pblTexts);
}

// The text areas of the GPRS page: what each edit holds after the load.
void TestGprsFile::decodeAreas_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after"); // the next record's address must still be decoded: 248
    QTest::newRow("apn") << area(400, QStringLiteral("m2m.ru")) << "EditApn1"
                         << "m2m.ru"
                         << "";
    QTest::newRow("empty apn") << QStringLiteral("448=0f") << "EditApn2"
                               << ""
                               << "";
    QTest::newRow("address 2 of sim 1")
        << area(400, QStringLiteral("a")) + area(368, QStringLiteral("1.1.1.1")) +
               area(432, QStringLiteral("2.2.2.2"))
        << "EditIP2"
        << "2.2.2.2"
        << "";
    QTest::newRow("public address") << area(704, QStringLiteral("8.8.8.8")) << "EditIP"
                                    << "8.8.8.8"
                                    << "";
    QTest::newRow("cyrillic name") << QStringLiteral("640=e8 641=ed 642=f2 643=0f")
                                   << "EditAPN_PBL1" << QStringLiteral("инт") << "";
    // A run without its terminator at the end of the file: what is there.
    QTest::newRow("cut at the end") << QStringLiteral("672=61 673=62") << "EditAPN_PBL2"
                                    << "ab"
                                    << "";
    // A run longer than the area: the edit takes what its area holds, the rest of the run is
    // passed over and the load goes on.
    QTest::newRow("apn too long") << area(400, QString(40, QLatin1Char('x'))) +
                                         QStringLiteral("248=09")
                                  << "EditApn1" << QString(31, QLatin1Char('x')) << "9";
    QTest::newRow("ip too long") << area(496, QString(20, QLatin1Char('7'))) +
                                        QStringLiteral("248=09")
                                 << "EditIP4" << QString(15, QLatin1Char('7')) << "9";
    QTest::newRow("ip then calls")
        << area(704, QStringLiteral("1.2.3.4")) + QStringLiteral("248=0c") << "EditIP"
        << "1.2.3.4"
        << "12";
}

void TestGprsFile::decodeAreas() {
    QFETCH(QString, file);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, after);
    Rig r;
    r.loadRecords(file);
    QCOMPARE(r.edit(edit)->text(), text);
    if (!after.isEmpty())
        QCOMPARE(r.child<SpinEdit>(QStringLiteral("CountCallGPRS"))->value(), after.toDouble());
    // What the edit holds fits its area again: the next write keeps it inside.
    r.edit(QStringLiteral("EditAccount"))->setText(QStringLiteral("12AB"));
    r.box(QStringLiteral("CheckGprs"))->click();
    r.edit(QStringLiteral("PGSM1"))->setText(QStringLiteral("+7"));
    r.edit(QStringLiteral("PTL1"))->setText(QStringLiteral("1"));
    r.pick(1, TL);
    r.pick(2, GSM);
    const auto list = r.build();
    QVERIFY(!list.empty());
    for (const auto& area : GprsMap::Areas) {
        if (edit != QLatin1String(area.edit))
            continue;
        const auto run = areaIn(list, area.base);
        QCOMPARE(int(run.size()), text.size() + 1);
        QVERIFY(int(run.size()) <= area.maxChars + 1);
        QCOMPARE(int(run.back().Data), 0x0F);
    }
}

// The public names come before the public address in the file; putting the address into its
// edit does not run the chain that would empty them.
void TestGprsFile::loadKeepsPublicNames() {
    Rig r;
    r.typical(); // EditIP holds an address: the load replaces it
    r.loadRecords(area(640, QStringLiteral("pbl.one")) + area(672, QStringLiteral("pbl.two")) +
                  area(704, QStringLiteral("5.6.7.8")) + QStringLiteral("24=83"));
    QCOMPARE(r.edit(QStringLiteral("EditAPN_PBL1"))->text(), QStringLiteral("pbl.one"));
    QCOMPARE(r.edit(QStringLiteral("EditAPN_PBL2"))->text(), QStringLiteral("pbl.two"));
    QCOMPARE(r.edit(QStringLiteral("EditIP"))->text(), QStringLiteral("5.6.7.8"));
    // An empty public address from the file leaves the names the file gave, too.
    r.loadRecords(area(640, QStringLiteral("p1")) + QStringLiteral("704=0f"));
    QCOMPARE(r.edit(QStringLiteral("EditAPN_PBL1"))->text(), QStringLiteral("p1"));
    QCOMPARE(r.edit(QStringLiteral("EditIP"))->text(), QString());
    // The chain runs again for the user afterwards.
    r.edit(QStringLiteral("EditIP"))->setText(QStringLiteral("1"));
    r.edit(QStringLiteral("EditIP"))->clear();
    QCOMPARE(r.edit(QStringLiteral("EditAPN_PBL1"))->text(), QString());
}

// A loaded area replaces its edit's text without the chain emptying what was there before;
// the enabled states of the VPN addresses follow the texts the load leaves.
void TestGprsFile::loadedAreasKeepChain() {
    Rig r;
    r.typical(); // EditApn1 "vpn", EditIP1 "10.0.0.1", EditAPN_PBL1 "inet", EditIP "1.2.3.4"
    r.edit(QStringLiteral("EditAPN_PBL2"))->setText(QStringLiteral("inet"));
    r.edit(QStringLiteral("EditIP2"))->setText(QStringLiteral("10.0.0.2"));
    r.loadRecords(area(640, QStringLiteral("pbl.one")) + area(704, QStringLiteral("8.8.8.8")));
    QCOMPARE(r.edit(QStringLiteral("EditAPN_PBL1"))->text(), QStringLiteral("pbl.one"));
    QCOMPARE(r.edit(QStringLiteral("EditAPN_PBL2"))->text(), QStringLiteral("inet"));
    QCOMPARE(r.edit(QStringLiteral("EditIP"))->text(), QStringLiteral("8.8.8.8"));

    r.loadRecords(QStringLiteral("400=0f"));
    QCOMPARE(r.edit(QStringLiteral("EditApn1"))->text(), QString());
    QVERIFY(!r.edit(QStringLiteral("EditIP1"))->isEnabled());
    QVERIFY(!r.edit(QStringLiteral("EditIP2"))->isEnabled());
    r.loadRecords(area(400, QStringLiteral("vpn")) + area(368, QStringLiteral("1.1.1.1")));
    QVERIFY(r.edit(QStringLiteral("EditIP1"))->isEnabled());
    QVERIFY(r.edit(QStringLiteral("EditIP2"))->isEnabled());
    QCOMPARE(r.edit(QStringLiteral("EditIP1"))->text(), QStringLiteral("1.1.1.1"));
    // A record inside an area, not at its base, puts nothing into an edit.
    r.loadRecords(QStringLiteral("369=41"));
    QCOMPARE(r.edit(QStringLiteral("EditIP1"))->text(), QStringLiteral("1.1.1.1"));
    QCOMPARE(r.prompter.boxes.size(), 0);
}

// The mode resets the protocols; the file's line protocol Contact Id then checks CId_A again,
// with its notice.
void TestGprsFile::loadShowsContactId() {
    Rig r;
    r.loadRecords(QStringLiteral("0=04 4=0e 10=0c 4=0e"));
    QCOMPARE(r.radio(QStringLiteral("ModeGroup"))->itemIndex(), 4);
    QCOMPARE(r.radio(QStringLiteral("GroupProtokol"))->itemIndex(), 3);
    QCOMPARE(r.radio(QStringLiteral("GroupDial"))->itemIndex(), 1);
    QCOMPARE(r.radio(QStringLiteral("GroupProtGSM"))->itemIndex(), 2);
    QVERIFY(r.box(QStringLiteral("CId_A"))->isChecked());
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Протокол передачи"));
}

void TestGprsFile::badFilesLeaveFormUnchanged_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString foreign = QStringLiteral("Файл конфигурации не для этого устройства!");
    const QByteArray body = records(QStringLiteral("3=01 2=01 24=82 0=02 400=41 401=0f"));
    QTest::newRow("LTK file") << hex("D2 C0 C2 D0 C8 CB") + body << foreign;
    QTest::newRow("panel file") << hex("D2 C0 C2 D0 C8 34") + body << foreign;
    QTest::newRow("cyrillic G") << hex("D2 C0 C2 D0 C8 C3") + body << foreign;
    QTest::newRow("length not whole records") << signature() + body + "\x01\x02"
                                              << "io";
    QTest::newRow("shorter than a record") << hex("D2 C0 C2") << "io";
    QTest::newRow("empty") << QByteArray() << "io";
}

void TestGprsFile::badFilesLeaveFormUnchanged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Rig r;
    r.typical();
    const QByteArray before = saved(r);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.vsg"));
    QVERIFY(writeFile(path, bytes));
    r.prompter.clear();
    r.prompter.openAnswers.push_back(path);
    r.form->itemLoad()->trigger();
    QCOMPARE(r.prompter.boxes.size(), 1);
    if (message == QLatin1String("io")) {
        QVERIFY(r.prompter.boxes[0].text.startsWith(QStringLiteral("Ошибка ввода-вывода")));
    } else {
        QCOMPARE(r.prompter.boxes[0].text, message);
        QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Загрузка конфигурации"));
        QCOMPARE(r.prompter.boxes[0].flags, quint32(0x40010));
    }
    QCOMPARE(saved(r).toHex(' '), before.toHex(' '));
}

QTEST_MAIN(TestGprsFile)
#include "test_gprs_file.moc"
