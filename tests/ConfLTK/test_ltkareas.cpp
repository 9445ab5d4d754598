// The text and dial areas and the field conversions of the communicator configurators, without
// widgets. Expected frames are worked out by hand (CRC-16, high byte first).
#include "ltkareas.h"
#include "ltkcodes.h"
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray hex(const char* h) {
    return QByteArray::fromHex(QByteArray(h));
}

std::vector<DevFrame> recordsOf(const QString& text) {
    // "144:2B 145:37" -> records with those addresses and data.
    std::vector<DevFrame> out;
    const QStringList items = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QStringList p = item.split(QLatin1Char(':'));
        out.push_back(DevFrame::make(CmdWrite, static_cast<quint16>(p[0].toUInt()),
                                     static_cast<quint8>(p[1].toUInt(nullptr, 16))));
    }
    return out;
}

} // namespace

class TestLtkAreas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void areas_data();
    void areas();
    void areaFailures_data();
    void areaFailures();
    void dialCodes_data();
    void dialCodes();
    void readBack_data();
    void readBack();
    void dialRoundTrip_data();
    void dialRoundTrip();
    void codes_data();
    void codes();
    void gain_data();
    void gain();
    void account_data();
    void account();
    void savePreset_data();
    void savePreset();
    void restore_data();
    void restore();
    void pin();
    void pinSetting_data();
    void pinSetting();

private:
    QTemporaryDir m_settingsDir;
};

void TestLtkAreas::initTestCase() {
    QVERIFY(m_settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void TestLtkAreas::areas_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dial");
    QTest::addColumn<QByteArray>("frames");
    QTest::addColumn<int>("given");

    QTest::newRow("empty GSM number") << 144 << QString() << false << hex("3B90000FBB20") << 0;
    QTest::newRow("+7901") << 144 << QStringLiteral("+7901") << false
                           << hex("3B90002BDFC6"
                                  "3B9100373B4B"
                                  "3B92003983D5"
                                  "3B93003025CC"
                                  "3B940031B07D"
                                  "3B95000F50D0")
                           << 1;
    // A number of blanks alone stores nothing and is not a given number.
    QTest::newRow("blanks only") << 144 << QStringLiteral("    ") << false << hex("3B90000FBB20")
                                 << 0;
    QTest::newRow("blanks only, dial")
        << 96 << QStringLiteral("  ") << true << hex("3B60000F5872") << 0;
    QTest::newRow("digits between blanks") << 96 << QStringLiteral("  123 ") << true
                                           << hex("3B600001B9BC"
                                                  "3B610002BEEF"
                                                  "3B620003F79E"
                                                  "3B63000F0122")
                                           << 1;
    QTest::newRow("control characters cut") << 96 << QStringLiteral("\t5\r\n") << true
                                            << hex("3B600005F938"
                                                   "3B61000F6F42")
                                            << 1;
    QTest::newRow("8г495") << 96 << QStringLiteral("8г495") << true
                           << hex("3B6000082895"
                                  "3B61000D4F00"
                                  "3B6200048779"
                                  "3B63000961E4"
                                  "3B64000525F8"
                                  "3B65000FB382")
                           << 1;
    QTest::newRow("8U495 as 8г495") << 96 << QStringLiteral("8U495") << true
                                    << hex("3B6000082895"
                                           "3B61000D4F00"
                                           "3B6200048779"
                                           "3B63000961E4"
                                           "3B64000525F8"
                                           "3B65000FB382")
                                    << 1;
    QTest::newRow("8П") << 112 << QStringLiteral("8П") << true
                        << hex("3B7000086BF6"
                               "3B71000E3C00"
                               "3B72000F7571")
                        << 1;
    QTest::newRow("Cyrillic text in code page 1251") << 400 << QStringLiteral("Те") << false
                                                     << hex("3B9001D292C1"
                                                            "3B9101E5E345"
                                                            "3B92010FE671")
                                                     << 1;
    QTest::newRow("fifteen characters fill the area")
        << 176 << QStringLiteral("123456789012345") << false
        << hex("3BB00031EA7B"
               "3BB10032ED28"
               "3BB20033A459"
               "3BB30034E38E"
               "3BB40035763F"
               "3BB50036716C"
               "3BB60037381D"
               "3BB70038FEC2"
               "3BB80039C2D2"
               "3BB9003064CB"
               "3BBA00312DBA"
               "3BBB00322AE9"
               "3BBC0033BF58"
               "3BBD0034F88F"
               "3BBE0035B1FE"
               "3BBF000F11D7")
        << 1;
}

void TestLtkAreas::areas() {
    QFETCH(int, base);
    QFETCH(QString, text);
    QFETCH(bool, dial);
    QFETCH(QByteArray, frames);
    QFETCH(int, given);
    WriteList list;
    const AreaResult r = dial ? AddDialRecords(list, static_cast<quint16>(base), text)
                              : AddTextRecords(list, static_cast<quint16>(base), text);
    QVERIFY(r.ok());
    QCOMPARE(r.given, given);
    QCOMPARE(list.toByteArray().toHex(' '), frames.toHex(' '));
}

void TestLtkAreas::areaFailures_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dial");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("message");

    QTest::newRow("dial code 10 read back")
        << QStringLiteral("8:5") << true << int(AreaResult::BadChar) << QStringLiteral(":")
        << QStringLiteral("':' - недопустимое целое значение");
    QTest::newRow("blank inside a dial number")
        << QStringLiteral("12 34") << true << int(AreaResult::BadChar) << QStringLiteral(" ")
        << QStringLiteral("' ' - недопустимое целое значение");
    QTest::newRow("plus in a dial number")
        << QStringLiteral("+7") << true << int(AreaResult::BadChar) << QStringLiteral("+")
        << QStringLiteral("'+' - недопустимое целое значение");
    QTest::newRow("digit of another script")
        << QStringLiteral("1\u0661") << true << int(AreaResult::BadChar) << QStringLiteral("\u0661")
        << QStringLiteral("'\u0661' - недопустимое целое значение");
    QTest::newRow("text without a code")
        << QStringLiteral("+7\U0001F600") << false << int(AreaResult::NoCode)
        << QStringLiteral("\U0001F600")
        << QStringLiteral("Символ '\U0001F600' не может быть записан в устройство");
    QTest::newRow("text of 16 characters")
        << QStringLiteral("1234567890123456") << false << int(AreaResult::TooLong)
        << QStringLiteral("1234567890123456")
        << QStringLiteral("Текст '1234567890123456' не помещается в память устройства");
    QTest::newRow("dial of 16 digits")
        << QStringLiteral("1234567890123456") << true << int(AreaResult::TooLong)
        << QStringLiteral("1234567890123456")
        << QStringLiteral("Текст '1234567890123456' не помещается в память устройства");
}

void TestLtkAreas::areaFailures() {
    QFETCH(QString, text);
    QFETCH(bool, dial);
    QFETCH(int, status);
    QFETCH(QString, named);
    QFETCH(QString, message);
    WriteList list;
    list.add(5, 3);
    const AreaResult r = dial ? AddDialRecords(list, 96, text) : AddTextRecords(list, 144, text);
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.text, named);
    QCOMPARE(r.given, 0);
    QCOMPARE(areaErrorText(r), message);
    // Nothing of the failed area is appended.
    QCOMPARE(list.count(), 1);
}

void TestLtkAreas::dialCodes_data() {
    QTest::addColumn<QString>("ch");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("gsmKey");
    const char* digits = "0123456789";
    for (int i = 0; i < 10; ++i)
        QTest::addRow("digit %d", i) << QString(QLatin1Char(digits[i])) << i << true;
    QTest::newRow("U") << QStringLiteral("U") << 13 << false;
    QTest::newRow("u") << QStringLiteral("u") << 13 << false;
    QTest::newRow("Г") << QStringLiteral("Г") << 13 << false;
    QTest::newRow("г") << QStringLiteral("г") << 13 << false;
    QTest::newRow("G") << QStringLiteral("G") << 14 << false;
    QTest::newRow("g") << QStringLiteral("g") << 14 << false;
    QTest::newRow("П") << QStringLiteral("П") << 14 << false;
    QTest::newRow("п") << QStringLiteral("п") << 14 << false;
    QTest::newRow("+") << QStringLiteral("+") << -1 << true;
    QTest::newRow("Latin P") << QStringLiteral("P") << -1 << false;
    QTest::newRow("Cyrillic У") << QStringLiteral("У") << -1 << false;
    QTest::newRow("blank") << QStringLiteral(" ") << -1 << false;
    QTest::newRow("colon") << QStringLiteral(":") << -1 << false;
}

void TestLtkAreas::dialCodes() {
    QFETCH(QString, ch);
    QFETCH(int, code);
    QFETCH(bool, gsmKey);
    QCOMPARE(dialCode(ch[0]), code);
    QCOMPARE(isDialKey(ch[0]), code >= 0);
    QCOMPARE(isGsmKey(ch[0]), gsmKey);
}

void TestLtkAreas::readBack_data() {
    QTest::addColumn<QString>("records");
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("dial");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("taken");

    QTest::newRow("terminator alone is consumed")
        << QStringLiteral("144:0F 145:31") << 0 << false << 15 << QString() << 1;
    QTest::newRow("terminator left for the walk") << QStringLiteral("144:2B 145:37 146:0F 3:03")
                                                  << 0 << false << 15 << QStringLiteral("+7") << 2;
    QTest::newRow("records taken whatever their addresses")
        << QStringLiteral("144:31 9:32 1000:33 147:0F") << 0 << false << 15 << QStringLiteral("123")
        << 3;
    QTest::newRow("dial letters") << QStringLiteral("96:08 97:0D 98:04 99:0E 100:0F") << 0 << true
                                  << 15 << QStringLiteral("8г4п") << 4;
    QTest::newRow("dial codes outside the table") << QStringLiteral("96:0A 97:0B 98:0C 99:0F") << 0
                                                  << true << 15 << QStringLiteral(":;<") << 3;
    QTest::newRow("file ends inside the area")
        << QStringLiteral("5:03 144:31 145:32") << 1 << false << 15 << QStringLiteral("12") << 2;
    QTest::newRow("at most 15 characters")
        << QStringLiteral("96:01 97:02 98:03 99:04 100:05 101:06 102:07 103:08 104:09 105:00 "
                          "106:01 107:02 108:03 109:04 110:05 111:06 112:0F")
        << 0 << true << 15 << QStringLiteral("123456789012345") << 15;
    QTest::newRow("longer areas on request") << QStringLiteral("400:61 401:62 402:63 403:0F") << 0
                                             << false << 2 << QStringLiteral("ab") << 2;
    QTest::newRow("code page 1251")
        << QStringLiteral("144:D2 145:E5 146:0F") << 0 << false << 15 << QStringLiteral("Те") << 2;
}

void TestLtkAreas::readBack() {
    QFETCH(QString, records);
    QFETCH(int, pos);
    QFETCH(bool, dial);
    QFETCH(int, maxChars);
    QFETCH(QString, text);
    QFETCH(int, taken);
    const auto recs = recordsOf(records);
    const AreaRead r = dial ? readDialArea(recs, pos, maxChars) : readTextArea(recs, pos, maxChars);
    QCOMPARE(r.text, text);
    QCOMPARE(r.taken, taken);
}

void TestLtkAreas::dialRoundTrip_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("8г495") << QStringLiteral("8г495") << QStringLiteral("8г495");
    QTest::newRow("8U495") << QStringLiteral("8U495") << QStringLiteral("8г495");
    QTest::newRow("8П") << QStringLiteral("8П") << QStringLiteral("8п");
    QTest::newRow("gGuU") << QStringLiteral("gGuU") << QStringLiteral("ппгг");
}

void TestLtkAreas::dialRoundTrip() {
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    WriteList list;
    QVERIFY(AddDialRecords(list, 96, typed).ok());
    const AreaRead r = readDialArea(list.records(), 0);
    QCOMPARE(r.text, readBack);
}

void TestLtkAreas::codes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byte");
    QTest::newRow("74") << QStringLiteral("74") << 0x74;
    QTest::newRow("empty gives 0") << QString() << 0;
    QTest::newRow("lower case") << QStringLiteral("a5") << 0xA5;
    QTest::newRow("0A") << QStringLiteral("0A") << 0x0A;
    QTest::newRow("low byte of 1FF") << QStringLiteral("1FF") << 0xFF;
    QTest::newRow("blank first") << QStringLiteral(" 5") << 0;
    QTest::newRow("not hexadecimal") << QStringLiteral("ZZ") << 0;
    QTest::newRow("dollar typed") << QStringLiteral("$5") << 0;
    QTest::newRow("beyond 32 bits") << QStringLiteral("1FFFFFFFF") << 0;
}

void TestLtkAreas::codes() {
    QFETCH(QString, text);
    QFETCH(int, byte);
    QCOMPARE(int(codeByte(text)), byte);
    // Shown back: a cell empties for 0 and 0x0A, the code edits show 00.
    QCOMPARE(cellText(0), QString());
    QCOMPARE(cellText(0x0A), QString());
    QCOMPARE(cellText(0x86), QStringLiteral("86"));
    QCOMPARE(cellText(0x05), QStringLiteral("05"));
    QCOMPARE(codeText(0), QStringLiteral("00"));
    QCOMPARE(codeText(0x0A), QStringLiteral("0A"));
    QCOMPARE(switchOnText(0x0A), QString());
    QCOMPARE(switchOnText(0), QStringLiteral("00"));
}

void TestLtkAreas::gain_data() {
    QTest::addColumn<double>("ku");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("back");
    QTest::newRow("1") << 1.0 << 1 << 1.0;
    QTest::newRow("2") << 2.0 << 0 << 2.0;
    QTest::newRow("3") << 3.0 << 2 << 3.0;
    QTest::newRow("4") << 4.0 << 3 << 4.0;
    QTest::newRow("1.5 rounds to 2") << 1.5 << 0 << 2.0;
    QTest::newRow("2.5 rounds to 2") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5 rounds to 4") << 3.5 << 3 << 4.0;
}

void TestLtkAreas::gain() {
    QFETCH(double, ku);
    QFETCH(int, code);
    QFETCH(double, back);
    QCOMPARE(int(gainCode(ku)), code);
    // Bits 7-6 of address 10 read back; the protocol bits do not disturb them.
    QCOMPARE(gainFromByte(static_cast<quint8>(code << 6 | 0x0C)), back);
}

void TestLtkAreas::account_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: refused
    QTest::newRow("12AB") << QStringLiteral("12AB") << 0x12AB;
    QTest::newRow("0000") << QStringLiteral("0000") << 0;
    QTest::newRow("lower case digits") << QStringLiteral("ffff") << 0xFFFF;
    QTest::newRow("12G4") << QStringLiteral("12G4") << -1;
    QTest::newRow("three characters") << QStringLiteral("12A") << -1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("blank inside") << QStringLiteral("12 4") << -1;
}

void TestLtkAreas::account() {
    QFETCH(QString, text);
    QFETCH(int, value);
    const auto v = parseAccount(text);
    QCOMPARE(v.has_value(), value >= 0);
    if (v)
        QCOMPARE(int(*v), value);
    QCOMPARE(accountText(0x12, 0xAB), QStringLiteral("12AB"));
}

void TestLtkAreas::savePreset_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("preset");
    QTest::newRow("mode 0") << QStringLiteral("12AB") << 0 << QStringLiteral("12ABltk4");
    QTest::newRow("mode 1") << QStringLiteral("12AB") << 1 << QStringLiteral("12ABltk8");
    QTest::newRow("mode 2") << QStringLiteral("12AB") << 2 << QStringLiteral("12ABltkS");
    QTest::newRow("mode 3") << QStringLiteral("12AB") << 3 << QStringLiteral("12ABltkM");
    QTest::newRow("mode 4") << QStringLiteral("12AB") << 4 << QStringLiteral("12ABltkU");
    QTest::newRow("no mode") << QStringLiteral("12AB") << -1 << QStringLiteral("12AB");
    QTest::newRow("separators dropped") << QStringLiteral("../x") << 1 << QStringLiteral("..xltk8");
    QTest::newRow("backslash dropped") << QStringLiteral("a\\b") << 4 << QStringLiteral("abltkU");
    QTest::newRow("absolute path") << QStringLiteral("/etc") << 0 << QStringLiteral("etcltk4");
}

void TestLtkAreas::savePreset() {
    QFETCH(QString, account);
    QFETCH(int, mode);
    QFETCH(QString, preset);
    QCOMPARE(savePresetName(account, mode), preset);
}

void TestLtkAreas::restore_data() {
    QTest::addColumn<int>("breakRestore");
    QTest::addColumn<int>("shortRestore");
    QTest::addColumn<int>("code");
    QTest::newRow("both 86") << 0x86 << 0x86 << 0x86;
    QTest::newRow("break only") << 0x86 << 0 << 0x86;
    QTest::newRow("both empty") << 0 << 0 << 0;
    QTest::newRow("short circuit only") << 0 << 0x77 << 0x77;
    QTest::newRow("break wins") << 0x86 << 0x77 << 0x86;
}

void TestLtkAreas::restore() {
    QFETCH(int, breakRestore);
    QFETCH(int, shortRestore);
    QFETCH(int, code);
    QCOMPARE(int(restoreCode(static_cast<quint8>(breakRestore), static_cast<quint8>(shortRestore))),
             code);
}

void TestLtkAreas::pin() {
    QVERIFY(isPinComplete(QStringLiteral("5183")));
    QVERIFY(!isPinComplete(QStringLiteral("518")));
    QVERIFY(!isPinComplete(QStringLiteral("51 3")));
    QVERIFY(!isPinComplete(QStringLiteral("51a3")));
    QVERIFY(!isPinComplete(QStringLiteral("51834")));
    QVERIFY(!isPinComplete(QString()));
    using B = std::array<quint8, 4>;
    QCOMPARE(pinBytes(QStringLiteral("2468"), true), (B{{0x32, 0x34, 0x36, 0x38}}));
    QCOMPARE(pinBytes(QStringLiteral("2468"), false), (B{{0, 0, 0, 0}}));
    QCOMPARE(pinBytes(QStringLiteral("24"), true), (B{{0x32, 0x34, 0x20, 0x20}}));
    QCOMPARE(pinFromBytes(B{{0x35, 0x31, 0x00, 0x33}}, 4), QStringLiteral("51 3"));
    QCOMPARE(pinFromBytes(B{{0x35, 0x31, 0x38, 0x33}}, 2), QStringLiteral("51  "));
}

void TestLtkAreas::pinSetting_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("pin");
    QTest::newRow("absent") << QVariant() << QStringLiteral("5183");
    QTest::newRow("set") << QVariant(QStringLiteral("2468")) << QStringLiteral("2468");
    QTest::newRow("too short") << QVariant(QStringLiteral("12")) << QStringLiteral("5183");
    QTest::newRow("not digits") << QVariant(QStringLiteral("abcd")) << QStringLiteral("5183");
}

void TestLtkAreas::pinSetting() {
    QFETCH(QVariant, stored);
    QFETCH(QString, pin);
    {
        QSettings s(QSettings::UserScope, QStringLiteral("Tavris"), QStringLiteral("LTK"));
        if (stored.isValid())
            s.setValue(QString::fromLatin1(PinSettingKey), stored);
        else
            s.remove(QString::fromLatin1(PinSettingKey));
    }
    QCOMPARE(defaultPin(), pin);
    QSettings s(QSettings::UserScope, QStringLiteral("Tavris"), QStringLiteral("LTK"));
    QVERIFY(s.fileName().startsWith(m_settingsDir.path()));
    s.remove(QString::fromLatin1(PinSettingKey));
}

QTEST_GUILESS_MAIN(TestLtkAreas)
#include "test_ltkareas.moc"
