// One write of the DV3 window through the real serial port class on a pseudo-terminal, against
// the simulated device.
#include "dv3form.h"
#include "dv3profile.h"
#include "ptyrig.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include <QAction>
#include <QtTest>

class TestDv3E2E : public QObject {
    Q_OBJECT
private slots:
    void writeReachesDeviceMemory();
};

void TestDv3E2E::writeReachesDeviceMemory() {
    PumpWait::setClosing(false);
    const ConfProfile profile = dv3Profile();
    PtyRig rig;
    QVERIFY(rig.ok());
    ScriptedPrompter prompter;
    DV3Form form(profile, *rig.port, prompter);
    QVERIFY(form.formCreate());
    form.show();
    QVERIFY(form.formShow());
    QVERIFY(PtyRig::waitFor([&] { return form.wrBtn()->isEnabled(); }, 3000));
    QVERIFY(form.itemWr()->isEnabled());

    // Number 0C, loop 3 off, loop 6 with normally open detectors.
    form.accountBox()->setCurrentIndex(11);
    form.zoneGrid()->clickCell(3, 1);
    form.zoneGrid()->clickCell(6, 3);
    QTest::mouseClick(form.wrBtn(), Qt::LeftButton);
    const std::vector<DevFrame> list = form.writeList().records();
    QCOMPARE(int(list.size()), 17);
    QVERIFY(PtyRig::waitFor([&] { return !form.link().writing() && form.writeList().isEmpty(); },
                            10000));

    const FrameDevice d = rig.snapshot();
    // Record 0 twice (the button's own send and the first acknowledge), then records 1 to 16.
    QCOMPARE(d.writeFrames(), 18);
    QCOMPARE(d.writeLog().at(0), list.at(0));
    for (int i = 0; i < 17; ++i)
        QCOMPARE(d.writeLog().at(size_t(i + 1)), list.at(size_t(i)));
    // The device's memory is the write list, in the list's order.
    QCOMPARE(int(d.writtenAddresses().size()), 17);
    for (int i = 0; i < 17; ++i) {
        QCOMPARE(int(d.writtenAddresses()[size_t(i)]), int(list[size_t(i)].address()));
        QCOMPARE(d.memory()[list[size_t(i)].address()], list[size_t(i)].Data);
    }
    QCOMPARE(int(d.memory()[8]), 0x0C);
    const QByteArray loops = QByteArray::fromHex("C8C8C8C8C8C8C8C8"   // 16..23
                                                 "8484008484048484"); // 24..31
    for (int a = 16; a < 32; ++a)
        QCOMPARE(int(d.memory()[size_t(a)]), int(quint8(loops[a - 16])));
    QVERIFY(!d.written(9));
    QVERIFY(prompter.boxes.isEmpty());
    // After the write the menu item stays enabled.
    QVERIFY(form.itemWr()->isEnabled());
}

QTEST_MAIN(TestDv3E2E)
#include "test_dv3_e2e.moc"
