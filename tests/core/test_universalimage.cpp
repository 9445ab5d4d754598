#include "universalimage.h"
#include <QtTest>

class TestUniversalImage : public QObject {
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void frames_data();
    void frames();
    void converters_data();
    void converters();
    void slotTexts_data();
    void slotTexts();
    void slotEnds_data();
    void slotEnds();
    void phones();
    void writeImageFollowsRecords();
    void outsideTheImage();
    void records();
    void regionsZeroed();
};

// Region edges and field addresses, worked out from the address map by hand.
void TestUniversalImage::addresses_data() {
    QTest::addColumn<int>("computed");
    QTest::addColumn<int>("expected");
    QTest::newRow("record 1") << Uv::recordAddress(1) << 1;
    QTest::newRow("record 2") << Uv::recordAddress(2) << 118;
    QTest::newRow("record 3") << Uv::recordAddress(3) << 235;
    QTest::newRow("record 15") << Uv::recordAddress(15) << 1639;
    QTest::newRow("record 15 last byte") << Uv::recordAddress(15) + 116 << 1755;
    QTest::newRow("alarm 1") << Uv::alarmSlot(1) << 1756;
    QTest::newRow("alarm 5") << Uv::alarmSlot(5) << 1996;
    QTest::newRow("alarm 6") << Uv::alarmSlot(6) << 3216;
    QTest::newRow("alarm 10") << Uv::alarmSlot(10) << 3456;
    QTest::newRow("system 1") << Uv::systemSlot(1) << 2056;
    QTest::newRow("system 5") << Uv::systemSlot(5) << 2296;
    QTest::newRow("system 6") << Uv::systemSlot(6) << 3516;
    QTest::newRow("system 7") << Uv::systemSlot(7) << 3576;
    QTest::newRow("status 1") << Uv::statusSlot(1) << 3636;
    QTest::newRow("status 4") << Uv::statusSlot(4) << 3816;
    QTest::newRow("status 4 last byte") << Uv::statusSlot(4) + 59 << Uv::TextAreaLast;
    QTest::newRow("zone 1 mode") << Uv::zoneMode(1) << 3882;
    QTest::newRow("zone 4 mode") << Uv::zoneMode(4) << 3888;
    QTest::newRow("zone 4 constant 100") << Uv::zoneConst100(4) << 3889;
    QTest::newRow("zone 1 0x11") << Uv::zoneConst10(1) << 3890;
    QTest::newRow("zone 4 0x34") << Uv::zoneConst30(4) << 3897;
    QTest::newRow("zone 1 0x21") << Uv::zoneConst20(1) << 3898;
    QTest::newRow("zone 4 0x24") << Uv::zoneConst20(4) << 3901;
    QTest::newRow("fault row 1") << Uv::sysFault(1) << 3902;
    QTest::newRow("fault row 11") << Uv::sysFault(11) << 3912;
    QTest::newRow("restore row 1") << Uv::sysRestore(1) << 3913;
    QTest::newRow("restore row 11") << Uv::sysRestore(11) << 3923;
    QTest::newRow("relay 1 on") << Uv::relayOn(1) << 3924;
    QTest::newRow("relay 1 on-time") << Uv::relayOnTime(1) << 3928;
    QTest::newRow("relay 2 on") << Uv::relayOn(2) << 3930;
    QTest::newRow("relay 4 block") << Uv::relayBlock(4) << 3943;
    QTest::newRow("relay 4 delay") << Uv::relayDelay(4) << 3944;
    QTest::newRow("relay 4 on-time high") << Uv::relayOnTime(4) + 1 << 3947;
}

void TestUniversalImage::addresses() {
    QFETCH(int, computed);
    QFETCH(int, expected);
    QCOMPARE(computed, expected);
}

void TestUniversalImage::frames_data() {
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("address 1, 0") << 1 << 0 << QByteArray::fromHex("570100002613");
    QTest::newRow("address 3876, 10") << 3876 << 10 << QByteArray::fromHex("57240F0A64CF");
}

void TestUniversalImage::frames() {
    QFETCH(int, addr);
    QFETCH(int, data);
    QFETCH(QByteArray, expected);
    UvWriteList l;
    l.addWriteRecord(quint16(addr), Uv::CmdWrite, quint8(data));
    QCOMPARE(l.toByteArray(), expected);
    QCOMPARE(l.writeImage(addr), quint8(data));
}

void TestUniversalImage::converters_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("inverse"); // Ucs2ToChar(unit) gives byte back
    QTest::newRow("А") << 0xC0 << 0x0410 << true;
    QTest::newRow("я") << 0xFF << 0x044F << true;
    QTest::newRow("digit 1") << 0x31 << 0x0031 << true;
    QTest::newRow("Ё stays") << 0xA8 << 0x00A8 << true;
    QTest::newRow("0xBF") << 0xBF << 0x00BF << true;
    QTest::newRow("zero") << 0x00 << 0x0000 << true;
}

void TestUniversalImage::converters() {
    QFETCH(int, byte);
    QFETCH(int, unit);
    QFETCH(bool, inverse);
    QCOMPARE(int(CharToUcs2(quint8(byte))), unit);
    if (inverse)
        QCOMPARE(int(Ucs2ToChar(quint16(unit))), byte);
    // Units beyond я never come from CharToUcs2, but a device may hold them.
    QCOMPARE(int(Ucs2ToChar(0x0450)), 0x00);
    QCOMPARE(int(Ucs2ToChar(0x0451)), 0x01);
    QCOMPARE(int(Ucs2ToChar(0xFFFF)), (0xFFFF - 0x0410 + 0xC0) & 0xFF);
}

void TestUniversalImage::slotTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("slotHead"); // the first bytes of the slot
    QTest::addColumn<int>("units");           // code units that are not 0
    QTest::addColumn<QString>("readBack");
    QTest::newRow("Ё as A8 00") << QStringLiteral("Ё") << QByteArray::fromHex("A800 0000") << 1
                                << QStringLiteral("Ё");
    QTest::newRow("А as 10 04") << QStringLiteral("Ая1")
                                << QByteArray::fromHex("1004 4F04 3100 0000") << 3
                                << QStringLiteral("Ая1");
    QTest::newRow("status 1") << QStringLiteral("Без охр., без тревог")
                              << QByteArray::fromHex("1104 3504 3704 2000") << 20
                              << QStringLiteral("Без охр., без тревог");
    const QString t29 = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъы");
    QTest::newRow("29 characters") << t29 << QByteArray::fromHex("3004 3104") << 29 << t29;
    QTest::newRow("35 characters cut to 29")
        << (t29 + QStringLiteral("ьэюяAB")) << QByteArray::fromHex("3004") << 29 << t29;
    QTest::newRow("empty") << QString() << QByteArray::fromHex("0000") << 0 << QString();
}

void TestUniversalImage::slotTexts() {
    QFETCH(QString, text);
    QFETCH(QByteArray, slotHead);
    QFETCH(int, units);
    QFETCH(QString, readBack);
    UniversalImage img;
    // A slot that held something before: every unit past the text is zeroed.
    img.setBytes(Uv::alarmSlot(2), QByteArray(60, '\x55'));
    img.setSlotText(Uv::alarmSlot(2), text);
    QCOMPARE(img.bytes(Uv::alarmSlot(2), slotHead.size()), slotHead);
    int nonZero = 0;
    for (int u = 0; u < Uv::SlotUnits; ++u)
        nonZero += img.word(Uv::alarmSlot(2) + 2 * u) != 0;
    QCOMPARE(nonZero, units);
    QCOMPARE(img.word(Uv::alarmSlot(2) + 58), quint16(0)); // unit 29
    QCOMPARE(img.slotText(Uv::alarmSlot(2)), readBack);
    // The neighbouring slots are untouched.
    QCOMPARE(img.bytes(Uv::alarmSlot(1), 60), QByteArray(60, '\0'));
    QCOMPARE(img.byte(Uv::alarmSlot(3)), quint8(0));
}

// A slot read from a device or a file: the text ends at the first unit that stands for no
// character, and what is read writes back as the same units.
void TestUniversalImage::slotEnds_data() {
    QTest::addColumn<QByteArray>("units"); // the slot's first bytes, the rest 0
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray::fromHex("1004 4100") << QStringLiteral("АA");
    QTest::newRow("0x0100 ends the text")
        << QByteArray::fromHex("3100 0001 3200") << QStringLiteral("1");
    QTest::newRow("0x0450 ends the text (code page byte 0)")
        << QByteArray::fromHex("3100 5004 3200") << QStringLiteral("1");
    QTest::newRow("0 ends the text")
        << QByteArray::fromHex("3100 0000 3200") << QStringLiteral("1");
    QTest::newRow("a first unit 0x0200") << QByteArray::fromHex("0002 3100") << QString();
    QTest::newRow("a control character is a character")
        << QByteArray::fromHex("3100 0100 3200") << (QStringLiteral("1") + QChar(1) + u'2');
    QTest::newRow("Ё and ё stay in the low range")
        << QByteArray::fromHex("A800 B800") << QStringLiteral("Ёё");
    QTest::newRow("30 units are read")
        << QByteArray::fromHex("4104").repeated(30) << QString(30, QChar(0x0441));
}

void TestUniversalImage::slotEnds() {
    QFETCH(QByteArray, units);
    QFETCH(QString, text);
    UniversalImage img;
    img.setBytes(Uv::systemSlot(3), units);
    QCOMPARE(img.slotText(Uv::systemSlot(3)), text);
    // Written back, the text is the slot's units up to where it ended, then zeros.
    UniversalImage back;
    back.setSlotText(Uv::systemSlot(3), img.slotText(Uv::systemSlot(3)));
    QCOMPARE(back.slotText(Uv::systemSlot(3)), text.left(Uv::SlotMaxChars));
    const int kept = qMin(int(text.size()), Uv::SlotMaxChars);
    QCOMPARE(back.bytes(Uv::systemSlot(3), 2 * kept), units.left(2 * kept));
    QCOMPARE(back.bytes(Uv::systemSlot(3) + 2 * kept, 60 - 2 * kept),
             QByteArray(60 - 2 * kept, '\0'));
}

void TestUniversalImage::phones() {
    UniversalImage img;
    img.setPhoneText(Uv::BlockPhone, QStringLiteral("0671234567890"));
    QCOMPARE(img.bytes(Uv::BlockPhone, 11), QByteArray("0671234567") + QByteArray(1, '\0'));
    img.setPhoneText(Uv::UnblockPhone, QStringLiteral("+38"));
    QCOMPARE(img.bytes(Uv::UnblockPhone, 10), QByteArray("+38") + QByteArray(7, '\0'));
    QCOMPARE(img.phoneText(Uv::UnblockPhone), QStringLiteral("+38"));
    // Zeros inside the field are skipped, not taken as its end.
    img.setByte(Uv::UnblockPhone + 1, 0);
    QCOMPARE(img.phoneText(Uv::UnblockPhone), QStringLiteral("+8"));
}

void TestUniversalImage::writeImageFollowsRecords() {
    UniversalImage img;
    for (int a = 1; a <= Uv::LastAddress; ++a)
        img.setByte(a, quint8((a * 7) ^ (a >> 8)));
    UvWriteList l;
    for (int a = 1; a <= Uv::LastAddress; ++a)
        l.addWriteRecord(quint16(a), Uv::CmdWrite, img.byte(a));
    QCOMPARE(l.count(), 3950);
    for (int a = 1; a <= Uv::LastAddress; ++a) {
        const DevFrame& f = l.list().at(a - 1);
        QCOMPARE(int(f.address()), a);
        QCOMPARE(l.writeImage(a), f.Data);
    }
    // The last record: address 3950 is 0x0F6E.
    QCOMPARE(l.list().at(3949).toByteArray().left(3), QByteArray::fromHex("576E0F"));
    // Emptying the list keeps the last build's bytes.
    l.clear();
    QVERIFY(l.isEmpty());
    QCOMPARE(l.writeImageBytes(1, 3950), img.bytes(1, 3950));
}

void TestUniversalImage::outsideTheImage() {
    UniversalImage img;
    img.setByte(0, 1);
    img.setByte(3951, 1);
    img.setWord(3950, 0xABCD); // the high byte would be at 3951
    QCOMPARE(img.byte(0), quint8(0));
    QCOMPARE(img.byte(3951), quint8(0));
    QCOMPARE(img.byte(3950), quint8(0xCD));
    QCOMPARE(img.word(3950), quint16(0x00CD));
    QCOMPARE(img.bytes(3949, 4), QByteArray::fromHex("00CD0000"));
    img.setRecordBytes(16, QByteArray(117, 'x'));
    img.setRecordBytes(0, QByteArray(117, 'x'));
    QCOMPARE(img.bytes(1, 3950).count('x'), 0);
    QCOMPARE(img.record(0).kind(), quint8(0));
    QCOMPARE(img.record(16).kind(), quint8(0));
    img.setRecordBytes(15, QByteArray(200, 'x')); // only 117 bytes land, the text area stays
    QCOMPARE(img.byte(1755), quint8('x'));
    QCOMPARE(img.byte(1756), quint8(0));
    UvWriteList l;
    l.addWriteRecord(0, Uv::CmdWrite, 9);
    l.addWriteRecord(0xFFFF, Uv::CmdWrite, 9);
    QCOMPARE(l.count(), 2);
    QCOMPARE(l.writeImageBytes(1, 3950), QByteArray(3950, '\0'));
}

void TestUniversalImage::records() {
    UniversalImage img;
    ChannelRecord rec;
    rec.setKind(0x31);
    rec.setAccount(0x1A2B);
    rec.setProtocol(5);
    img.setRecord(2, rec);
    // Record 2 runs from address 118 to 234.
    QCOMPARE(img.byte(118), quint8(0x31));
    QCOMPARE(img.bytes(120, 2), QByteArray::fromHex("2B1A"));
    QCOMPARE(img.byte(234), quint8(5));
    QCOMPARE(img.byte(117), quint8(0));
    QCOMPARE(img.byte(235), quint8(0));
    QCOMPARE(img.record(2), rec);
    img.setRecord(16, rec); // ignored
    QCOMPARE(img.bytes(1639, 117 + 2120).count(char(0x31)), 0);
}

void TestUniversalImage::regionsZeroed() {
    UniversalImage img;
    img.setBytes(1, QByteArray(3950, '\x11'));
    img.zeroRecords();
    QCOMPARE(img.bytes(1, 1755), QByteArray(1755, '\0'));
    QCOMPARE(img.byte(1756), quint8(0x11));
    img.zeroTextArea();
    QCOMPARE(img.bytes(1756, 2120), QByteArray(2120, '\0'));
    QCOMPARE(img.bytes(3876, 75), QByteArray(75, '\x11'));
    img.clear();
    QCOMPARE(img.bytes(1, 3950), QByteArray(3950, '\0'));
}

QTEST_APPLESS_MAIN(TestUniversalImage)
#include "test_universalimage.moc"
