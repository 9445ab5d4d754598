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
    QTest::addColumn<int>("writeTimeoutMs");
    // The communicators' line has XON/XOFF flow control: the device may hold it while it stores.
    QTest::newRow("ConfTav4") << std::function<ConfProfile()>(tav4Profile) << 2000;
    QTest::newRow("ConfTav8") << std::function<ConfProfile()>(tav8Profile) << 2000;
    QTest::newRow("ConfLTK") << std::function<ConfProfile()>(ltkProfile) << 10000;
    QTest::newRow("ConfLTK_GPRS") << std::function<ConfProfile()>(gprsProfile) << 10000;
    QTest::newRow("ConfQX") << std::function<ConfProfile()>(grnProfile) << 2000;
    QTest::newRow("ConfDV3") << std::function<ConfProfile()>(dv3Profile) << 2000;
}

void TestProfiles::values() {
    QFETCH(std::function<ConfProfile()>, make);
    QFETCH(int, writeTimeoutMs);
    const ConfProfile p = make();
    QCOMPARE(p.writeTimeoutMs, writeTimeoutMs);
}

QTEST_GUILESS_MAIN(TestProfiles)
#include "test_profiles.moc"
