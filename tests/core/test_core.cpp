/*
 * Checks the checksums, device frames, number parsers, code page conversion and configuration file
 * routines against fixed expected values. The tests are data driven: a slot ending in _data fills
 * a table, and Qt Test runs the slot of the same name without that ending once per row, where
 * QFETCH picks the columns by name. The slots share no members, so they do not depend on each
 * other's order. The file tests work mostly inside a temporary folder of their own and get their
 * signature from one small helper. The last ones also build special files, with a late writer
 * thread and a time limit, to prove that reading neither blocks nor grows without bound.
 */
#include "cfgfile.h"
#include "cp1251.h"
#include "crc16.h"
#include "devframe.h"
#include "numbers.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A slot and its _data partner are tied by name alone, so rename both together. Column names are
// looked up at run time too: a QFETCH name that matches no addColumn name compiles and fails only
// when run.
class TestCore : public QObject {
    Q_OBJECT
private slots:
    void crc_data();
    void crc();
    void blockCrc_data();
    void blockCrc();
    void frames_data();
    void frames();
    void writeListOrderAndClear();
    void hex_data();
    void hex();
    void decimal_data();
    void decimal();
    void unsigned32_data();
    void unsigned32();
    void rounding_data();
    void rounding();
    void cp1251RoundTrip();
    void cp1251Encode_data();
    void cp1251Encode();
    void fileDecode_data();
    void fileDecode();
    void fileWriteKeepsOldOnFailure();
    void fileReadErrors_data();
    void fileReadErrors();
};

// The count is a column of its own, so zero and negative counts can be tried on bytes that are
// there: both must give 0. The digits row is the usual check string; 0x31C3 is its known result
// for CRC-16/XMODEM.
void TestCore::crc_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("crc");
    QTest::newRow("digits 1-9") << QByteArray("123456789") << 9 << 0x31C3;
    QTest::newRow("poll") << QByteArray::fromHex("23010101") << 4 << 0xB8B2;
    QTest::newRow("write 671=1") << QByteArray::fromHex("3B9F0201") << 4 << 0x10BD;
    QTest::newRow("zero bytes") << QByteArray("abc") << 0 << 0;
    QTest::newRow("negative count") << QByteArray("abc") << -5 << 0;
}

void TestCore::crc() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(int, crc);
    // Both sides are cast to int because QCOMPARE wants equal types, and an int prints as a number
    // on failure.
    QCOMPARE(int(Crc16(reinterpret_cast<const quint8*>(bytes.constData()), count)), crc);
}

// The same nine digits give 0x906E here against 0x31C3 in crc_data, so the two checksums cannot
// stand in for each other.
void TestCore::blockCrc_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");
    QTest::newRow("digits 1-9") << QByteArray("123456789") << 0x906E;
    QTest::newRow("empty") << QByteArray() << 0x0000;
    // An empty channel slot with device number 1234: 117 bytes, all zero but bytes 2 and 3.
    QByteArray slot(117, '\0');
    // The number 0x1234 is stored low byte first: 0x34 in byte 2, 0x12 in byte 3, counted from 0.
    slot[2] = char(0x34);
    slot[3] = char(0x12);
    QTest::newRow("empty slot 1234") << slot << 0xC821;
}

void TestCore::blockCrc() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(int(BlockCrc(bytes)), crc);
    // The pointer and length overload must agree with the QByteArray one, also for no bytes at
    // all.
    QCOMPARE(int(BlockCrc(reinterpret_cast<const quint8*>(bytes.constData()),
                          static_cast<qint32>(bytes.size()))),
             crc);
    // It is not the frame CRC.
    if (!bytes.isEmpty())
        QVERIFY(BlockCrc(bytes) != Crc16(bytes));
}

// A frame is six bytes: command, address low byte first, data, then the CRC high byte first. For
// 671=1 the address is 0x029F, so the bytes are 3B 9F 02 01, and their CRC 0x10BD follows as 10
// BD. These last two orders differ, which is easy to get wrong.
void TestCore::frames_data() {
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("poll") << int(CmdPoll) << 0x0101 << 1 << QByteArray::fromHex("230101 01B8B2");
    QTest::newRow("0x181=0x41") << int(CmdWrite) << 0x0181 << 0x41
                                << QByteArray::fromHex("3B8101415548");
    QTest::newRow("3=2") << int(CmdWrite) << 3 << 2 << QByteArray::fromHex("3B0300024BE4");
    QTest::newRow("671=1") << int(CmdWrite) << 671 << 1 << QByteArray::fromHex("3B9F020110BD");
}

void TestCore::frames() {
    QFETCH(int, cmd);
    QFETCH(int, addr);
    QFETCH(int, data);
    QFETCH(QByteArray, expected);
    const DevFrame f = DevFrame::make(quint8(cmd), quint16(addr), quint8(data));
    QCOMPARE(f.toByteArray(), expected);
    QVERIFY(f.crcValid());
    QCOMPARE(int(f.address()), addr);
    // fromBytes gets a bare pointer with no length, so a row's expected bytes must be a full frame
    // of six.
    QCOMPARE(DevFrame::fromBytes(expected.constData()), f);
}

void TestCore::writeListOrderAndClear() {
    QCOMPARE(pollFrame().toByteArray(), QByteArray::fromHex("230101 01B8B2"));
    WriteList l;
    // add returns the position of the new frame, counted from 0, and the frames come out in the
    // order they were added.
    QCOMPARE(l.add(3, 2), 0);
    QCOMPARE(l.add(0x181, 0x41), 1);
    QCOMPARE(l.toByteArray(), QByteArray::fromHex("3B0300024BE4 3B8101415548"));
    l.clear();
    QVERIFY(l.isEmpty());
    // Adding after clear shows that the list can be used again and that neither earlier frame is
    // left in front of the new one.
    l.add(671, 1);
    QCOMPARE(l.count(), 1);
    QCOMPARE(l.toByteArray(), QByteArray::fromHex("3B9F020110BD"));
}

// Unlike parseDecimal, parseHex takes no blanks on either side, and no sign or prefix.
void TestCore::hex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value"); // -1: not hexadecimal
    QTest::newRow("FF") << QStringLiteral("FF") << qint64(0xFF);
    QTest::newRow("1FF") << QStringLiteral("1FF") << qint64(0x1FF);
    QTest::newRow("lower a") << QStringLiteral("a") << qint64(0xA);
    QTest::newRow("99") << QStringLiteral("99") << qint64(0x99);
    QTest::newRow("leading space") << QStringLiteral(" 74") << qint64(-1);
    QTest::newRow("trailing space") << QStringLiteral("74 ") << qint64(-1);
    QTest::newRow("letter G") << QStringLiteral("G1") << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("sign") << QStringLiteral("-1") << qint64(-1);
    QTest::newRow("32 bits") << QStringLiteral("FFFFFFFF") << qint64(0xFFFFFFFF);
    // The limit is on the value, not on the number of digits: twelve digits worth 1 pass, while
    // the nine digits of 100000000, which is 2 to the power 32, do not.
    QTest::newRow("leading zeros") << QStringLiteral("000000000001") << qint64(1);
    QTest::newRow("33 bits") << QStringLiteral("100000000") << qint64(-1);
    // The first letter is the Cyrillic А, which looks like the hexadecimal digit A but must be
    // refused.
    QTest::newRow("cyrillic") << QStringLiteral("А1") << qint64(-1);
    QTest::newRow("dollar") << QStringLiteral("$10") << qint64(-1);
}

void TestCore::hex() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    const auto r = parseHex(text);
    if (value < 0) {
        QVERIFY(!r);
        // The fallback 0x63 is the value of no row, so getting it back shows that hexOr really
        // used it.
        QCOMPARE(hexOr(text, 0x63), quint32(0x63));
    } else {
        QVERIFY(r);
        QCOMPARE(qint64(*r), value);
    }
}

// Leading blanks are skipped but a trailing one makes the text invalid. The value column of an
// invalid row is only a filler and is not compared.
void TestCore::decimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("1000") << QStringLiteral("1000") << 1000 << true;
    QTest::newRow("leading blanks") << QStringLiteral("  15") << 15 << true;
    QTest::newRow("minus") << QStringLiteral("-7") << -7 << true;
    QTest::newRow("trailing blank") << QStringLiteral("15 ") << 0 << false;
    QTest::newRow("empty") << QString() << 0 << false;
    QTest::newRow("blanks only") << QStringLiteral("   ") << 0 << false;
    QTest::newRow("too big") << QStringLiteral("2147483648") << 0 << false;
    // The literal 2147483648 does not fit an int, so the smallest int is reached by subtracting 1
    // from -2147483647.
    QTest::newRow("min") << QStringLiteral("-2147483648") << int(-2147483647 - 1) << true;
    QTest::newRow("letters") << QStringLiteral("12a") << 0 << false;
}

// For refused text the test goes through decimalOr instead, which must hand back its fallback of
// 1000.
void TestCore::decimal() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, valid);
    const auto r = parseDecimal(text);
    QCOMPARE(bool(r), valid);
    if (valid)
        QCOMPARE(*r, value);
    else
        QCOMPARE(decimalOr(text, 1000), 1000);
}

// A leading plus is allowed here if a digit follows, a minus is not. The value column is 64 bits
// wide so that it can hold both 4294967295 and the marker -1.
void TestCore::unsigned32_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value"); // -1: not a number
    QTest::newRow("0") << QStringLiteral("0") << qint64(0);
    QTest::newRow("largest") << QStringLiteral("4294967295") << qint64(4294967295LL);
    QTest::newRow("one more") << QStringLiteral("4294967296") << qint64(-1);
    QTest::newRow("blanks and plus") << QStringLiteral("  +17") << qint64(17);
    QTest::newRow("minus") << QStringLiteral("-1") << qint64(-1);
    QTest::newRow("plus alone") << QStringLiteral("+") << qint64(-1);
    QTest::newRow("blanks only") << QStringLiteral("  ") << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("trailing blank") << QStringLiteral("12 ") << qint64(-1);
    QTest::newRow("letter") << QStringLiteral("70000x") << qint64(-1);
    // Twenty nines exceed even 64 bits, so a parser that checked the range only after adding up
    // all digits could wrap around and miss it.
    QTest::newRow("many digits") << QStringLiteral("99999999999999999999") << qint64(-1);
}

void TestCore::unsigned32() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    const auto r = parseUnsigned32(text);
    QCOMPARE(bool(r), value >= 0);
    if (r)
        QCOMPARE(qint64(*r), value);
}

// Ties go to the even neighbour: 1.5 and 2.5 both give 2, and 0.5 gives 0. Halves are exact in
// binary, so these are true ties, while 2.51 is past the middle and gives 3.
void TestCore::rounding_data() {
    QTest::addColumn<double>("in");
    QTest::addColumn<qint64>("out");
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("2.51") << 2.51 << qint64(3);
    QTest::newRow("17280") << 1440.0 * 12 << qint64(17280);
}

void TestCore::rounding() {
    QFETCH(double, in);
    QFETCH(qint64, out);
    QCOMPARE(roundHalfEven(in), out);
}

void TestCore::cp1251RoundTrip() {
    QCOMPARE(toCp1251(QStringLiteral("ТАВРИ4")), QByteArray::fromHex("D2C0C2D0C834"));
    QCOMPARE(fromCp1251(QByteArray::fromHex("D2C0C2D0C838")), QStringLiteral("ТАВРИ8"));
    bool ok = true;
    // The second character is Chinese and has no code in the code page, so ok must turn false.
    toCp1251(QStringLiteral("a\u4e2d"), &ok);
    QVERIFY(!ok);
    QVERIFY(isCp1251(QStringLiteral("Гп+0")));
    // Every byte of the code page comes back as itself.
    QByteArray all;
    // This includes 0x98, to which Windows-1251 assigns no character: decoding must still give it
    // one that encodes back to 0x98.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Set to false first, so that the check below proves toCp1251 reports success itself.
    ok = false;
    QCOMPARE(toCp1251(fromCp1251(all), &ok), all);
    QVERIFY(ok);
}

// Each character gives one byte; one without a code, or half a surrogate pair, gives 0x1A
// and ok false, wherever it stands.
void TestCore::cp1251Encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    // Builds the text one UTF-16 unit at a time, so that a NUL, U+FEFF or half a surrogate pair
    // gets in unchanged.
    const auto s = [](std::initializer_list<char16_t> units) {
        QString t;
        for (char16_t u : units)
            t += QChar(u);
        return t;
    };
    QTest::newRow("letters") << QStringLiteral("Ёё Яa№") << QByteArray::fromHex("A8B820DF61B9")
                             << true;
    QTest::newRow("NUL is a character") << s({0, u'x'}) << QByteArray::fromHex("0078") << true;
    QTest::newRow("empty") << QString() << QByteArray() << true;
    QTest::newRow("U+FEFF inside")
        << s({u'a', 0xFEFF, u'b'}) << QByteArray::fromHex("611A62") << false;
    QTest::newRow("U+FEFF first") << s({0xFEFF, u'a'}) << QByteArray::fromHex("1A61") << false;
    QTest::newRow("zero width space") << s({u'a', 0x200B}) << QByteArray::fromHex("611A") << false;
    QTest::newRow("U+FFF0") << s({0xFFF0}) << QByteArray::fromHex("1A") << false;
    QTest::newRow("noncharacter U+FDD0")
        << s({0xFDD0, u'b'}) << QByteArray::fromHex("1A62") << false;
    QTest::newRow("noncharacter U+FFFF")
        << s({u'a', 0xFFFF}) << QByteArray::fromHex("611A") << false;
    QTest::newRow("trailing high surrogate")
        << s({u'a', 0xD800}) << QByteArray::fromHex("611A") << false;
    QTest::newRow("high surrogate before a letter")
        << s({0xD83D, u'b'}) << QByteArray::fromHex("1A62") << false;
    QTest::newRow("lone low surrogate")
        << s({u'a', 0xDE00}) << QByteArray::fromHex("611A") << false;
    // Four units but three characters: the pair D83D DE00 counts once and gives a single 0x1A, not
    // two.
    QTest::newRow("a pair is one character")
        << s({u'a', 0xD83D, 0xDE00, u'b'}) << QByteArray::fromHex("611A62") << false;
    QTest::newRow("invisible character outside the plane")
        << s({0xDB40, 0xDC01, u'c'}) << QByteArray::fromHex("1A63") << false;
    QTest::newRow("CJK") << s({u'a', 0x4E2D}) << QByteArray::fromHex("611A") << false;
}

void TestCore::cp1251Encode() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected value, so a call that leaves it untouched fails the
    // test.
    bool got = !ok;
    QCOMPARE(toCp1251(text, &got), bytes);
    QCOMPARE(got, ok);
    QCOMPARE(isCp1251(text), ok);
}

namespace {
// Sets the bytes alone and leaves the rest of the signature at its defaults; the row with bytes 2
// and 3 changed relies on those.
FileSignature tav4Sig() {
    FileSignature s;
    s.bytes = toCp1251(QStringLiteral("ТАВРИ4"));
    return s;
}
} // namespace

// The rows also fix which error wins. Nine bytes of garbage have both a wrong signature and a
// wrong length, and BadSignature is reported; a wrong length after a good signature is an IoError.
void TestCore::fileDecode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("records");
    const QByteArray sig = toCp1251(QStringLiteral("ТАВРИ4"));
    const QByteArray rec = DevFrame::make(CmdWrite, 3, 2).toByteArray();
    QByteArray sig23 = sig;
    // Positions count from 0, so these are the third and fourth bytes. A file that differs only
    // here must still load.
    sig23[2] = 'x';
    sig23[3] = 'y';
    QTest::newRow("signature only") << sig << int(CfgReadResult::Ok) << 0;
    QTest::newRow("two records") << sig + rec + rec << int(CfgReadResult::Ok) << 2;
    QTest::newRow("bytes 2,3 differ") << sig23 + rec << int(CfgReadResult::Ok) << 1;
    QTest::newRow("Tavris-08") << toCp1251(QStringLiteral("ТАВРИ8")) + rec
                               << int(CfgReadResult::BadSignature) << 0;
    QTest::newRow("empty") << QByteArray() << int(CfgReadResult::IoError) << 0;
    QTest::newRow("5 bytes") << sig.left(5) << int(CfgReadResult::IoError) << 0;
    // 6 + 6 + 2 bytes: the two left over reject the whole file, and the complete record before
    // them is not returned either.
    QTest::newRow("odd length") << sig + rec + QByteArray("ab") << int(CfgReadResult::IoError) << 0;
    QTest::newRow("odd length, wrong signature")
        << QByteArray("garbage!!") << int(CfgReadResult::BadSignature) << 0;
    // Neither the command byte 0x99 nor the zero CRC stops the load: decoding only splits the
    // bytes into records, so a caller who cares has to check crcValid.
    QTest::newRow("bad crc loads")
        << sig + QByteArray::fromHex("990300020000") << int(CfgReadResult::Ok) << 1;
}

void TestCore::fileDecode() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(int, records);
    const CfgReadResult r = decodeConfigFile(tav4Sig(), bytes);
    QCOMPARE(int(r.status), status);
    QCOMPARE(int(r.records.size()), records);
    if (status == CfgReadResult::IoError)
        QVERIFY(!r.error.isEmpty());
}

void TestCore::fileWriteKeepsOldOnFailure() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.vsg"));
    WriteList l;
    l.add(3, 2);
    QString err;
    QVERIFY(writeConfigFile(path, encodeConfigFile(tav4Sig(), l), &err));
    // Read back with plain QFile rather than readConfigFile, so the bytes on disk are checked
    // without help from the decoder.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), toCp1251(QStringLiteral("ТАВРИ4")) + QByteArray::fromHex("3B0300024BE4"));
    f.close();
    // Into a folder that does not exist: fails with a message and creates nothing.
    QVERIFY(!writeConfigFile(dir.filePath(QStringLiteral("no/such/x.vsg")), QByteArray("x"), &err));
    QVERIFY(!err.isEmpty());
    // After the failed write the first file must still load with its single record.
    const CfgReadResult r = readConfigFile(path, tav4Sig());
    QCOMPARE(int(r.status), int(CfgReadResult::Ok));
    QCOMPARE(r.records.at(0), DevFrame::make(CmdWrite, 3, 2));
}

// What a load may be pointed at besides a configuration file. Only a regular file is read, no
// open() blocks, and no more is read than the size limit allows.
void TestCore::fileReadErrors_data() {
    // The kind is a keyword that fileReadErrors turns into a file. A kind starting with a slash is
    // used as the path itself, and "missing" matches no branch, so nothing is created for it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("folder") << QStringLiteral("folder") << int(CfgReadResult::IoError);
    QTest::newRow("missing") << QStringLiteral("missing") << int(CfgReadResult::IoError);
    QTest::newRow("FIFO") << QStringLiteral("fifo") << int(CfgReadResult::IoError);
    QTest::newRow("socket") << QStringLiteral("socket") << int(CfgReadResult::IoError);
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << int(CfgReadResult::IoError);
    QTest::newRow("/dev/null") << QStringLiteral("/dev/null") << int(CfgReadResult::IoError);
    QTest::newRow("one record above the limit")
        << QStringLiteral("above") << int(CfgReadResult::IoError);
    QTest::newRow("sparse 1 GB") << QStringLiteral("sparse") << int(CfgReadResult::IoError);
    QTest::newRow("largest accepted") << QStringLiteral("largest") << int(CfgReadResult::Ok);
}

void TestCore::fileReadErrors() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("x.vsg"));
    const QByteArray nativePath = QFile::encodeName(path);
    const QByteArray sig = toCp1251(QStringLiteral("ТАВРИ4"));
    std::unique_ptr<QThread> writer;
    int sock = -1;
    // Makes a file of exactly this size, signature included. resize fills the rest with zeros,
    // which decode as records because their content is not checked.
    auto writeSized = [&](qint64 size) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(sig);
        QVERIFY(f.resize(size));
    };
    if (kind == QStringLiteral("folder")) {
        path = dir.path();
    } else if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(nativePath.constData(), 0600), 0);
        // A writer that comes late: an open() that waits for one would take a second.
        writer.reset(QThread::create([nativePath] {
            QThread::msleep(1000);
            // With O_NONBLOCK this open fails at once when nobody has the FIFO open for reading,
            // so the thread ends even though the reader is long gone. If a reader is stuck
            // waiting, it succeeds and frees it, and the test fails on time instead of hanging.
            const int fd = ::open(nativePath.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }));
        writer->start();
    } else if (kind == QStringLiteral("socket")) {
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed, so the path copied below stays NUL terminated; the strict length check keeps
        // room for that zero.
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        QVERIFY(size_t(nativePath.size()) < sizeof a.sun_path);
        std::memcpy(a.sun_path, nativePath.constData(), size_t(nativePath.size()));
        // Binding is enough to create the socket's entry in the folder; nothing needs to listen on
        // it.
        QCOMPARE(::bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    } else if (kind.startsWith(QLatin1Char('/'))) {
        path = kind;
    } else if (kind == QStringLiteral("above")) {
        // The smallest multiple of 6 above the limit. With a limit of 100 it would be 96 + 6 =
        // 102. Keeping to whole records leaves the size as the only reason to refuse the file.
        writeSized(MaxConfigFileSize / 6 * 6 + 6);
    } else if (kind == QStringLiteral("sparse")) {
        writeSized(qint64(1) << 30);
    } else if (kind == QStringLiteral("largest")) {
        // The largest multiple of 6 within the limit. With a limit of 100 that is 96 bytes, or 16
        // groups of six; the signature takes one, which leaves the 15 records expected below.
        writeSized(MaxConfigFileSize / 6 * 6);
    }
    QElapsedTimer t;
    t.start();
    const CfgReadResult r = readConfigFile(path, tav4Sig());
    // The bound must stay well under the writer's delay of 1000 ms, or an open that waited for the
    // writer would pass unnoticed.
    QVERIFY2(t.elapsed() < 500, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
    QCOMPARE(int(r.status), status);
    if (status == CfgReadResult::IoError)
        QVERIFY(!r.error.isEmpty());
    else
        QCOMPARE(qint64(r.records.size()), MaxConfigFileSize / 6 - 1);
    // A QThread must not be destroyed while it runs, so the FIFO row lasts about a second even
    // when the read returns at once.
    if (writer)
        writer->wait();
    if (sock >= 0)
        ::close(sock);
}

// Runs with a QCoreApplication only, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
