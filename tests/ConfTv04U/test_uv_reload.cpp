// Loads and reads of the universal panel configurator keep every byte, whatever the form held
// before: a table of files, each put on a fresh form and on a form after each other file (and
// after images a panel might hold), is saved again and compared with itself.
#include "cp1251.h"
#include "uvrig.h"
#include "widgets.h"
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace uvtest;
using support::clickCell;

namespace {

const QString ListCheck = QStringLiteral("Проверьте список каналов!");

// The image a serial read of this file's panel fills: the data byte of record k at address k.
UniversalImage imageOf(const QByteArray& file) {
    UniversalImage img;
    for (int a = 1; a <= 3950; ++a)
        img.setByte(a, quint8(file[6 * a + 3]));
    return img;
}

// Every letter of code page 1251: the Cyrillic ones from 0xC0 first, then those of 0x80 to
// 0xBF, then the Latin ones.
QString cp1251Letters() {
    QString out;
    for (int from : {0xC0, 0x80, 0x20})
        for (int b = from; b < (from == 0x20 ? 0x80 : from + 0x40); ++b) {
            const QString c = fromCp1251(QByteArray(1, char(b)));
            if (c.size() == 1 && c[0].isLetter())
                out += c;
        }
    return out;
}

// The panel block and status texts every file of the table shares (its zones all on), and
// the device number and test period in all fifteen records.
void panelPart(Image& m, quint16 account, quint16 testUnits) {
    for (int n = 1; n <= 15; ++n) {
        m.word(Image::at(n, 2), account);
        m.word(Image::at(n, 6), testUnits);
    }
    m.statusTexts();
    m.set(3876, 5);
    m.set(3877, 20);
    m.set(3878, 0xA5);
    m.word(3879, testUnits);
    m.set(3881, 0x99);
    const quint8 modes[] = {5, 7, 1, 3};
    for (int z = 1; z <= 4; ++z)
        m.set(3880 + 2 * z, modes[z - 1]);
    m.zoneConstants();
    // Codes of rows 1 to 9 and 11; row 10 (the sounder) without codes.
    for (int r = 1; r <= 11; ++r)
        if (r != 10) {
            m.set(3901 + r, quint8(0x60 + r));
            m.set(3912 + r, quint8(0x90 + r));
        }
    m.set(3930, 0x81); // relay 2: "ИЛИ" over Z1, 10 s delay
    m.word(3932, 10);
    m.set(3950, 1);
}

// Voice mode as a panel holds it: three voice numbers, the remote GPRS channel (the one
// record with a factory number, 0x000A0B0C), the control record, message texts and no
// blocking numbers. Written out as the program writes it, so its save is itself.
Image voiceImage() {
    Image m;
    panelPart(m, 0x0C0D, 720);
    const char* const phones[] = {"0931112233", "0931112244", "0931112255"};
    for (int n = 1; n <= 3; ++n) {
        m.set(Image::at(n, 0), quint8(0x40 + n));
        m.set(Image::at(n, 4), 1); // voice messages only
        m.set(Image::at(n, 5), 4);
        m.text(Image::at(n, 10), phones[n - 1]);
        m.set(Image::at(n, 116), 1); // to everyone
    }
    m.set(Image::at(4, 0), 0x60);
    m.text(Image::at(4, 32), QByteArray::fromHex("0A141E28")); // 10.20.30.40
    m.dword(Image::at(4, 44), 0x000A0B0C);
    m.word(Image::at(4, 48), 8990);
    m.word(Image::at(4, 50), 9999);
    m.text(Image::at(4, 52), "voice.apn");
    m.text(Image::at(15, 10), "0997654321");
    m.set(Image::at(15, 31), 1);
    m.slot(1756, QStringLiteral("Пожар в зоне 1"));
    m.slot(1816, QStringLiteral("Пожар в зоне 2"));
    m.slot(3216, QStringLiteral("Восст. зоны 1"));
    m.slot(2056, QStringLiteral("Нет сети"));
    m.slot(3576, QStringLiteral("Ёмкость низкая"));
    return m;
}

// A panel without channels (autonomous): no channel record, test period 0.
Image autonomousImage() {
    Image m;
    panelPart(m, 0x0A0A, 0);
    m.slot(1756, QStringLiteral("Тревога"));
    return m;
}

// A panel whose sounder is switched off (only a panel or a hand-made file holds one).
Image sounderOffImage() {
    Image m;
    panelPart(m, 0x5050, 17280);
    m.set(Image::at(1, 0), 0x31);
    m.set(3949, 1);
    m.set(3911, 0x7D);
    m.set(3922, 0x8D);
    return m;
}

// The remote channel over Ethernet ticked, with its local address, gateway and configurator.
void setRemoteEther(UvForm* f, const char* local, const char* gateway, const char* configurator) {
    f->ConfEtherCheck->setChecked(true);
    f->ConfEtherIPEdit->setText(QString::fromLatin1(local));
    f->ConfEtherSlEdit->setText(QString::fromLatin1(gateway));
    f->RemConfIPEdit->setText(QString::fromLatin1(configurator));
}

} // namespace

class TestUvReload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void voiceModeSavesAsThePanelHoldsIt();
    void reloadsKeepEveryByte_data();
    void reloadsKeepEveryByte();
    void ethernetProtocolFromTheFirstRecord_data();
    void ethernetProtocolFromTheFirstRecord();
    void textsOfTheFileAfterVoiceMode();
    void factoryNumberFromTheFirstRecordWithOne_data();
    void factoryNumberFromTheFirstRecordWithOne();
    void sounderCodesAsLoaded();
    void textEndsAtAUnitWithoutCharacter();

private:
    struct Outcome {
        QByteArray file;   // the saved file, empty when nothing was saved
        QStringList boxes; // the texts of the boxes the save showed
    };
    // The file (true) or the image of a serial read (false) put on the rig's form.
    void put(UvRig& r, const QByteArray& file, bool read);
    Outcome save(UvRig& r);

    QTemporaryDir m_dir;
    int m_saves = 0;
    QMap<QString, QByteArray> m_files; // the table, by name
    QList<QPair<QString, QByteArray>> m_priors;
};

void TestUvReload::put(UvRig& r, const QByteArray& file, bool read) {
    if (read) {
        r->imageRead(imageOf(file));
        return;
    }
    const QString path = m_dir.filePath(QStringLiteral("in.t04"));
    QVERIFY(writeFile(path, file));
    r.prompter.clear();
    r.load(path);
    QVERIFY(r.prompter.boxes.isEmpty());
}

TestUvReload::Outcome TestUvReload::save(UvRig& r) {
    r.prompter.clear();
    const QString path = m_dir.filePath(QStringLiteral("out%1.t04").arg(++m_saves));
    Outcome o;
    o.file = r.save(path);
    o.boxes = r.prompter.texts();
    return o;
}

// The files of the table: the program's own saves of forms set up through the widgets, and
// the panel images voice mode and autonomous mode come from.
void TestUvReload::initTestCase() {
    QVERIFY(m_dir.isValid());
    auto saved = [this](const QString& name, const std::function<void(UvForm*, UvRig&)>& set) {
        UvRig r;
        r.open();
        set(r.form.get(), r);
        const Outcome o = save(r);
        QVERIFY2(o.boxes.isEmpty(), qPrintable(name + QStringLiteral(": ") + o.boxes.value(0)));
        QCOMPARE(o.file.size(), 23706);
        m_files.insert(name, o.file);
    };

    saved(QStringLiteral("GSM, two SIM cards"), [](UvForm* f, UvRig& r) {
        f->EditAccount->setText(QStringLiteral("0A1F"));
        f->EditMac->setText(QStringLiteral("1000001"));
        r.chooseChannels({0x13, 0x11, 0x12});
        f->PGSM1->setText(QStringLiteral("0501112233"));
        f->PGSM2->setText(QStringLiteral("0501112244"));
        f->PGSM3->setText(QStringLiteral("0661112233"));
        f->PGSMT->setText(QStringLiteral("112"));
        f->EditTestGSM->setValue(300);
        f->CountCallGSM->setValue(5);
        f->GroupProtGSM->setItemIndex(0);
        f->PhCntrlEdit->setText(QStringLiteral("0991234567"));
        f->chkGL->setChecked(true);
        f->PhBlkEdit->setText(QStringLiteral("0501111111"));
        f->PhUnBlkEdit->setText(QStringLiteral("0502222222"));
        f->EditTestTL->setValue(3600);
        clickCell(f->ZoneGrid, 3, 3);
        clickCell(f->ZoneGrid, 2, 1);
        f->VerGroup->setItemIndex(1);
        clickCell(f->SysGrid, 1, 6);
        clickCell(f->SysGrid, 2, 6);
        clickCell(f->GrnOnGrid, 1, 3);
        clickCell(f->GrnOnGrid, 2, 3);
    });
    saved(QStringLiteral("GPRS over TCP, no remote channel"), [](UvForm* f, UvRig& r) {
        f->EditAccount->setText(QStringLiteral("B00B"));
        f->EditMac->setText(QStringLiteral("42"));
        r.chooseChannels({0x21, 0x22, 0x23, 0x24});
        f->EditApn1->setText(QStringLiteral("vpn.apn"));
        f->EditIP1->setText(QStringLiteral("10.0.0.1"));
        f->EditIP2->setText(QStringLiteral("10.0.0.2"));
        f->EditAPN_PBL1->setText(QStringLiteral("pbl.apn"));
        f->EditIP->setText(QStringLiteral("172.16.0.9"));
        f->EditApn2->setText(QStringLiteral("vpn2.apn"));
        f->EditIP3->setText(QStringLiteral("10.0.1.1"));
        f->PblPortEdit->setText(QStringLiteral("7777"));
        f->CountCallGPRS->setValue(3);
        f->ProtVPN->setItemIndex(1);
        f->CId_A->setChecked(true);
        f->ConfGPRSCheck->setChecked(false);
    });
    saved(QStringLiteral("Ethernet over UDP, DHCP, remote Ethernet"), [](UvForm* f, UvRig& r) {
        f->EditAccount->setText(QStringLiteral("E7E7"));
        f->EditMac->setText(QStringLiteral("3000000000"));
        r.chooseChannels({0x31, 0x32});
        f->EditIP1_PCN->setText(QStringLiteral("10.1.1.1"));
        f->EditPort1_PCN->setText(QStringLiteral("5001"));
        f->EditIP2_PCN->setText(QStringLiteral("10.1.1.2"));
        f->EditPort2_PCN->setText(QStringLiteral("5002"));
        f->DHCP_OnOff->setItemIndex(1);
        f->DHCP_IP->setText(QStringLiteral("192.168.1.50"));
        f->Shl_IP->setText(QStringLiteral("192.168.1.1"));
        f->EditPort_Loc->setText(QStringLiteral("5555"));
        f->CountCallEt->setValue(4);
        f->EtherProt->setItemIndex(0);
        f->ConfGPRSCheck->setChecked(false);
        setRemoteEther(f, "192.168.1.51", "192.168.1.1", "192.168.1.200");
        f->ConfPortEdit->setText(QStringLiteral("9000"));
        f->EditTestTL->setValue(600);
    });
    // Twelve channels and both remote ones: the Ethernet channels are records 11 and 12.
    saved(QStringLiteral("every channel, Ethernet over TCP"), [](UvForm* f, UvRig& r) {
        f->EditAccount->setText(QStringLiteral("7777"));
        f->EditMac->setText(QStringLiteral("123456"));
        r.chooseChannels({0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x31, 0x32});
        f->PGSM1->setText(QStringLiteral("0500000001"));
        f->PGSM2->setText(QStringLiteral("0500000002"));
        f->PGSM3->setText(QStringLiteral("0500000003"));
        f->PGSM4->setText(QStringLiteral("0500000004"));
        f->EditApn1->setText(QStringLiteral("a1"));
        f->EditIP1->setText(QStringLiteral("1.0.0.1"));
        f->EditIP2->setText(QStringLiteral("1.0.0.2"));
        f->EditAPN_PBL1->setText(QStringLiteral("p1"));
        f->EditIP->setText(QStringLiteral("1.0.0.3"));
        f->EditApn2->setText(QStringLiteral("a2"));
        f->EditIP3->setText(QStringLiteral("2.0.0.1"));
        f->EditIP4->setText(QStringLiteral("2.0.0.2"));
        f->EditAPN_PBL2->setText(QStringLiteral("p2"));
        f->EditIP1_PCN->setText(QStringLiteral("3.0.0.1"));
        f->EditIP2_PCN->setText(QStringLiteral("3.0.0.2"));
        f->DHCP_IP->setText(QStringLiteral("3.0.0.10"));
        f->Shl_IP->setText(QStringLiteral("3.0.0.254"));
        f->EtherProt->setItemIndex(1);
        setRemoteEther(f, "3.0.0.11", "3.0.0.254", "3.0.0.100");
    });
    saved(QStringLiteral("remote channels without an Ethernet channel"), [](UvForm* f, UvRig& r) {
        f->EditAccount->setText(QStringLiteral("0D0D"));
        f->EditMac->setText(QStringLiteral("99"));
        r.chooseChannels({0x11});
        f->PGSM1->setText(QStringLiteral("0501234567"));
        f->EditPort_Loc->setText(QStringLiteral("4444"));
        f->ConfPortEdit->setText(QStringLiteral("8991"));
        f->ConfAPNEdit->setText(QStringLiteral("remote.apn"));
        f->ConfIPEdit->setText(QStringLiteral("10.9.9.50"));
        setRemoteEther(f, "10.9.9.2", "10.9.9.1", "10.9.9.100");
    });
    saved(QStringLiteral("texts with every letter"), [](UvForm* f, UvRig& r) {
        f->EditAccount->setText(QStringLiteral("1ABC"));
        f->EditMac->setText(QStringLiteral("7"));
        r.chooseChannels({0x11});
        f->PGSM1->setText(QStringLiteral("0501234567"));
        const QString letters = cp1251Letters();
        for (int i = 0; i * 29 < letters.size(); ++i) {
            StringGrid* g = i < 10 ? f->AlarmMesGrid : f->SysMesGrid;
            g->setCells(1, i < 10 ? i + 1 : i - 9, letters.mid(i * 29, 29));
        }
    });

    m_files.insert(QStringLiteral("voice"), voiceImage().file());
    m_files.insert(QStringLiteral("autonomous"), autonomousImage().file());

    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        m_priors.append({it.key(), it.value()});
    m_priors.append({QStringLiteral("sounder off"), sounderOffImage().file()});
    // Images of any bytes, some with every record of a kind the form shows.
    QRandomGenerator gen(2024);
    for (int round = 0; round < 3; ++round) {
        Image m;
        for (int a = 1; a <= 3950; ++a)
            m.set(a, quint8(gen.bounded(256)));
        if (round > 0)
            for (int n = 1; n <= 15; ++n)
                m.set(Image::at(n, 0), quint8(0x10 * (1 + gen.bounded(7)) + gen.bounded(8)));
        m_priors.append({QStringLiteral("any bytes %1").arg(round), m.file()});
    }
}

// The voice-mode image of the table is what the program itself writes of it: put on a fresh
// form it saves as itself, the remote channel with the factory number 0x000A0B0C that it
// alone carries.
void TestUvReload::voiceModeSavesAsThePanelHoldsIt() {
    const QByteArray voice = m_files.value(QStringLiteral("voice"));
    UvRig r;
    r.open();
    put(r, voice, false);
    QVERIFY(r->VoiceBox->isChecked());
    QCOMPARE(r->EditMac->text(), QStringLiteral("658188"));
    const Outcome o = save(r);
    QVERIFY2(o.boxes.isEmpty(), qPrintable(o.boxes.value(0)));
    QVERIFY2(o.file == voice, qPrintable(firstDifference(o.file, voice)));
    QByteArray number;
    for (int i = 0; i < 4; ++i)
        number += o.file[6 * Image::at(4, 44 + i) + 3];
    QCOMPARE(number, QByteArray::fromHex("0C0B0A00"));
}

void TestUvReload::reloadsKeepEveryByte_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("read");
    const QStringList names{QStringLiteral("GSM, two SIM cards"),
                            QStringLiteral("GPRS over TCP, no remote channel"),
                            QStringLiteral("Ethernet over UDP, DHCP, remote Ethernet"),
                            QStringLiteral("every channel, Ethernet over TCP"),
                            QStringLiteral("remote channels without an Ethernet channel"),
                            QStringLiteral("texts with every letter"),
                            QStringLiteral("voice"),
                            QStringLiteral("autonomous")};
    for (const QString& n : names)
        for (bool read : {false, true})
            QTest::newRow(
                qPrintable(n + (read ? QStringLiteral(", read") : QStringLiteral(", load"))))
                << n << read;
}

// Put on a fresh form and then on a form after each other image, a file saves as itself; a
// panel without channels is refused the same way each time.
void TestUvReload::reloadsKeepEveryByte() {
    QFETCH(QString, name);
    QFETCH(bool, read);
    QVERIFY(m_files.contains(name));
    const QByteArray file = m_files.value(name);
    Outcome want;
    if (name == QStringLiteral("autonomous"))
        want.boxes << ListCheck;
    else
        want.file = file;
    UvRig r;
    r.open();
    auto check = [&](const QString& before) {
        const Outcome got = save(r);
        QVERIFY2(got.boxes == want.boxes,
                 qPrintable(before + QStringLiteral(": ") + got.boxes.join(QLatin1Char('|'))));
        QVERIFY2(got.file == want.file,
                 qPrintable(before + QStringLiteral(": ") + firstDifference(got.file, want.file)));
    };
    put(r, file, read);
    check(QStringLiteral("fresh form"));
    for (const auto& [before, prior] : m_priors) {
        put(r, prior, read);
        put(r, file, read);
        check(QStringLiteral("after ") + before);
    }
}

void TestUvReload::ethernetProtocolFromTheFirstRecord_data() {
    QTest::addColumn<int>("first");  // byte 30 of the first Ethernet record
    QTest::addColumn<int>("second"); // byte 30 of the second, -1 none
    QTest::addColumn<int>("shown");  // the index of EtherProt afterwards
    QTest::newRow("TCP") << 1 << -1 << 1;
    QTest::newRow("TCP, then UDP") << 1 << 0 << 1;
    QTest::newRow("UDP, then TCP") << 0 << 1 << 0;
    QTest::newRow("beyond the last item") << 7 << -1 << 1;
}

// The Ethernet protocol comes from byte 30 of the first Ethernet record, whatever the form
// showed; the records of the table's TCP file are 01 there and save so.
void TestUvReload::ethernetProtocolFromTheFirstRecord() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, shown);
    UvRig r;
    r.open();
    for (int before : {0, 1}) {
        r->EtherProt->setItemIndex(before);
        Image m;
        m.set(Image::at(1, 0), 0x11);
        m.set(Image::at(2, 0), 0x31);
        m.set(Image::at(2, 30), quint8(first));
        if (second >= 0) {
            m.set(Image::at(3, 0), 0x32);
            m.set(Image::at(3, 30), quint8(second));
        }
        put(r, m.file(), before == 1);
        QCOMPARE(r->EtherProt->itemIndex(), shown);
    }
    const QByteArray tcp = m_files.value(QStringLiteral("every channel, Ethernet over TCP"));
    put(r, m_files.value(QStringLiteral("Ethernet over UDP, DHCP, remote Ethernet")), false);
    QCOMPARE(r->EtherProt->itemIndex(), 0);
    put(r, tcp, false);
    QCOMPARE(r->EtherProt->itemIndex(), 1);
    const Outcome o = save(r);
    for (int n : {11, 12}) {
        QCOMPARE(quint8(o.file[6 * Image::at(n, 0) + 3]), quint8(0x30 + n - 10));
        QCOMPARE(quint8(o.file[6 * Image::at(n, 30) + 3]), quint8(1));
    }
}

// A file outside voice mode loaded after one in voice mode shows and writes its own texts.
void TestUvReload::textsOfTheFileAfterVoiceMode() {
    UvRig r;
    r.open();
    put(r, m_files.value(QStringLiteral("voice")), false);
    QCOMPARE(r->AlarmMesGrid->cells(1, 1), QStringLiteral("Пожар в зоне 1"));
    QCOMPARE(r->AlarmMesGrid->cells(1, 4), QString());
    Image m;
    m.set(Image::at(1, 0), 0x31);
    m.slot(1756, QStringLiteral("Ёж"));
    m.slot(1876, QStringLiteral("Вскрытие ППК"));
    for (int z = 1; z <= 4; ++z)
        m.set(3880 + 2 * z, 1);
    put(r, m.file(), false);
    QVERIFY(!r->VoiceBox->isChecked());
    QCOMPARE(r->AlarmMesGrid->cells(1, 1), QStringLiteral("Ёж"));
    QCOMPARE(r->AlarmMesGrid->cells(1, 2), QString());
    QCOMPARE(r->AlarmMesGrid->cells(1, 3), QStringLiteral("Вскрытие ППК"));
    QCOMPARE(r->SysMesGrid->cells(1, 1), QString());
    // Written back: "Ёж" is A8 00 36 04, the slot of alarm 2 and system text 1 stay 0.
    r->EditAccount->setText(QStringLiteral("0001"));
    r->EditMac->setText(QStringLiteral("1"));
    r->DHCP_IP->setText(QStringLiteral("10.0.0.2"));
    r->Shl_IP->setText(QStringLiteral("10.0.0.1"));
    r->EditIP1_PCN->setText(QStringLiteral("10.0.0.3"));
    const Outcome o = save(r);
    QVERIFY2(o.boxes.isEmpty(), qPrintable(o.boxes.value(0)));
    QByteArray head;
    for (int a = 1756; a < 1756 + 6; ++a)
        head += o.file[6 * a + 3];
    QCOMPARE(head, QByteArray::fromHex("A800 3604 0000"));
    for (int a : {1816, 1816 + 59, 2056, 2056 + 59})
        QCOMPARE(quint8(o.file[6 * a + 3]), quint8(0));
}

void TestUvReload::factoryNumberFromTheFirstRecordWithOne_data() {
    QTest::addColumn<QList<int>>("kinds"); // records 1, 2, ...: the kind; record n carries n * 1000
    QTest::addColumn<QString>("shown");    // EditMac afterwards; it held "555" before
    QTest::newRow("voice first, remote GPRS") << QList<int>{0x41, 0x42, 0x60} << "3000";
    QTest::newRow("voice only") << QList<int>{0x41, 0x43} << "555";
    QTest::newRow("a record not shown, then GSM") << QList<int>{0x91, 0x00, 0x11} << "3000";
    QTest::newRow("GSM first") << QList<int>{0x11, 0x21} << "1000";
    QTest::newRow("GSM, then Ethernet (its own number)") << QList<int>{0x11, 0x31} << "2000";
}

// The factory number is the first that a record of a kind with one carries; voice records
// carry none, and without any record that does the field keeps its text.
void TestUvReload::factoryNumberFromTheFirstRecordWithOne() {
    QFETCH(QList<int>, kinds);
    QFETCH(QString, shown);
    UvRig r;
    r.open();
    r->EditMac->setText(QStringLiteral("555"));
    Image m;
    for (int n = 1; n <= kinds.size(); ++n) {
        m.set(Image::at(n, 0), quint8(kinds[n - 1]));
        m.text(Image::at(n, 10), "0501234567");
        m.text(Image::at(n, 52), "apn");
        m.dword(Image::at(n, 32), 0x0100000A); // 10.0.0.1
        if ((kinds[n - 1] & 0xF0) != 0x40)
            m.dword(Image::at(n, 44), quint32(n * 1000));
    }
    for (int z = 1; z <= 4; ++z)
        m.set(3880 + 2 * z, 1);
    m.word(Image::at(1, 2), 0x1234);
    put(r, m.file(), false);
    QCOMPARE(r->EditMac->text(), shown);
    if (kinds.first() != 0x41 || !kinds.contains(0x60))
        return;
    // The remote channel saves the number again: 3000 is B8 0B 00 00.
    const Outcome o = save(r);
    QVERIFY2(o.boxes.isEmpty(), qPrintable(o.boxes.value(0)));
    QByteArray number;
    for (int i = 0; i < 4; ++i)
        number += o.file[6 * Image::at(3, 44 + i) + 3];
    QCOMPARE(quint8(o.file[6 * Image::at(3, 0) + 3]), quint8(0x60));
    QCOMPARE(number, QByteArray::fromHex("B80B0000"));
}

// The sounder row's codes are the image's, also when the sounder choice changes on the way.
void TestUvReload::sounderCodesAsLoaded() {
    UvRig r;
    r.open();
    put(r, sounderOffImage().file(), false);
    QCOMPARE(r->BellGroup->itemIndex(), 1);
    QCOMPARE(r->SysGrid->cells(1, 10), QStringLiteral("7D"));
    Image m;
    m.set(Image::at(1, 0), 0x31);
    m.set(3904, 0x7E);
    put(r, m.file(), true);
    QCOMPARE(r->BellGroup->itemIndex(), 0);
    QCOMPARE(r->SysGrid->cells(1, 10), QString());
    QCOMPARE(r->SysGrid->cells(2, 10), QString());
    QCOMPARE(r->SysGrid->cells(1, 3), QStringLiteral("7E"));
}

// A text unit that stands for no character ends the text: the form shows what comes before
// it, and writing and reading that again gives the same text.
void TestUvReload::textEndsAtAUnitWithoutCharacter() {
    UvRig r;
    r.open();
    Image m;
    m.word(Image::at(1, 2), 0x0001);
    m.set(Image::at(1, 0), 0x11);
    m.text(Image::at(1, 10), "0501234567");
    m.set(Image::at(1, 44), 1);
    for (int z = 1; z <= 4; ++z)
        m.set(3880 + 2 * z, 1);
    m.text(1756, QByteArray::fromHex("3100 0001 3200"));
    m.text(2056, QByteArray::fromHex("4100 4200 5004 4300"));
    put(r, m.file(), false);
    QCOMPARE(r->AlarmMesGrid->cells(1, 1), QStringLiteral("1"));
    QCOMPARE(r->SysMesGrid->cells(1, 1), QStringLiteral("AB"));
    const Outcome o = save(r);
    QVERIFY2(o.boxes.isEmpty(), qPrintable(o.boxes.value(0)));
    auto units = [&o](int slot) {
        QByteArray b;
        for (int a = slot; a < slot + 8; ++a)
            b += o.file[6 * a + 3];
        return b;
    };
    QCOMPARE(units(1756), QByteArray::fromHex("3100 0000 0000 0000"));
    QCOMPARE(units(2056), QByteArray::fromHex("4100 4200 0000 0000"));
    put(r, o.file, true);
    QCOMPARE(r->AlarmMesGrid->cells(1, 1), QStringLiteral("1"));
    QCOMPARE(r->SysMesGrid->cells(1, 1), QStringLiteral("AB"));
}

QTEST_MAIN(TestUvReload)
#include "test_uv_reload.moc"
