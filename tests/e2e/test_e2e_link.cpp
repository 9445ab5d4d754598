// End-to-end runs of the shared window and link through the real serial port class on a
// pseudo-terminal, against the simulated device.
#include "ptyrig.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include "testform.h"
#include <QtTest>

namespace {
struct Run {
    explicit Run(const FrameFaults& faults = {}) : rig(faults) {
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
    // The program keeps working: the form still builds lists and answers its menu.
    QTest::qWait(300);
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
