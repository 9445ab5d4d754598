// The four-zone panel configurator's real window writing through the real serial port class
// on a pseudo-terminal to the simulated device: after the write the device memory holds the
// form's write list, and the line carried the list's records plus record 0 once more.
#include "ptywindow.h"
#include "tav4rig.h"

using namespace tav4test;

namespace {

struct Run : support::PtyWindow<TA_Form> {
    explicit Run(const FrameFaults& faults = {}) : PtyWindow(tav4Profile(), faults) {
        QObject::connect(form->gauge(), &QProgressBar::valueChanged,
                         [this](int v) { gaugeMax = std::max(gaugeMax, v); });
    }
    // The list the write button will build, taken by a save (the write frees its list).
    std::vector<DevFrame> expectedList(const QTemporaryDir& dir) {
        prompter.saveAnswers.push_back(dir.filePath(QStringLiteral("Tv4_e2e.vsg")));
        form->itemSave()->trigger();
        return form->writeList().records();
    }
    bool write() {
        QTest::mouseClick(form->wrBtn(), Qt::LeftButton);
        return PtyRig::waitFor(
            [this] { return !form->link().writing() && form->writeList().isEmpty(); }, 15000);
    }
    void compareMemory(const std::vector<DevFrame>& want) {
        const FrameDevice d = rig.snapshot();
        QCOMPARE(static_cast<int>(d.writtenAddresses().size()), 75);
        for (const DevFrame& f : want) {
            QVERIFY2(d.written(f.address()), qPrintable(QString::number(f.address())));
            QCOMPARE(static_cast<int>(d.memory()[f.address()]), static_cast<int>(f.Data));
        }
    }

    int gaugeMax = 0;
};

} // namespace

class TestTav4E2E : public QObject {
    Q_OBJECT
private slots:
    void writeReachesDeviceMemory();
    void loadedFileIsWritten();
    void rejectedFrameIsSentAgain();
};

void TestTav4E2E::writeReachesDeviceMemory() {
    Run r;
    QVERIFY(r.start());
    // A state off the factory settings, set through the widgets.
    QTest::mouseClick(r.form->findChild<QCheckBox*>(QStringLiteral("CheckTLF")), Qt::LeftButton);
    auto* grn = r.form->findChild<StringGrid*>(QStringLiteral("GrnGrid"));
    auto* on = r.form->findChild<StringGrid*>(QStringLiteral("GrnOnGrid"));
    QTest::mouseClick(grn->viewport(), Qt::LeftButton, Qt::NoModifier, grn->cellCenter(2, 1));
    QTest::mouseClick(on->viewport(), Qt::LeftButton, Qt::NoModifier, on->cellCenter(2, 1));
    QTest::mouseClick(on->viewport(), Qt::LeftButton, Qt::NoModifier, on->cellCenter(2, 4));

    QTemporaryDir dir;
    const std::vector<DevFrame> want = r.expectedList(dir);
    QCOMPARE(static_cast<int>(want.size()), 75);
    // The save sent nothing: the device has seen polls only.
    QCOMPARE(r.rig.snapshot().writeFrames(), 0);

    QVERIFY(r.write());
    const FrameDevice d = r.rig.snapshot();
    QCOMPARE(d.writeFrames(), 76);
    // Record 0 twice, then records 1 to 74, in the list's order.
    QCOMPARE(static_cast<int>(d.writeLog().size()), 76);
    QVERIFY(d.writeLog()[0] == want[0]);
    for (int i = 0; i < 75; ++i)
        QVERIFY(d.writeLog()[static_cast<size_t>(i + 1)] == want[static_cast<size_t>(i)]);
    r.compareMemory(want);
    QCOMPARE(static_cast<int>(d.memory()[800]), 0);
    QCOMPARE(static_cast<int>(d.memory()[801]), 3);
    QCOMPARE(static_cast<int>(d.memory()[3]), 3);
    QCOMPARE(r.gaugeMax, 100);
    QVERIFY(r.form->gauge()->isHidden());
    QVERIFY(r.prompter.boxes.isEmpty());

    // The exit question answered No: the program goes on and the link keeps polling.
    r.form->itemExit()->trigger();
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text,
             QStringLiteral("Вы действительно хотите завершить программу?"));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Завершение работы"));
    QCOMPARE(r.prompter.boxes[0].flags, quint32(0x40124));
    QVERIFY(!r.form->closeConfirmed());
    const int polls = r.rig.snapshot().polls();
    QVERIFY(PtyRig::waitFor([&] { return r.rig.snapshot().polls() > polls + 3; }, 3000));
    QVERIFY(r.form->wrBtn()->isEnabled());
    // Answered Yes: the port is closed and the list freed.
    r.prompter.answer(MsgResult::Yes);
    r.form->itemExit()->trigger();
    QCOMPARE(r.prompter.boxes.size(), 2);
    QVERIFY(r.form->closeConfirmed());
    QVERIFY(!r.rig.port->isOpen());
}

void TestTav4E2E::loadedFileIsWritten() {
    Run r;
    QVERIFY(r.start());
    QTemporaryDir dir;
    const QString path = writeTemp(
        dir, QStringLiteral("Tv4_in.vsg"),
        signature() + records(QStringLiteral("3=05 14=20 87=3C 41=2C 42=01 671=01 248=01 "
                                             "80=11 24=84 25=00 26=04 27=80 16=FF 17=00 18=C8 "
                                             "19=D0 657=FF 658=FF 659=01 660=FF 661=FF 662=FF "
                                             "663=FF 664=FF 665=FF 666=FF 667=FF 668=FF 669=FF "
                                             "670=FF 1008=FF 1009=FF 1010=02 1011=FF 816=00 "
                                             "817=03 818=FF 819=FF")));
    r.form->loadFile(path);
    QVERIFY(r.prompter.boxes.isEmpty());
    const std::vector<DevFrame> want = r.expectedList(dir);
    QVERIFY(r.write());
    QCOMPARE(r.rig.snapshot().writeFrames(), 76);
    r.compareMemory(want);
    const FrameDevice d = r.rig.snapshot();
    // The file's values as the device received them again.
    const int expected[][2] = {{3, 0x05},   {14, 0x20},  {87, 0x3C}, {41, 0x2C},  {42, 0x01},
                               {248, 0x01}, {80, 0x11},  {25, 0x00}, {26, 0x04},  {27, 0x00},
                               {16, 0xFF},  {17, 0xC8},  {19, 0xD0}, {659, 0x01}, {1010, 0x02},
                               {816, 0x00}, {817, 0x03}, {818, 0xFF}};
    for (const auto& e : expected)
        QVERIFY2(d.memory()[static_cast<size_t>(e[0])] == e[1], qPrintable(QString::number(e[0])));
}

void TestTav4E2E::rejectedFrameIsSentAgain() {
    FrameFaults f;
    f.nakFrame = 9;
    Run r(f);
    QVERIFY(r.start());
    QTemporaryDir dir;
    const std::vector<DevFrame> want = r.expectedList(dir);
    QVERIFY(r.write());
    QCOMPARE(r.rig.snapshot().writeFrames(), 77);
    r.compareMemory(want);
    QVERIFY(r.prompter.boxes.isEmpty());
}

QTEST_MAIN(TestTav4E2E)
#include "test_tav4_e2e.moc"
