// The channel record, the IPv4 text conversion and the image maps of the Tavris-04M panel
// and LTK M communicator configurator; the signature classifier of the file codec.
#include "cfgfile.h"
#include "channelrecord.h"
#include "ipv4.h"
#include "t04image.h"
#include <QtTest>

class TestImage : public QObject {
    Q_OBJECT
private slots:
    void recordFieldOffsets();
    void recordTextsStayInTheirFields();
    void textToIp_data();
    void textToIp();
    void ipToText_data();
    void ipToText();
    void writeAddressesAtTheBounds();
    void serialReadMap();
    void udpBlocks();
    void classifySignatures();
};

namespace {
QByteArray bytesOf(const ChannelRecord& r) {
    return r.toByteArray();
}
} // namespace

void TestImage::recordFieldOffsets() {
    ChannelRecord r;
    QCOMPARE(bytesOf(r), QByteArray(117, '\0'));
    r.setKind(0x11);
    r.setSim(0x01);
    r.setAccount(0x12AB);
    r.setFlags(0x21);
    r.setAttempts(0xFA);
    r.setTestPeriod(17280);  // 0x4380
    r.setTestInterval(7200); // 0x1C20
    r.setPhone("0123456789");
    r.setTestPhone("123");
    r.setVpnProtocol(1);
    r.setDhcp(1);
    r.setTargetIp(0xF901A8C0);
    r.setDeviceIp(0x04030201);
    r.setGatewayIp(0x08070605);
    r.setFactoryNumber(0xDDCCBBAA);
    r.setPort(9999); // 0x270F
    r.setDevicePort(0x1234);
    r.setApn(QByteArray("internet"));
    r.setProtocol(0xF3);

    // Worked out from the layout: offset, bytes.
    const QByteArray b = bytesOf(r);
    QCOMPARE(b.size(), 117);
    QCOMPARE(b.mid(0, 10), QByteArray::fromHex("1101AB1221FA8043201C"));
    QCOMPARE(b.mid(10, 10), QByteArray("0123456789"));
    QCOMPARE(b.mid(20, 10), QByteArray("123") + QByteArray(7, '\0'));
    QCOMPARE(b.mid(30, 22), QByteArray::fromHex("0101C0A801F9010203040506070"
                                                "8AABBCCDD0F273412"));
    QCOMPARE(b.mid(52, 64), QByteArray("internet") + QByteArray(56, '\0'));
    QCOMPARE(static_cast<quint8>(b[116]), quint8(0xF3));

    // And back through the accessors.
    QCOMPARE(r.account(), quint16(0x12AB));
    QCOMPARE(r.testPeriod(), quint16(17280));
    QCOMPARE(r.targetIp(), 0xF901A8C0u);
    QCOMPARE(r.factoryNumber(), 0xDDCCBBAAu);
    QCOMPARE(r.port(), quint16(9999));
    QCOMPARE(r.devicePort(), quint16(0x1234));
    QCOMPARE(r.testPhone(), QByteArray("123"));
}

void TestImage::recordTextsStayInTheirFields() {
    ChannelRecord r;
    for (int i = 0; i < ChannelRecord::Size; ++i)
        r.setByte(i, 0x55);
    // A full field has no terminator; reading it stops at its end, not in the next field.
    r.setPhone("12345678901234");
    QCOMPARE(r.phone(), QByteArray("1234567890"));
    QCOMPARE(r.byte(20), quint8(0x55));
    r.setApn(QByteArray(70, 'a'));
    QCOMPARE(r.apn(), QByteArray(64, 'a'));
    QCOMPARE(r.byte(116), quint8(0x55));
    // A shorter text zero-pads the rest of its field.
    r.setTestPhone("12");
    QCOMPARE(r.toByteArray().mid(20, 10), QByteArray("12") + QByteArray(8, '\0'));
    QCOMPARE(r.byte(30), quint8(0x55));
    // A short array fills the start of a record and zeroes the rest.
    r.assign(QByteArray::fromHex("3100"));
    QCOMPARE(r.kind(), quint8(0x31));
    QCOMPARE(r.byte(116), quint8(0));
}

void TestImage::textToIp_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("memory"); // the four bytes as stored, lowest first
    const QByteArray none = QByteArray(4, '\0');
    QTest::newRow("typical") << "192.168.1.249" << QByteArray::fromHex("C0A801F9");
    QTest::newRow("leading zeros") << "001.002.003.0004" << QByteArray::fromHex("01020304");
    QTest::newRow("all set") << "255.255.255.255" << QByteArray::fromHex("FFFFFFFF");
    QTest::newRow("empty") << "" << none;
    QTest::newRow("three octets") << "1.2.3" << none;
    QTest::newRow("five octets") << "1.2.3.4.5" << none;
    QTest::newRow("four digits first") << "1234.1.1.1" << none;
    QTest::newRow("leading dot") << ".1.1.1" << none;
    QTest::newRow("last above 255") << "1.2.3.256" << none;
    QTest::newRow("first above 255") << "256.1.1.1" << none;
    QTest::newRow("empty octet") << "1..2.3" << none;
    QTest::newRow("sign") << "-1.2.3.4" << none;
    QTest::newRow("zero address") << "0.0.0.0" << none;
    QTest::newRow("blank inside") << "1.2. 3.4" << none;
    QTest::newRow("letters") << "a.b.c.d" << none;
    QTest::newRow("trailing dot") << "1.2.3.4." << none;
    QTest::newRow("long last") << "1.2.3.000000000255" << QByteArray::fromHex("010203FF");
}

void TestImage::textToIp() {
    QFETCH(QString, text);
    QFETCH(QByteArray, memory);
    ChannelRecord r;
    r.setTargetIp(TextToIp(text));
    QCOMPARE(r.toByteArray().mid(ChannelRecord::TargetIpAt, 4), memory);
}

void TestImage::ipToText_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "0.0.0.0";
    QTest::newRow("all set") << 0xFFFFFFFFu << "255.255.255.255";
    QTest::newRow("lowest byte first") << 0xF901A8C0u << "192.168.1.249";
}

void TestImage::ipToText() {
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(IpToText(value), text);
    if (value != 0)
        QCOMPARE(TextToIp(text), value);
}

void TestImage::writeAddressesAtTheBounds() {
    QCOMPARE(T04Map::recordWriteAddress(1, 0), quint16(0x1000));
    QCOMPARE(T04Map::recordWriteAddress(2, 0), quint16(0x1075));
    QCOMPARE(T04Map::recordWriteAddress(15, 116), quint16(0x16DA));
    QCOMPARE(T04Image::TotalBytes, 1795);
}

void TestImage::serialReadMap() {
    T04Image img;
    QVERIFY(T04Map::storeSerialRead(img, 0, 0x11));
    QVERIFY(T04Map::storeSerialRead(img, 116, 0xA1));
    QVERIFY(T04Map::storeSerialRead(img, 117, 0x12));
    QVERIFY(T04Map::storeSerialRead(img, 1754, 0xEE));
    QVERIFY(T04Map::storeSerialRead(img, 1755, 0x05));
    QVERIFY(T04Map::storeSerialRead(img, 1793, 0x44));
    // Address 1794 ends the stream; panel byte 39 is not read over the serial line.
    QVERIFY(!T04Map::storeSerialRead(img, 1794, 0x99));
    QVERIFY(!T04Map::storeSerialRead(img, -1, 0x99));
    QCOMPARE(img.record(1).kind(), quint8(0x11));
    QCOMPARE(img.record(1).protocol(), quint8(0xA1));
    QCOMPARE(img.record(2).kind(), quint8(0x12));
    QCOMPARE(img.record(15).byte(116), quint8(0xEE));
    QCOMPARE(img.panel[0], quint8(0x05));
    QCOMPARE(img.panel[38], quint8(0x44));
    QCOMPARE(img.panel[39], quint8(0));
    QCOMPARE(T04Map::serialReadByte(img, 1793), quint8(0x44));
    QCOMPARE(T04Map::serialReadByte(img, 117), quint8(0x12));
}

void TestImage::udpBlocks() {
    T04Image img;
    img.record(15).setKind(0x70);
    img.panel[39] = 0xDF;
    QCOMPARE(T04Map::udpBlock(img, 14).size(), 117);
    QCOMPARE(static_cast<quint8>(T04Map::udpBlock(img, 14)[0]), quint8(0x70));
    QCOMPARE(T04Map::udpBlock(img, 15).size(), 40);
    QCOMPARE(static_cast<quint8>(T04Map::udpBlock(img, 15)[39]), quint8(0xDF));
    QVERIFY(T04Map::udpBlock(img, 16).isEmpty());

    T04Image in;
    QVERIFY(T04Map::storeUdpBlock(in, 14, T04Map::udpBlock(img, 14)));
    QVERIFY(T04Map::storeUdpBlock(in, 15, T04Map::udpBlock(img, 15)));
    QCOMPARE(in.record(15).kind(), quint8(0x70));
    QCOMPARE(in.panel[39], quint8(0xDF));
    // A block of the wrong size or number changes nothing.
    QVERIFY(!T04Map::storeUdpBlock(in, 0, QByteArray(116, 'x')));
    QVERIFY(!T04Map::storeUdpBlock(in, 15, QByteArray(117, 'x')));
    QVERIFY(!T04Map::storeUdpBlock(in, 16, QByteArray(40, 'x')));
    QCOMPARE(in.record(1).kind(), quint8(0));
}

void TestImage::classifySignatures() {
    // Three signatures judged by bytes 0 to 2 and 5.
    const std::array<bool, 6> judged{{true, true, true, false, false, true}};
    const std::vector<FileSignature> sigs{{QByteArray("NewLTK"), judged},
                                          {QByteArray("Tav..E"), judged},
                                          {QByteArray("LTK..E"), judged}};
    QCOMPARE(classifySignature(sigs, "NewLTK"), 0);
    QCOMPARE(classifySignature(sigs, "NewxyK"), 0);
    QCOMPARE(classifySignature(sigs, "Tav04E"), 1);
    QCOMPARE(classifySignature(sigs, "LTKM E"), 2);
    QCOMPARE(classifySignature(sigs, "NewLTE"), -1);
    QCOMPARE(classifySignature(sigs, "newLTK"), -1);
    QCOMPARE(classifySignature(sigs, "New"), -1);

    // The codec keeps record 0 for such a loader, also when the rest of the file is broken.
    const CfgReadResult ok = decodeConfigRecords(QByteArray("Tav04E") + QByteArray(6, '\x3A'));
    QCOMPARE(ok.status, CfgReadResult::Ok);
    QCOMPARE(ok.signature, QByteArray("Tav04E"));
    QCOMPARE(int(ok.records.size()), 1);
    const CfgReadResult odd = decodeConfigRecords(QByteArray("Junk!!") + QByteArray(7, 'x'));
    QCOMPARE(odd.status, CfgReadResult::IoError);
    QCOMPARE(odd.signature, QByteArray("Junk!!"));
    QCOMPARE(decodeConfigRecords(QByteArray("Junk")).status, CfgReadResult::IoError);
}

QTEST_GUILESS_MAIN(TestImage)
#include "test_image.moc"
