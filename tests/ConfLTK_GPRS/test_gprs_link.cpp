// The link of the LTK-GPRS configurator: the watchdog of 5 ticks after a first poll of 2, and
// a write that the write button only prepares: the answer to the poll in flight sends the
// first record, so every record goes out once. First on a test port, frame by frame; then the
// real window through the real serial port class on a pseudo-terminal against the simulated
// device.
#include "gprsrig.h"
#include "ptywindow.h"

using namespace gprstest;

namespace {

const QByteArray Poll = hex("23 01 01 01 B8 B2");
const QByteArray Ack(1, char(ReplyAck));

struct PtyRun : support::PtyWindow<GprsForm> {
    explicit PtyRun(const FrameFaults& faults = {}) : PtyWindow(gprsProfile(), faults) {}
    template <class T> T* child(const QString& name) const { return form->findChild<T*>(name); }
};

// The typical configuration on a form of the pseudo-terminal run.
void typical(GprsForm& form) {
    auto edit = [&form](const char* name) {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    edit("EditAccount")->setText(QStringLiteral("12AB"));
    edit("EditApn1")->setText(QStringLiteral("vpn"));
    edit("EditIP1")->setText(QStringLiteral("10.0.0.1"));
    edit("EditIP")->setText(QStringLiteral("1.2.3.4"));
    edit("EditAPN_PBL1")->setText(QStringLiteral("inet"));
    edit("PGSM1")->setText(QStringLiteral("+7901"));
    edit("PTL1")->setText(QStringLiteral("8г495"));
    const QString order[] = {GSM, TL, GPRS};
    for (int n = 0; n < 3; ++n) {
        auto* c = form.findChild<QComboBox*>(QStringLiteral("ComboCh%1").arg(n + 1));
        c->setCurrentIndex(c->findText(order[n]));
    }
}

} // namespace

class TestGprsLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void watchdogTicks();
    void writeStartsWithTheNextAnswer();
    void repeatRequestDuringWrite();
    void writeWhileOffline();
    void writeReachesDeviceMemory();
    void silentDeviceIsPolledEvery5Ticks();
};

void TestGprsLink::watchdogTicks() {
    Rig r;
    const int trigger = r.form->link().linkTrigger();
    QCOMPARE(r.port.sent, Poll);
    QCOMPARE(r.port.armedTicks(trigger), 2);
    QVERIFY(!r.form->wrBtn()->isEnabled());
    r.port.sent.clear();

    r.port.inject(Ack);
    QVERIFY(r.form->wrBtn()->isEnabled());
    QCOMPARE(r.port.sent, Poll);
    QCOMPARE(r.port.armedTicks(trigger), 5);
    QCOMPARE(r.form->statusText(), QString());

    // No answer: the link counts as lost, the poll is repeated every 5 ticks.
    r.port.sent.clear();
    QVERIFY(r.port.fire(trigger));
    QCOMPARE(r.form->statusText(), QStringLiteral("Нет связи"));
    QVERIFY(!r.form->wrBtn()->isEnabled());
    QCOMPARE(r.port.sent, Poll);
    QCOMPARE(r.port.armedTicks(trigger), 5);
    QVERIFY(r.port.fire(trigger));
    QCOMPARE(r.port.armedTicks(trigger), 5);

    // A repeat request outside a write re-arms with 5 as well.
    r.port.inject(Ack);
    r.port.sent.clear();
    r.port.inject(QByteArray(1, char(ReplyNak)));
    QCOMPARE(r.port.sent, QByteArray());
    QCOMPARE(r.port.armedTicks(trigger), 5);
}

void TestGprsLink::writeStartsWithTheNextAnswer() {
    Rig r;
    const int trigger = r.form->link().linkTrigger();
    r.port.inject(Ack); // the device answers; the next poll is in flight
    r.typical();
    r.port.sent.clear();

    int gaugeMax = 0;
    QObject::connect(r.form->gauge(), &QProgressBar::valueChanged,
                     [&gaugeMax](int v) { gaugeMax = std::max(gaugeMax, v); });
    QTest::mouseClick(r.form->wrBtn(), Qt::LeftButton);
    // The button prepares the write and sends nothing; the watchdog is off.
    const std::vector<DevFrame> list = r.form->writeList().records();
    const int n = static_cast<int>(list.size());
    QCOMPARE(n, 83);
    QCOMPARE(r.port.sent, QByteArray());
    QCOMPARE(r.port.delayedTicks, 0);
    QVERIFY(r.form->link().writing());
    QCOMPARE(r.form->link().sentBytes(), 0);
    QCOMPARE(r.form->link().totalBytes(), 6 * n);
    QCOMPARE(r.port.armedTicks(trigger), 0);
    QVERIFY(r.form->gauge()->isVisible());

    // The answer to the poll in flight sends record 0; each answer the next record.
    for (int i = 0; i < n; ++i) {
        r.port.inject(Ack);
        const QList<QByteArray> frames = r.port.takeFrames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0], list[static_cast<size_t>(i)].toByteArray());
        QCOMPARE(r.form->link().recIndex(), i + 1);
    }
    QCOMPARE(r.form->link().sentBytes(), 6 * n);
    QCOMPARE(gaugeMax, 100);
    // The answer to the last record ends the write.
    r.port.inject(Ack);
    QCOMPARE(r.port.sent, QByteArray());
    QVERIFY(!r.form->link().writing());
    QVERIFY(r.form->writeList().isEmpty());
    QVERIFY(r.form->gauge()->isHidden());
    QCOMPARE(r.port.armedTicks(trigger), 5);
    QVERIFY(r.prompter.boxes.isEmpty());
    // The next answer is a poll answer again.
    r.port.inject(Ack);
    QCOMPARE(r.port.sent, Poll);
}

void TestGprsLink::repeatRequestDuringWrite() {
    Rig r;
    r.port.inject(Ack);
    r.typical();
    r.form->wrBtnClick();
    const std::vector<DevFrame> list = r.form->writeList().records();
    r.port.sent.clear();
    // A repeat request before any record went out sends record 0.
    r.port.inject(QByteArray(1, char(ReplyNak)));
    QCOMPARE(r.port.takeFrames(), QList<QByteArray>{list[0].toByteArray()});
    QCOMPARE(r.form->link().recIndex(), 0);
    for (int i = 0; i < 6; ++i)
        r.port.inject(Ack);
    r.port.sent.clear();
    // After record 5: record 5 again, then record 6.
    r.port.inject(QByteArray(1, char(ReplyNak)));
    QCOMPARE(r.port.takeFrames(), QList<QByteArray>{list[5].toByteArray()});
    r.port.inject(Ack);
    QCOMPARE(r.port.takeFrames(), QList<QByteArray>{list[6].toByteArray()});
}

// Offline: the menu builds the list and sends nothing; the watchdog never runs.
void TestGprsLink::writeWhileOffline() {
    ConfProfile profile = gprsProfile();
    FakeComPort port;
    port.openResult = false;
    ScriptedPrompter prompter;
    prompter.answer(MsgResult::Yes);
    GprsForm form(profile, port, prompter);
    QVERIFY(form.formCreate());
    QVERIFY(form.formShow());
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes[0].text,
             QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"));
    QCOMPARE(prompter.boxes[0].flags, quint32(0x40034));
    QCOMPARE(form.statusText(), QStringLiteral("Автономный"));
    typical(form);
    form.itemWr()->trigger();
    QCOMPARE(form.writeList().count(), 83);
    QCOMPARE(port.sent, QByteArray());
    QVERIFY(!form.link().writing());
}

void TestGprsLink::writeReachesDeviceMemory() {
    PtyRun r;
    QVERIFY(r.start());
    QVERIFY(r.rig.port->settings().softwareFlowControl);
    typical(*r.form);
    // The list the button will build, taken by a save first (which sends nothing).
    QTemporaryDir dir;
    r.prompter.saveAnswers.push_back(dir.filePath(QStringLiteral("12ABltk4.vsg")));
    r.form->itemSave()->trigger();
    const std::vector<DevFrame> want = r.form->writeList().records();
    QCOMPARE(static_cast<int>(want.size()), 83);
    QCOMPARE(r.rig.snapshot().writeFrames(), 0);

    QTest::mouseClick(r.form->wrBtn(), Qt::LeftButton);
    QVERIFY(r.form->link().writing());
    QCOMPARE(r.form->link().sentBytes(), 0); // the button itself sent nothing
    QVERIFY(PtyRig::waitFor(
        [&r] { return !r.form->link().writing() && r.form->writeList().isEmpty(); }, 15000));

    const FrameDevice d = r.rig.snapshot();
    // Every record once, in the list's order.
    QCOMPARE(d.writeFrames(), 83);
    QCOMPARE(static_cast<int>(d.writeLog().size()), 83);
    for (size_t i = 0; i < want.size(); ++i)
        QVERIFY2(d.writeLog()[i] == want[i], qPrintable(QString::number(i)));
    for (const DevFrame& f : want)
        QCOMPARE(static_cast<int>(d.memory()[f.address()]), static_cast<int>(f.Data));
    // Address 4 twice with the same value; the device holds the configuration's bytes.
    QCOMPARE(static_cast<int>(d.memory()[2]), 0x36);
    QCOMPARE(static_cast<int>(d.memory()[3]), 0x07);
    QCOMPARE(static_cast<int>(d.memory()[24]), 0x83);
    QCOMPARE(static_cast<int>(d.memory()[400]), int('v'));
    QCOMPARE(static_cast<int>(d.memory()[711]), 0x0F);
    // Nothing beyond the areas' terminators was written.
    QVERIFY(!d.written(404));
    QVERIFY(!d.written(712));
    QVERIFY(!d.written(768));
    QVERIFY(r.prompter.boxes.isEmpty());
    QVERIFY(r.form->gauge()->isHidden());
    // The link goes back to polling.
    const int polls = d.polls();
    QVERIFY(PtyRig::waitFor([&r, polls] { return r.rig.snapshot().polls() > polls + 2; }, 3000));
    QVERIFY(r.form->wrBtn()->isEnabled());
}

// A device that stops answering is polled every 5 ticks (275 ms), not every 2.
void TestGprsLink::silentDeviceIsPolledEvery5Ticks() {
    FrameFaults f;
    f.silentAfter = 20;
    PtyRun r(f);
    QVERIFY(r.start());
    QVERIFY(PtyRig::waitFor([&r] { return r.form->statusText() == QStringLiteral("Нет связи"); },
                            3000));
    const int before = r.rig.snapshot().framesReceived();
    QTest::qWait(1400);
    const int polls = r.rig.snapshot().framesReceived() - before;
    // 1400 ms / 275 ms is about 5; a 2-tick watchdog would have sent about 12.
    QVERIFY2(polls >= 2 && polls <= 8, qPrintable(QString::number(polls)));
    QVERIFY(!r.form->wrBtn()->isEnabled());
}

QTEST_MAIN(TestGprsLink)
#include "test_gprs_link.moc"
