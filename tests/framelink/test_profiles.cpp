// What each configurator of the serial frame link sets for the shared window, link and files,
// against the values the programs must have.
#include "dv3profile.h"
#include "gprsform.h"
#include "grnprofile.h"
#include "ltkprofile.h"
#include "tav4profile.h"
#include "tav8profile.h"
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(std::function<ConfProfile()>)

class TestProfiles : public QObject {
    Q_OBJECT
private slots:
    void values_data();
    void values();
};

void TestProfiles::values_data() {
    QTest::addColumn<std::function<ConfProfile()>>("make");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<int>("writeTimeoutMs");
    // Signatures: code page 1251 bytes of "ТАВРИ4", "ТАВРИ8", "ТАВРИЛ", "ТАВРИG", "ТАВГРН" and
    // "ТАВ_DB". The communicators' line has XON/XOFF flow control: the device may hold it
    // while it stores, so their write waits longer.
    using Make = std::function<ConfProfile()>;
    QTest::newRow("ConfTav4") << Make(tav4Profile) << QByteArray::fromHex("D2C0C2D0C834") << 2000;
    QTest::newRow("ConfTav8") << Make(tav8Profile) << QByteArray::fromHex("D2C0C2D0C838") << 2000;
    QTest::newRow("ConfLTK") << Make(ltkProfile) << QByteArray::fromHex("D2C0C2D0C8CB") << 10000;
    QTest::newRow("ConfLTK_GPRS") << Make(gprsProfile) << QByteArray::fromHex("D2C0C2D0C847")
                                  << 10000;
    QTest::newRow("ConfQX") << Make(grnProfile) << QByteArray::fromHex("D2C0C2C3D0CD") << 2000;
    QTest::newRow("ConfDV3") << Make(dv3Profile) << QByteArray::fromHex("D2C0C25F4442") << 2000;
}

void TestProfiles::values() {
    QFETCH(std::function<ConfProfile()>, make);
    QFETCH(QByteArray, signature);
    QFETCH(int, writeTimeoutMs);
    const ConfProfile p = make();
    QCOMPARE(p.signature.bytes, signature);
    QCOMPARE(p.writeTimeoutMs, writeTimeoutMs);
}

QTEST_GUILESS_MAIN(TestProfiles)
#include "test_profiles.moc"
