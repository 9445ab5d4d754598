// The universal panel of the device emulator: what it answers on the serial line and over
// UDP, with its faults.
#include "crc16.h"
#include "filebytes.h"
#include "unipaneldevice.h"
#include <QtTest>

namespace {
using Out = UniPanelDevice::Out;

using support::hex;

// A configurator frame: CRC low byte first.
QByteArray pcFrame(quint8 cmd, int word, quint8 data) {
    // Six bytes in all: command, word low byte, word high byte, data, then the CRC. The CRC is
    // computed while f holds just the first four bytes, so it has to be taken before anything is
    // appended. Address 3876 is 0x0F24 and goes out as 24 0f.
    QByteArray f(4, '\0');
    f[0] = static_cast<char>(cmd);
    f[1] = static_cast<char>(word & 0xFF);
    f[2] = static_cast<char>(word >> 8);
    f[3] = static_cast<char>(data);
    const quint16 crc = Crc16(f);
    f += static_cast<char>(crc & 0xFF);
    f += static_cast<char>(crc >> 8);
    return f;
}

// A configurator write block: 'W', block, n, 128 data bytes, CRC low byte first.
QByteArray pcBlock(int block, const QByteArray& data) {
    // 134 is 4 header bytes, 128 data bytes and 2 CRC bytes. Data shorter than 128 leaves zeros
    // behind it, and n holds the real length. Data must not be longer than 128 bytes, as index 132
    // is where the CRC begins.
    QByteArray b(134, '\0');
    b[0] = 'W';
    b[1] = static_cast<char>(block & 0xFF);
    b[2] = static_cast<char>(block >> 8);
    b[3] = static_cast<char>(data.size());
    for (int i = 0; i < data.size(); ++i)
        b[4 + i] = data[i];
    // The CRC covers the zero padding too, not just the n bytes in use.
    const quint16 crc = Crc16(b.left(132));
    b[132] = static_cast<char>(crc & 0xFF);
    b[133] = static_cast<char>(crc >> 8);
    return b;
}

// Flattens the answer to its bytes, so pauses, routes and the division into separate writes are
// lost. Tests that care about those look at the Out entries themselves.
QByteArray joined(const std::vector<Out>& out) {
    QByteArray all;
    for (const Out& o : out)
        all += o.bytes;
    return all;
}

// The two polls differ in the fourth byte, 01 on the serial line and 00 over UDP, and so in the
// CRC.
const QByteArray SerialPoll = hex("53010101c7fa");
const QByteArray UdpPoll = hex("53010100e6ea");
// The word in both the read request and the write header is 6e 0f, that is 0x0F6E = 3950, the
// image size. The header therefore has the same shape as a write record for address 3950 with data
// 00.
const QByteArray ReadRequest = hex("526e0f000708");
const QByteArray Header = hex("576e0f0042b4");

// Starts from default faults, so a test names just the fields it changes.
UniPanelDevice::Faults faultsWith(const std::function<void(UniPanelDevice::Faults&)>& set) {
    UniPanelDevice::Faults f;
    set(f);
    return f;
}

// Writes every record of a serial write of the given image and returns the device's answers,
// one per frame.
QList<QByteArray> serialWrite(UniPanelDevice& dev, const QByteArray& image) {
    // Addresses count from 1 and image bytes from 0, hence image[a - 1]. The image must hold at
    // least 3950 bytes. The header's answer comes first, which makes 3951 answers.
    QList<QByteArray> answers;
    answers << joined(dev.feedSerial(Header));
    for (int a = 1; a <= 3950; ++a)
        answers << joined(dev.feedSerial(pcFrame('W', a, static_cast<quint8>(image[a - 1]))));
    return answers;
}

QByteArray patternImage() {
    // Neighbouring bytes differ, and so do neighbouring blocks of 128: byte 0 is 03 and byte 128
    // is (896 + 3) & 0xFF = 83. Data stored one address or one block off is thus noticed.
    QByteArray img(3950, '\0');
    for (int i = 0; i < img.size(); ++i)
        img[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return img;
}
} // namespace

// Qt Test runs each private slot as a test, except that the _data slot supplies the rows for the
// test of the same name. Every test builds its own devices, so no state passes from one to
// another.
class TestUniPanelDevice : public QObject {
    Q_OBJECT
private slots:
    void serialPollAndWorkedBytes() {
        UniPanelDevice dev;
        QCOMPARE(joined(dev.feedSerial(SerialPoll)), hex("01"));
        // The worked example: address 3876 written with 0A, then read back.
        QCOMPARE(joined(dev.feedSerial(Header)), hex("06"));
        // The first record after the header may carry any address here; 24 0f is 3876.
        QCOMPARE(joined(dev.feedSerial(hex("57240f0a64cf"))), hex("06"));
        QCOMPARE(dev.at(3876), quint8(0x0A));
        dev.set(1, 0x11);
        // The write begun above has had one record, and the read request is still taken as a new
        // read.
        const auto first = dev.feedSerial(ReadRequest);
        QCOMPARE(first.size(), size_t(1)); // acceptance and frame 1 in one write
        QCOMPARE(first[0].bytes, hex("06") + hex("52010011ad73"));
        for (int a = 2; a < 3876; ++a)
            QCOMPARE(joined(dev.feedSerial(hex("06"))).mid(1, 2),
                     QByteArray(1, char(a & 0xFF)) + char(a >> 8));
        // Each 06 moves the read on by one frame, so the loop has left the device at 3875 and this
        // 06 brings 3876 with the 0A written earlier.
        QCOMPARE(joined(dev.feedSerial(hex("06"))), hex("52240f0a7321"));
    }

    void serialWriteFillsImageAndEndsAfterTheLastRecord() {
        UniPanelDevice dev;
        const QByteArray img = patternImage();
        const auto answers = serialWrite(dev, img);
        // One 06 for the header and one for each of the 3950 records.
        QCOMPARE(answers.count(hex("06")), 3951);
        QCOMPARE(dev.image(), img);
        QCOMPARE(dev.writesCompleted(), 1);
        // A poll after the write is a poll again, not a record.
        QCOMPARE(joined(dev.feedSerial(SerialPoll)), hex("01"));
    }

    void serialWriteFaults_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("answerToRecord5");
        QTest::addColumn<bool>("stored");
        QTest::newRow("no answer") << 0 << QByteArray() << false;
        QTest::newRow("15") << 1 << hex("15") << false;
        QTest::newRow("25") << 2 << hex("25") << false;
    }
    void serialWriteFaults() {
        QFETCH(int, kind);
        QFETCH(QByteArray, answerToRecord5);
        QFETCH(bool, stored);
        // The conditional yields the chosen field itself, so the 5 is assigned to exactly one of
        // the three faults.
        UniPanelDevice dev(faultsWith([&](UniPanelDevice::Faults& f) {
            (kind == 0 ? f.dropItem : kind == 1 ? f.nakItem : f.failItem) = 5;
            f.repeat = 2;
        }));
        dev.feedSerial(Header);
        for (int a = 1; a <= 4; ++a)
            QCOMPARE(joined(dev.feedSerial(pcFrame('W', a, 0x33))), hex("06"));
        // Twice in a row, then the record goes through.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(joined(dev.feedSerial(pcFrame('W', 5, 0x44))), answerToRecord5);
        // A faulted record must leave the image untouched, whether it was met with silence, 15 or
        // 25.
        QCOMPARE(dev.at(5) == 0x44, stored);
        QCOMPARE(joined(dev.feedSerial(pcFrame('W', 5, 0x44))), hex("06"));
        QCOMPARE(dev.at(5), quint8(0x44));
    }

    void serialHeaderAgainAndLateAnswers() {
        // The header sent twice is not taken as record 3950; records 3 and 4 are answered
        // 7 ms late, the others at once.
        UniPanelDevice dev(faultsWith([](UniPanelDevice::Faults& f) {
            f.lateFrom = 3;
            f.lateItems = 2;
            f.lateMs = 7;
        }));
        QCOMPARE(joined(dev.feedSerial(Header)), hex("06"));
        QCOMPARE(joined(dev.feedSerial(Header)), hex("06"));
        QCOMPARE(dev.at(3950), quint8(0));
        QCOMPARE(dev.writesCompleted(), 0);
        for (int a = 1; a <= 5; ++a) {
            const auto out = dev.feedSerial(pcFrame('W', a, 0x30 + a));
            QCOMPARE(joined(out), hex("06"));
            // The pause belongs to the Out entry and is not visible in the joined bytes.
            QCOMPARE(out.front().pauseMs, a == 3 || a == 4 ? 7 : 0);
        }
        QCOMPARE(dev.at(5), quint8(0x35));
    }

    void serialBadCrcIsRefused() {
        UniPanelDevice dev;
        // The last CRC byte is fb where the good poll has fa.
        QCOMPARE(joined(dev.feedSerial(hex("53010101c7fb"))), hex("15"));
    }

    void serialReadFramesAndFaults() {
        // Frame 3 with a bad CRC twice in a row, then good; frame 5 with a wrong address.
        UniPanelDevice dev(faultsWith([](UniPanelDevice::Faults& f) {
            f.badCrcItem = 3;
            f.badAddrItem = 5;
            f.repeat = 2;
        }));
        for (int a = 1; a <= 3950; ++a)
            dev.set(a, static_cast<quint8>(a));
        // The device sends its CRC high byte first, so the CRC over a whole good frame comes to 0.
        auto intact = [](const QByteArray& f) { return f.size() == 6 && Crc16(f) == 0; };
        // mid(1) drops the 06 that accepts the request and leaves frame 1.
        QByteArray got = joined(dev.feedSerial(ReadRequest)).mid(1);
        QVERIFY(intact(got));
        got = joined(dev.feedSerial(hex("06")));
        QCOMPARE(got.mid(1, 3), hex("020002"));
        for (int i = 0; i < 2; ++i) {
            // The 06 acknowledges frame 2 and brings frame 3; the 15 then asks for frame 3 again
            // and gets the second bad copy.
            got = joined(dev.feedSerial(i == 0 ? hex("06") : hex("15")));
            QCOMPARE(got.mid(1, 2), hex("0300"));
            QVERIFY(!intact(got));
        }
        got = joined(dev.feedSerial(hex("15")));
        QVERIFY(intact(got));
        QCOMPARE(got.mid(1, 3), hex("030003"));
        // This 06 accepts frame 3 and brings frame 4, so the next one brings frame 5.
        dev.feedSerial(hex("06"));
        got = joined(dev.feedSerial(hex("06")));
        // The CRC is right for the wrong address, so a reader can find this fault only by
        // comparing addresses.
        QVERIFY(intact(got));
        QCOMPARE(got.mid(1, 2), hex("0c00")); // address 12 in place of 5
        // To the end: frame 3950, then the end frame 3951, which is not answered.
        dev.feedSerial(hex("15"));
        // The fault lasts for two sendings, so it takes two refusals to get past it.
        dev.feedSerial(hex("15"));
        // Each 06 accepts frame a and brings a + 1; the last pass, a = 3949, brings frame 3950.
        for (int a = 5; a < 3950; ++a)
            dev.feedSerial(hex("06"));
        got = joined(dev.feedSerial(hex("06")));
        // 6f 0f is 0x0F6F = 3951, one past the last address.
        QCOMPARE(got.mid(1, 2), hex("6f0f"));
        QVERIFY(intact(got));
        QCOMPARE(dev.readsCompleted(), 1);
        QVERIFY(dev.feedSerial(hex("06")).empty());
    }

    void serialReadShapes() {
        UniPanelDevice split(faultsWith([](UniPanelDevice::Faults& f) { f.splitFrames = true; }));
        auto out = split.feedSerial(ReadRequest);
        QCOMPARE(out.size(), size_t(2));
        // The 7 bytes of acceptance and frame 1 are cut after the fourth, in the middle of the
        // frame.
        QCOMPARE(out[0].bytes, hex("06520100"));
        QCOMPARE(out[1].bytes.size(), 3);
        QVERIFY(out[1].pauseMs > 0);

        UniPanelDevice two(faultsWith([](UniPanelDevice::Faults& f) { f.twoFramesItem = 2; }));
        two.feedSerial(ReadRequest);
        out = two.feedSerial(hex("06"));
        QCOMPARE(joined(out).size(), 12);
        // The second frame starts at offset 6, so its address is at offset 7. A single 06 then
        // accepts both frames and brings frame 4.
        QCOMPARE(joined(out).mid(7, 2), hex("0300"));
        QCOMPARE(joined(two.feedSerial(hex("06"))).mid(1, 2), hex("0400"));

        UniPanelDevice noAck(
            faultsWith([](UniPanelDevice::Faults& f) { f.noAckBeforeFirst = true; }));
        QCOMPARE(joined(noAck.feedSerial(ReadRequest)).left(3), hex("520100"));

        // A poll during a read ends it.
        UniPanelDevice dev;
        dev.feedSerial(ReadRequest);
        QCOMPARE(joined(dev.feedSerial(SerialPoll)), hex("01"));
        // With the read ended, 06 has nothing to acknowledge and gets no answer.
        QVERIFY(dev.feedSerial(hex("06")).empty());
    }

    void udpWriteBlocks() {
        UniPanelDevice dev;
        QCOMPARE(joined(dev.feedDatagram(UdpPoll)), hex("01"));
        QCOMPARE(joined(dev.feedDatagram(Header)), hex("06"));
        const QByteArray img = patternImage();
        for (int b = 1; b <= 31; ++b) {
            // Blocks 1 to 30 take 30 * 128 = 3840 bytes, and mid() returns the remaining 110 for
            // block 31.
            const QByteArray data = img.mid((b - 1) * 128, 128);
            QCOMPARE(joined(dev.feedDatagram(pcBlock(b, data))), hex("06"));
            if (b == 7) {
                // The same block again is acknowledged and stored once.
                QCOMPARE(joined(dev.feedDatagram(pcBlock(b, QByteArray(128, 'x')))), hex("06"));
                // Address 896 is the last byte of block 7. It keeps the pattern byte 7c, not the
                // 'x' (78) of the second sending.
                QCOMPARE(dev.at(7 * 128), static_cast<quint8>(img[7 * 128 - 1]));
            }
        }
        QCOMPARE(dev.image(), img);
        QCOMPARE(dev.writesCompleted(), 1);
        // The repeated block 7 is not counted.
        QCOMPARE(dev.itemsWritten(), 31);
        QByteArray broken = pcBlock(1, img.left(128));
        broken[133] = static_cast<char>(broken[133] ^ 1);
        // The write above is complete, so a new header opens another one for the broken block.
        dev.feedDatagram(Header);
        QCOMPARE(joined(dev.feedDatagram(broken)), hex("15"));
    }

    void udpReadBlocks() {
        UniPanelDevice dev;
        const QByteArray img = patternImage();
        for (int a = 1; a <= 3950; ++a)
            dev.set(a, static_cast<quint8>(img[a - 1]));
        const auto first = dev.feedDatagram(ReadRequest);
        // Over UDP the acceptance and the first block are separate entries, while the serial line
        // has them in one.
        QCOMPARE(first.size(), size_t(2));
        QCOMPARE(first[0].bytes, hex("06"));
        QByteArray got;
        QByteArray block = first[1].bytes;
        for (int b = 1; b <= 31; ++b) {
            QCOMPARE(block.size(), 134);
            QCOMPARE(Crc16(block), quint16(0)); // CRC high byte first
            QCOMPARE(block[0], 'R');
            QCOMPARE(int(quint8(block[1])), b);
            const int n = quint8(block[3]);
            // The last block carries 3950 - 3840 = 110 bytes but is still 134 long, so n and not
            // the size tells how much to take.
            QCOMPARE(n, b < 31 ? 128 : 110);
            got += block.mid(4, n);
            // The 06 after block 31 gets no answer, which leaves block empty for the check after
            // the loop.
            const auto next = dev.feedDatagram(hex("06"));
            block = next.empty() ? QByteArray() : next[0].bytes;
        }
        QVERIFY(block.isEmpty());
        QCOMPARE(got, img);
        QCOMPARE(dev.readsCompleted(), 1);
    }

    void udpReadFaults() {
        UniPanelDevice dev(faultsWith([](UniPanelDevice::Faults& f) {
            f.repeatItem = 2;
            f.skipItem = 4;
            f.oversizedItem = 6;
        }));
        // The last entry is used because the block may follow an acceptance. -1 stands for no
        // answer.
        auto blockNo = [](const std::vector<Out>& o) {
            return o.empty() ? -1 : int(quint8(o.back().bytes[1]));
        };
        dev.feedDatagram(ReadRequest);
        QCOMPARE(blockNo(dev.feedDatagram(hex("06"))), 2);
        QCOMPARE(blockNo(dev.feedDatagram(hex("06"))), 2); // repeated
        QCOMPARE(blockNo(dev.feedDatagram(hex("06"))), 3);
        QCOMPARE(blockNo(dev.feedDatagram(hex("06"))), 5); // 4 skipped
        const auto big = dev.feedDatagram(hex("06"));
        // 200 bytes in place of the usual 134; refusing it with 15 brings block 6 again.
        QCOMPARE(big.back().bytes.size(), 200);
        QCOMPARE(blockNo(dev.feedDatagram(hex("15"))), 6);
    }

    void udpPollFaults() {
        UniPanelDevice armed(faultsWith([](UniPanelDevice::Faults& f) { f.armedIdle = true; }));
        QCOMPARE(joined(armed.feedDatagram(UdpPoll)), hex("41524d"));

        UniPanelDevice dev(faultsWith([](UniPanelDevice::Faults& f) {
            // The two message faults count the polls, first and second, while armedItem counts the
            // blocks of the write.
            f.junkMessage = 1;
            f.otherPortMessage = 2;
            f.armedItem = 3;
        }));
        const auto junk = dev.feedDatagram(UdpPoll);
        QCOMPARE(junk.size(), size_t(3));
        QCOMPARE(junk[0].bytes.size(), 16);
        // The true answer still comes, after the junk.
        QCOMPARE(junk[2].bytes, hex("01"));
        const auto foreign = dev.feedDatagram(UdpPoll);
        QCOMPARE(foreign.size(), size_t(1));
        // The route is the point of this check, and joined() would hide it.
        QCOMPARE(foreign[0].route, Out::OtherPort);
        dev.feedDatagram(Header);
        dev.feedDatagram(pcBlock(1, QByteArray(128, 1)));
        dev.feedDatagram(pcBlock(2, QByteArray(128, 2)));
        QCOMPARE(joined(dev.feedDatagram(pcBlock(3, QByteArray(128, 3)))), hex("41524d"));

        UniPanelDevice quiet(
            faultsWith([](UniPanelDevice::Faults& f) { f.noReadyAfterWrite = true; }));
        quiet.feedDatagram(Header);
        for (int b = 1; b <= 31; ++b)
            quiet.feedDatagram(pcBlock(b, QByteArray(b < 31 ? 128 : 110, 9)));
        // Silence is expected only once the write is complete, so all 31 blocks are sent first,
        // the last with 110 bytes.
        QVERIFY(quiet.feedDatagram(UdpPoll).empty());
    }

    void presetAndDump() {
        // The file is a 6-byte signature and 3950 write records of 6 bytes, 23706 bytes in all.
        QByteArray file = QByteArrayLiteral("Tavri4");
        for (int a = 1; a <= 3950; ++a)
            file += pcFrame('W', a, static_cast<quint8>(a * 3));
        UniPanelDevice dev;
        // Cutting 6 bytes removes exactly one whole record, so what is left is well formed but
        // incomplete, and it is refused.
        QVERIFY(!dev.preset(file.left(file.size() - 6)));
        QVERIFY(dev.preset(file));
        QCOMPARE(dev.at(3950), quint8((3950 * 3) & 0xFF));
        const QList<QByteArray> lines = dev.dump().split('\n');
        QCOMPARE(lines.size(), 3951); // and the empty piece after the last newline
        QCOMPARE(lines[0], QByteArray("0001 03"));
        // Index 3949 is address 3950, 0f6e in hex; its value is 11850 & 0xFF = 4a.
        QCOMPARE(lines[3949], QByteArray("0f6e 4a"));
    }
};

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUniPanelDevice)
#include "test_unipanel_device.moc"
