// The GRN module configurator writing to the device emulator over a pseudo-terminal through
// the real serial port classes.
#include "grnexpected.h"
#include "grnform.h"
#include "grnprofile.h"
#include "ptyrig.h"
#include "scriptedprompter.h"
#include <QComboBox>
#include <QtTest>

class TestGrnE2e : public QObject {
    Q_OBJECT
private slots:
    void factoryWriteReachesDevice();
};

void TestGrnE2e::factoryWriteReachesDevice() {
    PtyRig rig;
    QVERIFY(rig.ok());
    const ConfProfile profile = grnProfile();
    ScriptedPrompter prompter;
    GrnForm form(profile, *rig.port, prompter);
    QVERIFY(form.formCreate());
    form.show();
    QVERIFY(form.formShow());
    QVERIFY(PtyRig::waitFor([&] { return form.link().connected(); }, 5000));
    QVERIFY(form.wrBtn()->isEnabled());

    form.editAccount()->setCurrentIndex(form.editAccount()->findText(QStringLiteral("11")));
    form.wrBtn()->click();
    const WriteList sent = form.writeList();
    QCOMPARE(sent.toByteArray().toHex(' '), grnFactoryFile11().mid(6).toHex(' '));
    QVERIFY(PtyRig::waitFor(
        [&] { return rig.snapshot().writeFrames() >= 39 && !form.link().writing(); }, 20000));
    QVERIFY(prompter.boxes.isEmpty());

    const FrameDevice dev = rig.snapshot();
    // Record 0 twice (the button's own send and the first acknowledge), then records 1 to 37.
    QCOMPARE(dev.writeFrames(), 39);
    const std::vector<DevFrame>& log = dev.writeLog();
    QCOMPARE(int(log.size()), 39);
    QCOMPARE(log[0], sent.at(0));
    for (int i = 0; i < 38; ++i)
        QCOMPARE(log[static_cast<size_t>(i + 1)].toByteArray().toHex(' '),
                 sent.at(i).toByteArray().toHex(' '));
    // The device memory holds the write list, and nothing else was written.
    QCOMPARE(int(dev.writtenAddresses().size()), 38);
    for (int i = 0; i < 38; ++i) {
        const DevFrame& f = sent.at(i);
        QCOMPARE(dev.writtenAddresses()[static_cast<size_t>(i)], f.address());
        QCOMPARE(int(dev.memory()[f.address()]), int(f.Data));
    }
    QCOMPARE(int(dev.memory()[53]), 0xB4);
    QCOMPARE(int(dev.memory()[52]), 0xB3);
    // The end of the write freed the list and hid the gauge; the link goes on.
    QVERIFY(form.writeList().isEmpty());
    QVERIFY(!form.gauge()->isVisible());
    QVERIFY(PtyRig::waitFor([&] { return rig.snapshot().polls() > dev.polls(); }, 5000));
}

QTEST_MAIN(TestGrnE2e)
#include "test_grne2e.moc"
