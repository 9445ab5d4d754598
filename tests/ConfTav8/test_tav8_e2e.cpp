// The eight-zone panel configurator writes through the real serial port class on a
// pseudo-terminal to the simulated device; the device's memory must hold the write list.
#include "ptyrig.h"
#include "pumpwait.h"
#include "tav8fixture.h"

class TestTav8E2E : public QObject {
    Q_OBJECT
private slots:
    void writeWithExpanderAndModules();
};

void TestTav8E2E::writeWithExpanderAndModules() {
    PtyRig rig;
    QVERIFY(rig.ok());
    PumpWait::setClosing(false);
    Tav8Fixture f(rig.port.get());
    QVERIFY(f.created);
    QVERIFY(f.shown);
    QVERIFY(PtyRig::waitFor([&] { return f.form->wrBtn()->isEnabled(); }, 3000));

    // An expander with a zone off, two output modules with conditions.
    f.page(TA_Form::PageDV);
    Tav8Fixture::tick(f.listDV(), 7, true);
    f.click(f.dvZoneGrid(), 3, 1);
    f.page(TA_Form::PageGRN);
    Tav8Fixture::tick(f.listGRN(), 14, true);
    f.addRef(QStringLiteral("08_08"));
    f.addRef(QStringLiteral("00_02"));
    Tav8Fixture::tick(f.listGRN(), 1, true);
    f.logGroup()->setItemIndex(1);
    f.addRef(QStringLiteral("08_01"));
    QVERIFY(f.prompter.boxes.isEmpty());

    f.form->wrBtn()->click();
    const WriteList sent = f.form->writeList();
    QCOMPARE(sent.count(), 214 + 2 * 16);
    QVERIFY(PtyRig::waitFor(
        [&] { return !f.form->link().writing() && f.form->writeList().isEmpty(); }, 20000));

    const FrameDevice d = rig.snapshot();
    QCOMPARE(d.writeFrames(), sent.count() + 1); // record 0 twice
    QCOMPARE(int(d.writtenAddresses().size()), sent.count());
    for (int i = 0; i < sent.count(); ++i) {
        const DevFrame& r = sent.at(i);
        QCOMPARE(int(d.writtenAddresses()[size_t(i)]), int(r.address()));
        QCOMPARE(int(d.memory()[r.address()]), int(r.Data));
    }
    // A few bytes read straight from the device: DB-08 zone 3 off, the blocks of ГРН-14
    // and ГРН-01 with their logic.
    QCOMPARE(int(d.memory()[648]), 1);
    QCOMPARE(int(d.memory()[512 + 8 * 8 + 2]), 0x00);
    QCOMPARE(int(d.memory()[670]), 1);
    QCOMPARE(int(d.memory()[992]), 8 * 8 + 7);
    QCOMPARE(int(d.memory()[993]), 1);
    QCOMPARE(int(d.memory()[994]), 255);
    QCOMPARE(int(d.memory()[1022]), 1);
    QCOMPARE(int(d.memory()[1009]), 2);
    QCOMPARE(int(d.memory()[784]), 8 * 8);
    QVERIFY(f.prompter.boxes.isEmpty());
    QCOMPARE(f.form->gauge()->value(), 0);
}

QTEST_MAIN(TestTav8E2E)
#include "test_tav8_e2e.moc"
