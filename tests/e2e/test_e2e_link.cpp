// End-to-end runs of the shared window and link through the real serial port class on a
// pseudo-terminal, against the simulated device.
#include "ptyrig.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include "testform.h"
#include <QtTest>

namespace {
struct Run {
    explicit Run(const FrameFaults& faults = {}, int replyDelayMs = 1) : rig(faults, replyDelayMs) {
        PumpWait::setClosing(false);
        form = std::make_unique<TestForm>(profile, *rig.port, prompter);
    }
    ~Run() { form.reset(); }
    bool start() {
        if (!rig.ok() || !form->formCreate() || !form->formShow())
            return false;
        return PtyRig::waitFor([this] { return form->wrBtn()->isEnabled(); }, 3000);
    }
    bool waitWriteEnd(int ms = 10000) {
        return PtyRig::waitFor(
            [this] { return !form->link().writing() && form->writeList().isEmpty(); }, ms);
    }
    ConfProfile profile = TestForm::profile();
    PtyRig rig;
    ScriptedPrompter prompter;
    std::unique_ptr<TestForm> form;
};
} // namespace

class TestE2ELink : public QObject {
    Q_OBJECT
private slots:
    void writeReachesDeviceMemory();
    void rejectedFrameIsSentAgain();
    void repeatedWritesStayInStep();
    void garbageBeforeReplyIsHarmless();
    void silentDeviceEndsWriteWithMessage();
    void hangUpFallsBackToNoLink();
    void wrongDeviceType();
};

void TestE2ELink::writeReachesDeviceMemory() {
    Run r;
    QVERIFY(r.start());
    r.form->records = 40;
    r.form->wrBtnClick();
    QVERIFY(r.waitWriteEnd());
    const FrameDevice d = r.rig.snapshot();
    QCOMPARE(d.writeFrames(), 41); // record 0 twice, then 1 to 39
    QCOMPARE(int(d.writtenAddresses().size()), 40);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(int(d.memory()[size_t(100 + i)]), 0x10 + i);
    QVERIFY(r.prompter.boxes.isEmpty());
    // The link goes back to polling and stays up.
    QVERIFY(PtyRig::waitFor([&] { return r.rig.snapshot().polls() > d.polls() + 3; }, 3000));
    QCOMPARE(r.form->statusText(), QString());
}

void TestE2ELink::rejectedFrameIsSentAgain() {
    FrameFaults f;
    f.nakFrame = 4;
    Run r(f);
    QVERIFY(r.start());
    r.form->records = 10;
    r.form->wrBtnClick();
    QVERIFY(r.waitWriteEnd());
    const FrameDevice d = r.rig.snapshot();
    QCOMPARE(d.writeFrames(), 12);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(int(d.memory()[size_t(100 + i)]), 0x10 + i);
}

// Writes pressed in the window while the answer to a poll has been read but not yet handled,
// as happens in use, against a device that answers at once and rejects one frame of each
// write: every write arrives complete.
void TestE2ELink::repeatedWritesStayInStep() {
    Run r({}, 0);
    QVERIFY(r.start());
    r.form->show();
    constexpr int Records = 20;
    r.form->records = Records;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    int pressedWithReplyWaiting = 0;
    for (int w = 0; w < 24; ++w) {
        const int polls = r.rig.snapshot().polls();
        QVERIFY(PtyRig::waitFor(
            [&] { return r.form->link().connected() && r.rig.snapshot().polls() > polls + 2; },
            3000));
        const int nak = rng.bounded(1, Records + 2); // any of the write's frames
        r.rig.device().withDevice(
            [nak](ByteDevice& d) { static_cast<FrameDevice&>(d).rejectWriteFrame(nak); });
        r.form->dataBase = (w * 11) & 0x7F;
        const int framesBefore = r.rig.snapshot().writeFrames();
        bool pressed = false;
        PtyRig::waitFor(
            [&] {
                if (!pressed && r.rig.port->charReady() > 0) {
                    ++pressedWithReplyWaiting;
                    QTest::mouseClick(r.form->wrBtn(), Qt::LeftButton);
                    pressed = true;
                }
                return pressed;
            },
            500);
        if (!pressed)
            QTest::mouseClick(r.form->wrBtn(), Qt::LeftButton);
        QVERIFY(r.waitWriteEnd());
        const FrameDevice d = r.rig.snapshot();
        const QString where =
            QStringLiteral("write %1, NAK of frame %2, seed %3").arg(w).arg(nak).arg(seed);
        QVERIFY2(d.writeFrames() - framesBefore == Records + 2, qPrintable(where));
        for (int i = 0; i < Records; ++i)
            QVERIFY2(d.memory()[size_t(100 + i)] == r.form->dataBase + i, qPrintable(where));
        QVERIFY(r.prompter.boxes.isEmpty());
    }
    qInfo("%d of 24 writes pressed with a poll's answer waiting", pressedWithReplyWaiting);
}

void TestE2ELink::garbageBeforeReplyIsHarmless() {
    FrameFaults f;
    f.garbageFrame = 6;
    Run r(f);
    QVERIFY(r.start());
    r.form->records = 10;
    r.form->wrBtnClick();
    QVERIFY(r.waitWriteEnd());
    const FrameDevice d = r.rig.snapshot();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(int(d.memory()[size_t(100 + i)]), 0x10 + i);
}

void TestE2ELink::silentDeviceEndsWriteWithMessage() {
    Run r;
    QVERIFY(r.start());
    r.form->link().setWriteTimeoutMs(300);
    r.form->records = 2000; // far more than fits in the time before we pull the plug
    r.form->wrBtnClick();
    QVERIFY(PtyRig::waitFor([&] { return r.rig.snapshot().writeFrames() > 5; }, 5000));
    // A silent device: stop the emulator's reading side.
    QMetaObject::invokeMethod(
        &r.rig.device(), [&] { r.rig.device().setSilent(true); }, Qt::BlockingQueuedConnection);
    QVERIFY(PtyRig::waitFor([&] { return !r.form->link().writing(); }, 5000));
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text,
             QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."));
    QCOMPARE(r.form->writeList().count(), 2000);
}

void TestE2ELink::hangUpFallsBackToNoLink() {
    FrameFaults f;
    f.hangupAfter = 12;
    Run r(f);
    QVERIFY(r.start());
    r.form->records = 50;
    r.form->wrBtnClick();
    QVERIFY(PtyRig::waitFor([&] { return r.rig.device().hungUp(); }, 5000));
    QVERIFY(
        PtyRig::waitFor([&] { return r.form->statusText() == QStringLiteral("Нет связи"); }, 5000));
    QVERIFY(!r.form->wrBtn()->isEnabled());
    // The write was cut short and says so once, whichever of the lost line and the write
    // time-out comes first.
    QTest::qWait(2500);
    QCOMPARE(r.prompter.boxes.size(), 1);
    QCOMPARE(r.prompter.boxes[0].text,
             QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена."));
    QCOMPARE(r.prompter.boxes[0].caption, QStringLiteral("Ошибка при записи"));
    // The program keeps working: the form still builds lists and answers its menu.
    r.form->itemDefaultClick();
    QCOMPARE(r.form->edit->text(), QStringLiteral("10"));
}

void TestE2ELink::wrongDeviceType() {
    FrameFaults f;
    f.wrongType = true;
    Run r(f);
    QVERIFY(r.rig.ok());
    QVERIFY(r.form->formCreate());
    QVERIFY(r.form->formShow());
    QVERIFY(PtyRig::waitFor([&] { return r.prompter.boxes.size() >= 2; }, 3000));
    QCOMPARE(r.prompter.boxes[0].text, QStringLiteral("Ошибка выбора типа ППК!"));
    QCOMPARE(r.prompter.boxes[1].caption, QStringLiteral("Завершение работы"));
    QVERIFY(!r.rig.port->isOpen());
}

QTEST_MAIN(TestE2ELink)
#include "test_e2e_link.moc"
