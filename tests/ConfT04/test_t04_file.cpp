// ConfT04's write list and configuration file: golden files worked out from the record and
// block layouts, the load with its signatures and failures, the ways out of a save.
#include "ipv4.h"
#include "t04rig.h"
#include <QDir>
#include <QFileInfo>

using namespace t04;

// Drives the real form through a Rig per window: controls are filled, the list or file is produced
// through the menu commands, and the bytes are compared with arrays laid out by hand from
// emptyRecords, put, fileOf and frame. Round-trip tests save from one form, load into a fresh or
// differently filled one and save again, so a field lost in either direction shows as a byte
// difference. CountingTransfer stands in for the link, so a write ends at a counter. The tests
// share one temporary folder but each builds its own form, so none depends on the order they run
// in.
class TestT04File : public QObject {
    Q_OBJECT
private slots:
    void panelFile();
    void communicatorFile();
    void gasAlarmBlocks();
    void saveLoadSave_data();
    void saveLoadSave();
    void signatures_data();
    void signatures();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void loadDecodesRunsByPosition();
    void waysOutOfASave_data();
    void waysOutOfASave();
    void writeChecks_data();
    void writeChecks();
    void builderFieldRules();
    void remoteRecords();
    void panelBlockBothWays_data();
    void panelBlockBothWays();
    void slotsBeyondFifteenStop();
    void attachedSystemFollowsTheModule();
    void loadOverAnotherForm_data();
    void loadOverAnotherForm();

private:
    QTemporaryDir m_dir;
};

namespace {

// The communicator with the ЛН-485 module and the "Таврис" system, one SIM2 GSM channel with
// a test number and Contact ID.
void fillCommunicatorForm(Rig& r) {
    // The device is chosen before the module and the module before the attached system. No factory
    // reset is called, so the attempts, the test period and the zone codes that communicatorFile
    // expects come from the form's starting state.
    r.choose(r.radio("Device"), 0);
    r.choose(r.radio("ModRadioGroup"), 2);
    r.choose(r.radio("DevRadioGroup"), 0);
    r.type("EditAccount", QStringLiteral("0001"));
    r.type("PGSM3", QStringLiteral("123456789"));
    r.type("PGSMT", QStringLiteral("112"));
    // Stored as a 16-bit number, low byte first: 1200 is 0x04B0, so bytes 8 and 9 of the record
    // become B0 04.
    r.spin("EditTestGSM")->setValue(1200);
    r.click(r.box("CId_A"));
    r.makeList({0x13});
}

// Gives the 1755 record bytes of a form without channels: all zero except the device number, which
// every one of the fifteen slots carries at its bytes 2 and 3, low byte first. For 0x12AB record 2
// starts at 117, so bytes 119 and 120 are AB 12. Tests put their used channels over this base.
QByteArray emptyRecords(quint16 account) {
    QByteArray recs(1755, '\0');
    for (int n = 0; n < 15; ++n) {
        recs[n * 117 + 2] = static_cast<char>(account & 0xFF);
        recs[n * 117 + 3] = static_cast<char>(account >> 8);
    }
    return recs;
}

} // namespace

// Checks a whole panel file byte for byte, then checks that a write builds the same list. The
// expected frames come from the rig's own frame helper, so the literal first and last frames below
// pin the CRC and byte order independently of the rest.
void TestT04File::panelFile() {
    Rig r;
    fillPanelForm(r);
    QCOMPARE(r.listCodes(), QList<int>({0x11, 0x21, 0x31}));
    const QByteArray file = r.save(m_dir, QStringLiteral("panel.vse"));
    QCOMPARE(r.prompter.boxes.size(), 0);
    // The signature takes 6 bytes and each of the 1795 data bytes takes a 6-byte frame: 6 + 1795 *
    // 6 = 10776.
    QCOMPARE(file.size(), 10776);
    QCOMPARE(file.left(6), support::hex("4E 65 77 4C 54 4B"));
    // Command 3B, address 0x1000 low byte first, data 11 (the kind of the first channel), then the
    // CRC with its high byte first. The closing frame has the same shape, with command 3A and
    // address 0x27, panel byte 39.
    QCOMPARE(file.mid(6, 6), support::hex("3B 00 10 11 33 95"));
    QCOMPARE(file.right(6), support::hex("3A 27 00 FF 59 E4"));

    QByteArray recs = emptyRecords(0x12AB);
    // Record 1, GSM SIM1 first number: kind, attempts 3, test period 86400 / 5 = 17280.
    put(recs, 0, support::hex("11 00 AB 12 00 03 80 43 00 00"));
    put(recs, 10, "0501234567");
    // Record 2, GPRS SIM1 VPN 1: the address, port 9999, the access point.
    put(recs, 117, support::hex("21 00 AB 12 00 03 80 43"));
    put(recs, 117 + 32, support::hex("C0 A8 01 F9"));
    put(recs, 117 + 48, support::hex("0F 27"));
    put(recs, 117 + 52, "internet");
    // Record 3, Ethernet 1: addresses, factory number 123456, ports 5000 and 6000.
    put(recs, 234, support::hex("31 00 AB 12 00 03 80 43"));
    // Three addresses fill bytes 32 to 43. The factory number 123456 is 0x0001E240, stored at 44
    // as 40 E2 01 00. The ports follow at 48 and 50: 5000 is 0x1388 and 6000 is 0x1770.
    put(recs, 234 + 32,
        support::hex("0A 00 00 01 0A 00 00 02 0A 00 00 FE 40 E2 01 00 88 13 70 17"));
    // Byte 2 is the sounder mode, bytes 3 to 14 hold the zone codes column by column, bytes 35 to
    // 38 the zone modes and byte 39 the flags.
    const QByteArray panel = support::hex("A5 0A 05 11 12 13 14 21 22 23 24 31 32 33 34"
                                          "71 72 73 78 79 76 77 75 74 7A"
                                          "81 82 83 88 89 86 87 85 84 8A 44 44 44 44 FF");
    QCOMPARE(panel.size(), 40);
    QCOMPARE(file, fileOf(recs, panel));

    // "Записать" builds the same list and hands it to the link.
    r.write();
    QCOMPARE(r.transfer.writes, 1);
    QCOMPARE(r.transfer.itemWr, 1);
    QCOMPARE(r.transfer.records, 1795);
    QCOMPARE(r.form->writeList().toByteArray(), file.mid(6));
}

// The communicator's counterpart of panelFile. It uses the same record layout but covers the parts
// the panel file leaves at zero: the SIM2 flag, the test number with its interval, and the
// protocol byte.
void TestT04File::communicatorFile() {
    Rig r;
    fillCommunicatorForm(r);
    // Ticking the Contact ID box moves the protocol group to item 3, which is the low nibble of
    // the protocol byte checked below.
    QCOMPARE(r.radio("GroupProtGSM")->itemIndex(), 3);
    const QByteArray file = r.save(m_dir, QStringLiteral("ltk.vse"));
    QCOMPARE(r.prompter.boxes.size(), 0);
    QCOMPARE(file.size(), 10776);
    QByteArray recs = emptyRecords(0x0001);
    // SIM2, flags: a test number; test interval 1200; protocol: module ЛН-485 "Таврис" (0xC),
    // Contact ID (3).
    put(recs, 0, support::hex("13 01 01 00 01 03 80 43 B0 04"));
    put(recs, 10, QByteArray("123456789") + '\0');
    put(recs, 20, "112");
    // Byte 116 is the last of the record. The module and system give the high nibble and the
    // protocol the low one: 0xC0 + 3 = 0xC3.
    recs[116] = static_cast<char>(0xC3);
    // The communicator's block: sounder mode 4, rows 4, 5, 9 and 10 empty, row 7 in 21/31,
    // row 11 "7D"/"8D"; no Ethernet item: bit 5 of byte 39 cleared.
    const QByteArray panel = support::hex("A5 0A 04 11 12 13 14 21 22 23 24 31 32 33 34"
                                          "71 72 00 00 00 76 70 75 74 7D"
                                          "81 82 00 00 00 86 80 85 84 8D 44 44 44 44 DF");
    QCOMPARE(file, fileOf(recs, panel));
}

void TestT04File::gasAlarmBlocks() {
    // САГ "Мирдан-С" with D1 and D3: the block is the address boxes; the records carry the
    // system in Flags and nibble F in Protocol.
    Rig r;
    fillCommunicatorForm(r);
    r.choose(r.radio("DevRadioGroup"), 3);
    r.click(r.box("D1"));
    r.click(r.box("D3"));
    QByteArray file = r.save(m_dir, QStringLiteral("mirdan.vse"));
    QCOMPARE(file.size(), 10776);
    // Captures the file by reference, so after each new save the same lambda reads the newest
    // bytes.
    auto dataAt = [&file](int k) { return dataOf(file, k); };
    QCOMPARE(dataAt(4), quint8(0x11));   // record 1 Flags: test number + 0x10
    QCOMPARE(dataAt(116), quint8(0xF3)); // Contact ID stays until the protocol is chosen again
    QByteArray block;
    for (int k = 0; k < 40; ++k)
        block += static_cast<char>(dataAt(1755 + k));
    // Each ticked box sets the byte at its own position: D1 gives byte 0, D3 byte 2, and byte 1
    // stays 00 because D2 is not ticked.
    QCOMPARE(block, support::hex("01 00 01") + QByteArray(37, '\0'));

    // САГ "Мирдан-СЦ": 01 and 39 zeros, whatever the boxes.
    r.choose(r.radio("DevRadioGroup"), 4);
    file = r.save(m_dir, QStringLiteral("mirdansc.vse"));
    block.clear();
    for (int k = 0; k < 40; ++k)
        block += static_cast<char>(dataAt(1755 + k));
    QCOMPARE(block, support::hex("01") + QByteArray(39, '\0'));
    // The test number still gives bit 0, and this system adds 0x20 where the previous one added
    // 0x10.
    QCOMPARE(dataAt(4), quint8(0x21));

    // The panel never gets a gas-alarm block, whatever the communicator's groups hold.
    r.choose(r.radio("Device"), 1);
    file = r.save(m_dir, QStringLiteral("panel.vse"));
    QCOMPARE(dataAt(4), quint8(0x01));
    // Byte 2 tells the two blocks apart: a normal panel block has sounder mode 5 there, while the
    // gas-alarm block saved just before had 00.
    QCOMPARE(dataAt(1755 + 2), quint8(0x05));
}

void TestT04File::saveLoadSave_data() {
    QTest::addColumn<int>("variant");
    QTest::newRow("panel") << 0;
    QTest::newRow("communicator") << 1;
    QTest::newRow("Мирдан-С") << 2;
    QTest::newRow("Мирдан-СЦ") << 3;
    QTest::newRow("Ethernet first, Мирдан-СЦ") << 4;
    QTest::newRow("panel, remote configuration") << 5;
}

// Saves a filled form, loads the file into a fresh window and saves again. The two files must be
// equal, so whatever the first form stored has to survive both decoding and encoding. The first
// window lives in its own scope and is gone before the second one starts.
void TestT04File::saveLoadSave() {
    QFETCH(int, variant);
    QByteArray first;
    QStringList formBefore;
    {
        Rig r;
        if (variant == 0 || variant == 5) {
            fillPanelForm(r);
        } else {
            fillCommunicatorForm(r);
            r.type("EditApn1", QStringLiteral("apn"));
            r.type("EditIP2", QStringLiteral("1.2.3.4")); // needs EditIP1 first: stays empty
            r.type("EditIP1", QStringLiteral("5.6.7.8"));
            r.type("EditIP2", QStringLiteral("1.2.3.4"));
            // The highest value a 32-bit factory number can hold. One more is refused, as
            // writeChecks shows.
            r.type("EditMAC", QStringLiteral("4294967295"));
            r.type("EditIP2_PCN", QStringLiteral("10.1.1.1"));
            r.type("EditPort2_PCN", QStringLiteral("65535"));
            r.type("DHCP_IP", QStringLiteral("10.1.1.2"));
            r.type("Shl_IP", QStringLiteral("10.1.1.3"));
            r.type("EditPort_Loc", QStringLiteral("1"));
            if (variant == 2) {
                r.choose(r.radio("DevRadioGroup"), 3);
                r.click(r.box("D15"));
            }
            if (variant >= 3)
                r.choose(r.radio("DevRadioGroup"), 4);
            // Variant 4 starts with the Ethernet channel, so the order of the list itself has to
            // come back and not merely the set of channels.
            r.makeList(variant == 4 ? QList<int>{0x32, 0x13, 0x22} : QList<int>{0x13, 0x22, 0x32});
        }
        // The remote GPRS record is accepted only when the first channel is GSM or GPRS. The panel
        // form's list starts with 0x11, so the save passes without a box.
        if (variant == 5) {
            r.form->findChild<QCheckBox*>(QStringLiteral("ConfGPRSCheck"))->setChecked(true);
            r.type("ConfAPNEdit", QStringLiteral("remote.apn"));
            r.type("ConfIPEdit", QStringLiteral("172.16.0.1"));
            r.type("ConfPortEdit", QStringLiteral("9990"));
        }
        first = r.save(m_dir, QStringLiteral("first.vse"));
        QCOMPARE(r.prompter.boxes.size(), 0);
        QCOMPARE(first.size(), 10776);
        formBefore = snapshot(*r.form);
    }
    Rig r;
    r.load(m_dir.filePath(QStringLiteral("first.vse")));
    QCOMPARE(r.prompter.boxes.size(), 0);
    // A load passes through frames as well, but it must leave no list behind that a later write
    // could take for its own.
    QVERIFY(r.form->writeList().isEmpty());
    const QByteArray second = r.save(m_dir, QStringLiteral("second.vse"));
    QCOMPARE(second.size(), first.size());
    QCOMPARE(firstDifference(first, second), QString());
    if (variant == 4)
        QCOMPARE(r.listCodes(), QList<int>({0x32, 0x13, 0x22}));
}

void TestT04File::signatures_data() {
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("asks");
    // Bytes are counted from 0. "New" and the "K" at byte 5 are enough for the program's own
    // signature; bytes 3 and 4 may hold anything, as the next row shows.
    QTest::newRow("own") << QByteArray("NewLTK") << false;
    QTest::newRow("own, bytes 3 and 4 free") << QByteArray("New\x01\xFFK") << false;
    QTest::newRow("older panel") << QByteArray("Tav04E") << false;
    QTest::newRow("older communicator") << QByteArray("LTKMxE") << false;
    QTest::newRow("byte 5 differs") << QByteArray("NewLTE") << true;
    // The literal is split because "4" is a hexadecimal digit: written directly after \xC8 it
    // would be read as part of that escape and not as the sixth byte.
    QTest::newRow("another program") << QByteArray("\xD2\xC0\xC2\xD0\xC8"
                                                   "4")
                                     << true;
}

// Loads the same frames under different signatures. A known one loads without a question. An
// unknown one asks first: No must leave the form as it was, and Yes must load it like any other
// file.
void TestT04File::signatures() {
    QFETCH(QByteArray, signature);
    QFETCH(bool, asks);
    QByteArray source;
    {
        Rig r;
        fillPanelForm(r);
        source = r.save(m_dir, QStringLiteral("sig.vse"));
    }
    // Only the first six bytes are exchanged. Each frame's CRC covers that frame's own four bytes,
    // so the body stays valid under any signature.
    const QString path = writeTemp(m_dir, QStringLiteral("signed.vse"), signature + source.mid(6));
    const QString question = QStringLiteral(
        "Формат файла не соответствует типу устройства! Загрузить файл конфигурации?");
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        // Without a question there is nothing to refuse, so these rows run only the Yes pass, and
        // its queued answer is never read.
        if (!asks && answer == MsgResult::No)
            continue;
        // Each answer gets a fresh window, so a Yes pass cannot benefit from what an earlier pass
        // loaded.
        Rig r;
        const QStringList before = snapshot(*r.form);
        r.prompter.answer(answer);
        r.load(path);
        if (asks) {
            QCOMPARE(r.prompter.boxes.size(), 1);
            QCOMPARE(r.prompter.boxes[0].text, question);
            QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Загрузка конфигурации"));
            QCOMPARE(r.prompter.boxes[0].flags, 0x40034u);
        } else {
            QCOMPARE(r.prompter.boxes.size(), 0);
        }
        if (answer == MsgResult::No) {
            QCOMPARE(snapshot(*r.form), before);
            continue;
        }
        // These values come from the file: a fresh window has no such channel list, and the number
        // typed as "12ab" returns in upper case because it is stored as the number 0x12AB.
        QCOMPARE(r.edit("EditAccount")->text(), QStringLiteral("12AB"));
        QCOMPARE(r.listCodes(), QList<int>({0x11, 0x21, 0x31}));
        QCOMPARE(r.radio("Device")->itemIndex(), 1);
    }
}

void TestT04File::badFilesChangeNothing_data() {
    QTest::addColumn<QByteArray>("bytes"); // the file, or "dir" for a folder
    QTest::addColumn<bool>("question");    // the signature question comes first (Yes)
    // The base file is a communicator's, while the test loads into a panel form with another
    // device number and other channels. If any part of it were applied before the failure, the
    // snapshot would differ.
    QByteArray complete;
    {
        Rig r;
        fillCommunicatorForm(r);
        complete = r.save(m_dir, QStringLiteral("complete.vse"));
    }
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("shorter than 6") << QByteArray("NewLT") << false;
    QTest::newRow("signature only") << QByteArray("NewLTK") << false;
    QTest::newRow("odd length") << complete.left(complete.size() - 1) << false;
    // Thirteen bytes: an unknown signature and seven more, which is not a whole number of 6-byte
    // frames. The length error therefore comes after the user has said Yes.
    QTest::newRow("odd length, foreign signature") << QByteArray("xxxxxx1234567") << true;
    // Drops the last frame, leaving 1794. The records are complete, but the panel run has 39 of
    // its 40 bytes, and that is enough to reject the whole file.
    QTest::newRow("ends after panel byte 38") << complete.left(complete.size() - 6) << false;
    QTest::newRow("records cut short") << complete.left(6 + 1000 * 6) << false;
    // Both frames are well formed and the first one starts a panel run, but the run would need 38
    // more entries than the file has. A decoder that did not check the length would read past the
    // end.
    QTest::newRow("panel run at the very end")
        << QByteArray("NewLTK") + frame(0x3A, 0, 1) + frame(0x3A, 1, 2) << false;
    QTest::newRow("a folder") << QByteArray("dir") << false;
}

// Loads each damaged file into a filled form and expects one failure box and no change at all. A
// load must therefore be complete before any of it reaches the form or its image.
void TestT04File::badFilesChangeNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, question);
    // The word "dir" is a marker and not file content: that row passes the temporary folder itself
    // as the path, so that opening or reading it fails.
    const QString path =
        bytes == "dir" ? m_dir.path() : writeTemp(m_dir, QStringLiteral("bad.vse"), bytes);
    Rig r;
    fillPanelForm(r);
    const QStringList before = snapshot(*r.form);
    // The image is kept as well as the snapshot, because the snapshot sees only the controls and
    // would miss a change in the stored records.
    const T04Image image = r.form->image();
    if (question)
        r.prompter.answer(MsgResult::Yes);
    r.load(path);
    // A foreign signature adds its question in front, so the failure box is the second one there.
    // Taking the last box covers both cases.
    QCOMPARE(r.prompter.boxes.size(), question ? 2 : 1);
    const auto& box = r.prompter.boxes.last();
    QCOMPARE(box.text, QStringLiteral("Возникла фатальная ошибка. Часть данных не загружена."));
    QCOMPARE(box.caption, QStringLiteral("Загрузка конфигурации"));
    QCOMPARE(box.flags, 0x40010u);
    QCOMPARE(snapshot(*r.form), before);
    QVERIFY(r.form->image() == image);
}

void TestT04File::loadDecodesRunsByPosition() {
    // A file of another program after Yes: frames whose addresses are not 0 or 0x1000 are
    // passed over; a run takes the entries after it by position, whatever their addresses;
    // the last entry is never decoded on its own.
    QByteArray recs(1755, '\0');
    // Kind 31, device number 0x1234, 5 attempts and a test period of 6. The period counts units of
    // 5 seconds, so the form must show 6 * 5 = 30.
    put(recs, 0, support::hex("31 00 34 12 00 05 06 00"));
    put(recs, 32, support::hex("01 02 03 04 05 06 07 08 09 0A 0B 0C 78 56 34 12 50 00 60 00"));
    QByteArray body;
    // An entry ahead of the records shifts all that follows by one. A decoder that counted from
    // the start of the file instead of from the entry at 0x1000 would read every field one byte
    // off.
    body += frame(0x3B, 0x0777, 0x55); // junk
    body += frame(0x3B, 0x1000, 0x31);
    for (int i = 1; i < 1755; ++i)
        body += frame(0x3B, 0x0001, static_cast<quint8>(recs[i])); // addresses not examined
    // 39 bytes only: the fortieth comes from the entry added after the loop. Byte 2 is the panel's
    // sounder mode 5, and byte 3, the value 01, is the first zone's first code.
    QByteArray panel = support::hex("00 05 05 01 02 03 04");
    panel += QByteArray(32, '\0');
    for (int k = 0; k < 39; ++k)
        body +=
            frame(0x3A, static_cast<quint16>(k == 0 ? 0 : 0x4444), static_cast<quint8>(panel[k]));
    // Taken by position as byte 39 of the panel run, so the run ends exactly with the file,
    // although its address is that of a record start.
    body += frame(0x3A, 0x1000, 0x00); // the last entry: never a run of its own
    const QString path = writeTemp(m_dir, QStringLiteral("other.vse"), QByteArray("ABCDEF") + body);
    Rig r;
    r.prompter.answer(MsgResult::Yes);
    r.load(path);
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.form->image().record(1).kind(), quint8(0x31));
    // The bytes 78 56 34 12 are read low byte first, giving 0x12345678, which the form shows in
    // decimal as 305419896.
    QCOMPARE(r.form->image().record(1).factoryNumber(), 0x12345678u);
    QCOMPARE(r.edit("EditAccount")->text(), QStringLiteral("1234"));
    QCOMPARE(r.edit("EditIP1_PCN")->text(), QStringLiteral("1.2.3.4"));
    QCOMPARE(r.edit("DHCP_IP")->text(), QStringLiteral("5.6.7.8"));
    QCOMPARE(r.edit("Shl_IP")->text(), QStringLiteral("9.10.11.12"));
    QCOMPARE(r.edit("EditMAC")->text(), QStringLiteral("305419896"));
    QCOMPARE(r.edit("EditPort1_PCN")->text(), QStringLiteral("80"));
    QCOMPARE(r.edit("EditPort_Loc")->text(), QStringLiteral("96"));
    QCOMPARE(r.spin("EditTestTL")->value(), 30.0);
    // The other fourteen records have kind 0 and add no channel to the list.
    QCOMPARE(r.listCodes(), QList<int>({0x31}));
    QCOMPARE(r.radio("SimCount")->itemIndex(), 2);
    QCOMPARE(r.radio("Device")->itemIndex(), 1);
    QCOMPARE(r.grid("ZoneGrid")->cells(4, 1), QStringLiteral("01"));
    QCOMPARE(r.grid("ZoneGrid")->cells(1, 1), QString()); // mode byte 0: off
    QCOMPARE(r.grid("ZoneGrid")->cells(3, 1), QStringLiteral("З"));
}

void TestT04File::waysOutOfASave_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("dialog cancelled") << 0;
    QTest::newRow("device number") << 1;
    QTest::newRow("conversion error") << 2;
    QTest::newRow("unwritable path") << 3;
}

// Takes a save through four ways of not finishing. In each the existing file must keep its
// content, saveToFile must report false, and nothing may reach the link. A corrected form must
// then write normally, which shows that the failure left no state behind.
void TestT04File::waysOutOfASave() {
    QFETCH(int, way);
    Rig r;
    fillPanelForm(r);
    // Has known content, so a file that was opened for writing and emptied before the checks would
    // be noticed.
    const QString existing = writeTemp(m_dir, QStringLiteral("keep.vse"), QByteArray("old"));
    if (way == 1)
        r.type("EditAccount", QStringLiteral("12"));
    if (way == 2)
        r.type("EditMAC", QStringLiteral("12x"));
    // For the device number and conversion cases the answer names the existing file. If a check
    // failed to stop the save, that file would be overwritten and the comparison below would fail.
    if (way == 0)
        r.prompter.saveAnswers.push_back(std::nullopt);
    else if (way == 3)
        r.prompter.saveAnswers.push_back(m_dir.filePath(QStringLiteral("no/such/folder/x.vse")));
    else
        r.prompter.saveAnswers.push_back(existing);
    r.form->itemSave()->trigger();
    // The counts of dialogs and boxes below cover the menu command and this direct call together,
    // so the second call must not ask or report anything again.
    QVERIFY(!r.form->saveToFile());
    QCOMPARE(support::readFile(existing), QByteArray("old"));
    switch (way) {
    case 0:
        QCOMPARE(r.prompter.saveDialogs.size(), 1);
        // The suggested name is the device number in upper case, although "12ab" was typed.
        QCOMPARE(r.prompter.saveDialogs[0].fileName, QStringLiteral("12AB"));
        QCOMPARE(r.prompter.saveDialogs[0].filter,
                 QStringLiteral("Файлы конфигурации ППК|*.vse|Все файлы|*.*"));
        QCOMPARE(r.prompter.boxes.size(), 0);
        break;
    case 1:
        QCOMPARE(r.prompter.saveDialogs.size(), 0); // the checks come before the dialog
        QCOMPARE(r.prompter.boxes.size(), 1);
        QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Проверьте номер устройства!"));
        break;
    case 2:
        QCOMPARE(r.prompter.boxes.size(), 1);
        QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("'12x' - недопустимое целое значение"));
        QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Таврис-04ME"));
        break;
    case 3:
        QCOMPARE(r.prompter.boxes.size(), 1);
        // Only the start is compared; the rest of the message is left open.
        QVERIFY(r.prompter.boxes[0].text.startsWith(QStringLiteral("Ошибка ввода-вывода")));
        QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
        break;
    }
    QCOMPARE(r.transfer.writes, 0);
    // The next "Записать" reaches the link.
    r.type("EditAccount", QStringLiteral("12AB"));
    r.type("EditMAC", QStringLiteral("123"));
    r.prompter.clear();
    r.write();
    QCOMPARE(r.prompter.boxes.size(), 0);
    QCOMPARE(r.transfer.writes, 1);
    QCOMPARE(r.transfer.records, 1795);
}

// Each row spoils one thing in a form that is otherwise valid, so exactly one check can stop the
// write. The rows differ in where they take the user: some only show a box, others also open the
// page with the wrong field or put the focus in it.
void TestT04File::writeChecks_data() {
    QTest::addColumn<QString>("field"); // "name=text" to set before the write
    QTest::addColumn<QList<int>>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("page");  // PageConfig's page after the message
    QTest::addColumn<QString>("sheet"); // PageCh's page, when the message sets it
    QTest::addColumn<QString>("focus");
    const QList<int> all{0x11, 0x21, 0x31};
    const QString ks = QStringLiteral("SheetKS");
    const QString remote = QStringLiteral("Удаленное конфигурирование");
    QTest::newRow("account short") << "EditAccount=12A" << all << "Проверьте номер устройства!"
                                   << "Ошибка"
                                   << "SheetZone"
                                   << ""
                                   << "EditAccount";
    QTest::newRow("account not hex") << "EditAccount=12G4" << all << "Проверьте номер устройства!"
                                     << "Ошибка"
                                     << "SheetZone"
                                     << ""
                                     << "EditAccount";
    QTest::newRow("empty list") << "" << QList<int>{} << "Проверьте список каналов!"
                                << "Ошибка описания каналов"
                                << "SheetKS"
                                << ""
                                << "";
    QTest::newRow("GSM 8 digits") << "PGSM1=12345678" << all
                                  << "Проверьте первый номера Sim1 GSM-канала!"
                                  << "Ошибка описания GSM-канала" << ks << "SheetGSM"
                                  << "";
    // The panel form fills only the first telephone number, so simply listing channel 0x12 is
    // enough to fail. The rows for 0x14, 0x23 and 0x25 work the same way with fields that were
    // never filled.
    QTest::newRow("GSM 2 empty") << "" << QList<int>{0x11, 0x12}
                                 << "Проверьте второй номера Sim1 GSM-канала!"
                                 << "Ошибка описания GSM-канала" << ks << "SheetGSM"
                                 << "";
    QTest::newRow("GSM 4 empty") << "" << QList<int>{0x14}
                                 << "Проверьте второй номера Sim2 GSM-канала!"
                                 << "Ошибка описания GSM-канала" << ks << "SheetGSM"
                                 << "";
    QTest::newRow("GPRS bad address")
        << "EditIP1=1.2.3" << all << "Проверьте APN_VPN и VPN IP1 Sim1 GPRS-канала!"
        << "Ошибка описания GPRS-канала" << ks << "SheetGPRS"
        << "";
    QTest::newRow("GPRS 3 no PBL")
        << "" << QList<int>{0x23} << "Проверьте APN_PBL и PBL IP Sim1 GPRS-канала!"
        << "Ошибка описания GPRS-канала" << ks << "SheetGPRS"
        << "";
    QTest::newRow("GPRS 5 no APN")
        << "" << QList<int>{0x25} << "Проверьте APN_VPN и VPN IP2 Sim2 GPRS-канала!"
        << "Ошибка описания GPRS-канала" << ks << "SheetGPRS"
        << "";
    QTest::newRow("Ethernet port empty")
        << "EditPort1_PCN=" << all << "Проверьте заполнение обязательных полей Ethernet-канала!"
        << "Ошибка описания Ethernet-канала" << ks << "SheetEthernet"
        << "";
    QTest::newRow("Ethernet gateway 0")
        << "Shl_IP=0.0.0.0" << all << "Проверьте заполнение обязательных полей Ethernet-канала!"
        << "Ошибка описания Ethernet-канала" << ks << "SheetEthernet"
        << "";
    // The field is not empty, so the check for required fields lets it pass and the conversion to
    // a number fails later. Conversion errors carry the program's caption and leave the page where
    // it was.
    QTest::newRow("Ethernet local port text")
        << "EditPort_Loc=#1" << all << "'#1' - недопустимое целое значение"
        << "Таврис-04ME"
        << "SheetZone"
        << ""
        << "";
    // 4294967296 is 2 to the power 32, one above the highest value that fits.
    QTest::newRow("factory number beyond 32 bits")
        << "EditMAC=4294967296" << all << "'4294967296' - недопустимое целое значение"
        << "Таврис-04ME"
        << "SheetZone"
        << ""
        << "";
    QTest::newRow("remote GPRS, Ethernet first")
        << "ConfGPRSCheck=1" << QList<int>{0x31, 0x11}
        << "Для конфигурирования по GPRS-каналу первым в списке каналов должен быть GPRS-канал "
           "или GSM-канал."
        << remote << "SheetZone"
        << ""
        << "";
    QTest::newRow("remote GPRS, no APN")
        << "ConfGPRSCheck=1" << all << "Не определена точка доступа GPRS-канала." << remote
        << "SheetZone"
        << ""
        << "";
    // Uses a GSM channel only, because the test switches the Ethernet kind off for this row and an
    // Ethernet channel could not be listed.
    QTest::newRow("remote Ethernet, no factory number")
        << "ConfEtherCheck=1" << QList<int>{0x11} << "Не определен заводской номер устройства."
        << remote << ks << "RemConfSheet"
        << "ConfEtherMAC";
}

void TestT04File::writeChecks() {
    QFETCH(QString, field);
    QFETCH(QList<int>, list);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, page);
    QFETCH(QString, sheet);
    QFETCH(QString, focus);
    Rig r;
    fillPanelForm(r);
    if (field.startsWith(QStringLiteral("ConfEtherCheck"))) {
        // The remote Ethernet record needs the Ethernet kind off; the list goes with it.
        r.prompter.answer(MsgResult::Yes);
        r.click(r.box("EtherBox"));
        QCOMPARE(r.list()->count(), 0);
    }
    // Emptied directly, without the ordering dialog, so that the row with no channels reaches the
    // write with an empty list.
    r.list()->clear();
    if (!list.isEmpty())
        r.makeList(list);
    if (!field.isEmpty()) {
        const QString name = field.section(QLatin1Char('='), 0, 0);
        const QString value = field.section(QLatin1Char('='), 1);
        // The same column sets either kind of control: a name that is no check box gives null here
        // and is looked up as an edit field. setText sends no key events, so texts a user might
        // not be able to type can be tested too.
        if (auto* b = r.form->findChild<QCheckBox*>(name))
            b->setChecked(value == QStringLiteral("1"));
        else
            r.edit(qPrintable(name))->setText(value);
    }
    // Starts from the first page, so a row that expects another page proves that the message
    // opened it, and a row that expects "SheetZone" proves that the page did not change.
    r.form->pageConfig()->setCurrentIndex(0);
    r.prompter.clear();
    r.form->wrBtnClick();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, text);
    QCOMPARE(r.prompter.boxes[0].caption, caption);
    // The boxes of the form's own checks have 0x40000 set in their flags; the conversion error box
    // does not.
    QCOMPARE(r.prompter.boxes[0].flags,
             caption == QStringLiteral("Таврис-04ME") ? 0x10u : 0x40010u);
    QCOMPARE(r.form->pageConfig()->currentWidget()->objectName(), page);
    if (!sheet.isEmpty())
        QCOMPARE(r.pageCh()->currentWidget()->objectName(), sheet);
    if (!focus.isEmpty())
        QCOMPARE(r.form->focusWidget() ? r.form->focusWidget()->objectName() : QString(), focus);
    QCOMPARE(r.transfer.writes, 0);
    // A write that is stopped must not leave a partly built list, which a later transfer could
    // send.
    QVERIFY(r.form->writeList().isEmpty());
}

// Checks the stored form of single fields: padding, the fallback port and the empty slots. The
// records are read from the image after a write, and their order is that of the list, so 0x11,
// 0x23 and 0x21 become records 1, 2 and 3.
void TestT04File::builderFieldRules() {
    Rig r;
    fillPanelForm(r);
    r.type("PGSM1", QStringLiteral("123456789"));
    r.type("PGSMT", QStringLiteral("123"));
    r.type("EditIP", QStringLiteral("8.8.8.8"));
    r.type("EditAPN_PBL1", QStringLiteral("pbl"));
    r.type("PblPortEdit", QStringLiteral("#"));
    r.makeList({0x11, 0x23, 0x21});
    r.write();
    QCOMPARE(r.prompter.boxes.size(), 0);
    const T04Image& img = r.form->image();
    // Nine digits and a zero byte; a test number of three characters and seven zeros.
    QCOMPARE(img.record(1).toByteArray().mid(10, 20),
             QByteArray("123456789") + '\0' + QByteArray("123") + QByteArray(7, '\0'));
    QCOMPARE(img.record(1).flags(), quint8(1));
    // Not set in this test: 600 is the interval the form holds after the factory settings.
    QCOMPARE(img.record(1).testInterval(), quint16(600));
    // The PBL port holding no number gives 9999, and so does every VPN record.
    QCOMPARE(img.record(2).kind(), quint8(0x23));
    QCOMPARE(img.record(2).port(), quint16(9999));
    QCOMPARE(img.record(2).targetIp(), TextToIp(QStringLiteral("8.8.8.8")));
    QCOMPARE(img.record(3).port(), quint16(9999));
    // Slot 15 is always an empty record with the device number.
    QCOMPARE(img.record(15).toByteArray(), QByteArray::fromHex("0000AB12") + QByteArray(113, '\0'));
}

void TestT04File::remoteRecords() {
    // A GPRS channel on SIM2 first, then both remote-configuration records (the Ethernet one
    // only with the Ethernet kind off).
    Rig r;
    r.type("EditAccount", QStringLiteral("00FF"));
    r.type("EditApn2", QStringLiteral("apn2"));
    r.type("EditIP3", QStringLiteral("1.1.1.1"));
    r.click(r.box("EtherBox"));
    r.makeList({0x24});
    // Accepted because the list's first channel, 0x24, is a GPRS one. The list takes record 1, and
    // the two remote records follow it as records 2 and 3.
    r.box("ConfGPRSCheck")->setChecked(true);
    r.type("ConfAPNEdit", QStringLiteral("rem"));
    r.type("ConfIPEdit", QStringLiteral("172.16.0.1"));
    r.type("ConfPortEdit", QStringLiteral("x"));
    r.box("ConfEtherCheck")->setChecked(true);
    r.type("ConfEtherMAC", QStringLiteral("4294967295"));
    r.type("RemConfIPEdit", QStringLiteral("192.168.0.10"));
    r.type("ConfEtherIPEdit", QStringLiteral("192.168.0.20"));
    r.type("ConfEtherSlEdit", QStringLiteral("192.168.0.1"));
    r.write();
    QCOMPARE(r.prompter.boxes.size(), 0);
    QCOMPARE(r.transfer.writes, 1);
    const T04Image& img = r.form->image();
    QByteArray gprs(117, '\0');
    // Byte 1 is 01 because the first channel is on SIM2. Unlike a normal channel, a remote record
    // leaves the attempts and the test period at zero.
    put(gprs, 0, support::hex("60 01 FF 00 00 00 00 00"));
    put(gprs, 32, support::hex("AC 10 00 01"));
    put(gprs, 48, support::hex("06 27")); // port text not a number: 9990
    put(gprs, 52, "rem");
    QCOMPARE(img.record(2).toByteArray(), gprs);
    QByteArray eth(117, '\0');
    put(eth, 0, support::hex("70 00 FF 00 00 00 00 00"));
    // Three addresses, the factory number as FF FF FF FF, then port 0F 27, which is 9999. The same
    // unreadable port text gave 9990 in the GPRS record, so each kind has its own fallback.
    put(eth, 32, support::hex("C0 A8 00 0A C0 A8 00 14 C0 A8 00 01 FF FF FF FF 0F 27"));
    QCOMPARE(img.record(3).toByteArray(), eth);
    // A load restores the remote page and adds no list item. (Both records share the port
    // field; a text that is not a number would come back as the Ethernet record's 9999.)
    r.type("ConfPortEdit", QStringLiteral("7000"));
    const QByteArray file = r.save(m_dir, QStringLiteral("remote.vse"));
    // The second window opens while the first is still alive, so the two must not share any form
    // state for the final comparison to hold.
    Rig back;
    back.load(m_dir.filePath(QStringLiteral("remote.vse")));
    QCOMPARE(back.listCodes(), QList<int>({0x24}));
    QVERIFY(back.box("ConfGPRSCheck")->isChecked());
    QVERIFY(back.box("ConfEtherCheck")->isChecked());
    QCOMPARE(back.edit("ConfAPNEdit")->text(), QStringLiteral("rem"));
    QCOMPARE(back.edit("ConfEtherMAC")->text(), QStringLiteral("4294967295"));
    QCOMPARE(back.edit("ConfPortEdit")->text(), QStringLiteral("7000"));
    QCOMPARE(back.radio("SimCount")->itemIndex(), 0);
    QCOMPARE(back.save(m_dir, QStringLiteral("remote2.vse")), file);
}

void TestT04File::panelBlockBothWays_data() {
    QTest::addColumn<QString>("zoneText"); // per zone: on, verification, detectors; "|" between
    QTest::addColumn<QList<int>>("list");
    // A zone that is on adds 0x04, verification 0x40 and normally open detectors 0x80, so "++Р"
    // gives C4 and "+ З" gives 04. A zone that is off gives 00 whatever its other marks are.
    QTest::addColumn<QByteArray>("modes"); // bytes 35 to 38 and 39
    const QString all = QStringLiteral("++З|++З|++З|++З");
    QTest::newRow("factory, all kinds")
        << all << QList<int>{0x11, 0x21, 0x31} << support::hex("44 44 44 44 FF");
    QTest::newRow("zone 3 off") << QStringLiteral("++З|++З| +Р|++З") << QList<int>{0x11, 0x31}
                                << support::hex("44 44 00 44 F8");
    QTest::newRow("zone 4 off") << QStringLiteral("++З|++З|++З|  З") << QList<int>{0x21, 0x32}
                                << support::hex("44 44 44 00 F0");
    // Without an Ethernet channel byte 39 loses 0x20, which turns FF into DF. The next row has an
    // Ethernet channel only and loses 0x10 instead, giving EF.
    QTest::newRow("normally open, no verification")
        << QStringLiteral("+ Р|++Р|+ З|++З") << QList<int>{0x11} << support::hex("84 C4 04 44 DF");
    QTest::newRow("Ethernet only") << all << QList<int>{0x32} << support::hex("44 44 44 44 EF");
}

void TestT04File::panelBlockBothWays() {
    QFETCH(QString, zoneText);
    QFETCH(QList<int>, list);
    QFETCH(QByteArray, modes);
    Rig r;
    fillPanelForm(r);
    // Some rows list 0x32, the second Ethernet channel, which needs its own address and port
    // before a save is accepted.
    r.type("EditIP2_PCN", QStringLiteral("10.0.0.9"));
    r.type("EditPort2_PCN", QStringLiteral("1"));
    r.list()->clear();
    r.makeList(list);
    StringGrid* g = r.grid("ZoneGrid");
    for (int a = 1; a <= 4; ++a)
        for (int c = 1; c <= 3; ++c)
            g->setCells(c, a, zoneText.split(QLatin1Char('|'))[a - 1].mid(c - 1, 1));
    // Codes are stored column by column from byte 3, four zones each: column 4 of zone 2 is byte 3
    // + 1 = 4, column 5 is byte 7 + 1 = 8 and column 6 is byte 11 + 1 = 12.
    g->setCells(4, 2, QStringLiteral("A5"));
    g->setCells(5, 2, QStringLiteral("x"));
    g->setCells(6, 2, QString());
    r.type("OnPPK_Code", QString());
    const QByteArray file = r.save(m_dir, QStringLiteral("zones.vse"));
    QCOMPARE(r.prompter.boxes.size(), 0);
    QByteArray block;
    for (int k = 0; k < 40; ++k)
        block += file[6 + (1755 + k) * 6 + 3];
    QCOMPARE(block.mid(35, 5), modes);
    QCOMPARE(block.mid(0, 1), support::hex("00")); // an empty code is 0
    QCOMPARE(block.mid(4, 1), support::hex("A5"));
    QCOMPARE(block.mid(8, 1), support::hex("00")); // not a number: 0
    QCOMPARE(block.mid(12, 1), support::hex("00"));
    // And back: every zone row as written.
    Rig back;
    back.load(m_dir.filePath(QStringLiteral("zones.vse")));
    StringGrid* h = back.grid("ZoneGrid");
    for (int a = 1; a <= 4; ++a) {
        const quint8 mode = static_cast<quint8>(modes[a - 1]);
        // The expected marks come from the mode byte and not from the typed text, because a zone
        // that is off loses its other marks: " +Р" is stored as 00 and comes back blank, blank and
        // "З".
        QCOMPARE(h->cells(1, a), mode ? QStringLiteral("+") : QString());
        QCOMPARE(h->cells(2, a), (mode & 0x40) ? QStringLiteral("+") : QString());
        QCOMPARE(h->cells(3, a), (mode & 0x80) ? QStringLiteral("Р") : QStringLiteral("З"));
    }
    QCOMPARE(h->cells(4, 2), QStringLiteral("A5"));
    // The text "x" was stored as 0, so it returns as the code 00 and the original text is lost.
    // The empty code returns as 00 in the same way.
    QCOMPARE(h->cells(5, 2), QStringLiteral("00"));
    QCOMPARE(back.edit("OnPPK_Code")->text(), QStringLiteral("00"));
    QCOMPARE(back.grid("SysGrid")->cells(1, 4), QStringLiteral("77"));
    QCOMPARE(back.grid("SysGrid")->cells(1, 7), QString()); // the panel's GPRS row is not stored
}

void TestT04File::slotsBeyondFifteenStop() {
    // A loaded image can hold fifteen channels; a remote record would then fall outside it.
    QByteArray recs = emptyRecords(0x0001);
    // Builds the file by hand with a valid GSM channel in every slot, so the write checks find
    // nothing wrong with the channels themselves.
    for (int n = 0; n < 15; ++n) {
        recs[n * 117] = 0x11;
        put(recs, n * 117 + 10, "0501234567");
    }
    QByteArray panel(40, '\0');
    // Sounder mode 5 is the value a panel writes; a communicator writes 4.
    panel[2] = 5;
    const QString path = writeTemp(m_dir, QStringLiteral("fifteen.vse"), fileOf(recs, panel));
    Rig r;
    r.load(path);
    QCOMPARE(r.list()->count(), 15);
    r.write();
    QCOMPARE(r.prompter.boxes.size(), 0); // fifteen channels fill fifteen slots
    QCOMPARE(r.transfer.writes, 1);
    // The first channel is GSM, and the access point and address are filled in, so the only thing
    // left to stop the write is the missing sixteenth slot.
    r.box("ConfGPRSCheck")->setChecked(true);
    r.type("ConfAPNEdit", QStringLiteral("a"));
    r.type("ConfIPEdit", QStringLiteral("1.1.1.1"));
    r.write();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Проверьте список каналов!"));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Ошибка описания каналов"));
    QCOMPARE(r.prompter.boxes[0].flags, 0x40010u);
    // The page with the channel list, which the same message opens for an empty list in
    // writeChecks.
    QCOMPARE(r.form->pageConfig()->currentIndex(), 1);
    // Still the count of the first write: the second one was stopped before it reached the link.
    QCOMPARE(r.transfer.writes, 1);
}

void TestT04File::attachedSystemFollowsTheModule() {
    // After "Мирдан-С" the module goes to "Модуль КВЛ": the records no longer carry 0x10.
    Rig r;
    fillCommunicatorForm(r);
    r.choose(r.radio("DevRadioGroup"), 3);
    r.choose(r.radio("ModRadioGroup"), 1);
    const QByteArray file = r.save(m_dir, QStringLiteral("kvl.vse"));
    QCOMPARE(dataOf(file, 4), quint8(0x01));
    // The high nibble is now 8 for this module instead of the F of the gas-alarm system, while
    // Contact ID stays in the low nibble.
    QCOMPARE(dataOf(file, 116), quint8(0x83));
    QCOMPARE(dataOf(file, 1755), quint8(0xA5)); // the normal block
}

void TestT04File::loadOverAnotherForm_data() {
    // A file loaded into a form that holds other choices gives back the form it was saved
    // from: the same file when saved again, and the choice itself on the form.
    QTest::addColumn<int>("variant");
    QTest::newRow("panel, sounder again after a new alarm") << 0;
    QTest::newRow("communicator without a module, over КВЛ") << 1;
    QTest::newRow("communicator without a module, over ЛН-485") << 2;
}

// Loading has to set every choice the file implies, including those that are "none" or a default,
// because the form may already hold something else. A load that only switched choices on would
// leave the old module selected here.
void TestT04File::loadOverAnotherForm() {
    QFETCH(int, variant);
    const QString path = m_dir.filePath(QStringLiteral("over%1.vse").arg(variant));
    QByteArray first;
    {
        Rig r;
        if (variant == 0) {
            fillPanelForm(r);
            r.choose(r.radio("SrnMode"), 1);
        } else {
            r.choose(r.radio("Device"), 0);
            r.type("EditAccount", QStringLiteral("0002"));
            r.type("PGSM1", QStringLiteral("0501234567"));
            r.makeList({0x11});
        }
        first = r.save(m_dir, QFileInfo(path).fileName());
        QCOMPARE(first.size(), 10776);
        // Byte 2 depends on the sounder choice: the panel gives 5 for the factory setting and 6
        // for item 1, and the communicator gives 4.
        QCOMPARE(dataOf(first, 1755 + 2), variant == 0 ? 6 : 4);
    }
    Rig r;
    if (variant > 0) {
        r.choose(r.radio("Device"), 0);
        // The variant number serves as the module's index too: 1 is КВЛ and 2 is ЛН-485, as the
        // row names say.
        r.choose(r.radio("ModRadioGroup"), variant);
    }
    r.load(path);
    QCOMPARE(r.prompter.boxes.size(), 0);
    if (variant == 0) {
        QCOMPARE(r.radio("SrnMode")->itemIndex(), 1);
    } else {
        QCOMPARE(r.radio("ModRadioGroup")->itemIndex(), 0);
        // An attached system belongs to a module, so with no module its group must be hidden
        // again.
        QVERIFY(r.radio("DevRadioGroup")->isHidden());
    }
    // Compared as hexadecimal text, which keeps a mismatch readable in the test's output.
    QCOMPARE(r.save(m_dir, QStringLiteral("again.vse")).toHex(), first.toHex());
}

QTEST_MAIN(TestT04File)
#include "test_t04_file.moc"
