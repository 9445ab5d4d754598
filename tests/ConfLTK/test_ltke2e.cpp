// The LTK communicator configurator writing a simulated device through the real serial port on
// a pseudo-terminal, with software flow control on the line.
#include "ltkform.h"
#include "ltkprofile.h"
#include "ptyrig.h"
#include "scriptedprompter.h"
#include "settingssandbox.h"
#include <QCheckBox>
#include <QLineEdit>
#include <fcntl.h>
#include <map>
#include <set>
#include <termios.h>
#include <unistd.h>

class TestLtkEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writeWithFlowControl();

private:
    support::SettingsSandbox m_settings;
};

void TestLtkEndToEnd::initTestCase() {
    QVERIFY(m_settings.apply());
}

void TestLtkEndToEnd::writeWithFlowControl() {
    PtyRig rig;
    QVERIFY(rig.ok());
    ConfProfile profile = ltkProfile();
    QVERIFY(profile.port.softwareFlowControl);
    ScriptedPrompter prompter;
    LtkForm form(profile, *rig.port, prompter);
    QVERIFY(form.formCreate());
    QVERIFY(rig.port->isOpen());
    QVERIFY(rig.port->settings().softwareFlowControl);
    // The line itself paces with XON/XOFF in both directions.
    {
        const int fd = ::open(rig.path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios t{};
        QCOMPARE(::tcgetattr(fd, &t), 0);
        ::close(fd);
        QVERIFY(t.c_iflag & IXON);
        QVERIFY(t.c_iflag & IXOFF);
        QCOMPARE(int(t.c_cc[VSTART]), 0x11);
        QCOMPARE(int(t.c_cc[VSTOP]), 0x13);
    }
    QVERIFY(form.formShow());
    QVERIFY(PtyRig::waitFor([&] { return form.link().connected(); }, 5000));

    // A configuration whose frames hold the flow-control bytes 0x11 and 0x13 as data.
    form.findChild<QLineEdit*>(QStringLiteral("EditAccount"))->setText(QStringLiteral("1113"));
    form.findChild<QLineEdit*>(QStringLiteral("PGSM1"))->setText(QStringLiteral("+79011121314"));
    form.findChild<QLineEdit*>(QStringLiteral("PGSMT"))->setText(QStringLiteral("+7"));
    form.findChild<QLineEdit*>(QStringLiteral("PTL1"))->setText(QStringLiteral("8г495"));
    form.findChild<QLineEdit*>(QStringLiteral("PTL2"))->setText(QStringLiteral("1113"));
    form.findChild<QCheckBox*>(QStringLiteral("PinCheck"))->setChecked(true);

    form.wrBtnClick();
    QVERIFY(prompter.boxes.isEmpty());
    const std::vector<DevFrame> sent = form.writeList().records();
    QVERIFY(sent.size() > 40);
    QVERIFY(form.link().writing());
    const int frames = static_cast<int>(sent.size()) + 1; // record 0 goes twice
    QVERIFY(PtyRig::waitFor(
        [&] { return !form.link().writing() && rig.snapshot().writeFrames() >= frames; }, 20000));
    QVERIFY(prompter.boxes.isEmpty());

    const FrameDevice dev = rig.snapshot();
    QCOMPARE(dev.writeFrames(), frames);
    // The device's memory holds the last value of every address of the write list, and
    // nothing else was written.
    std::map<quint16, quint8> expected;
    for (const DevFrame& f : sent)
        expected[f.address()] = f.Data;
    std::set<quint16> written(dev.writtenAddresses().begin(), dev.writtenAddresses().end());
    QCOMPARE(written.size(), expected.size());
    for (const auto& [addr, data] : expected) {
        QVERIFY2(written.count(addr), qPrintable(QString::number(addr)));
        QCOMPARE(int(dev.memory()[addr]), int(data));
    }
    QCOMPARE(int(dev.memory()[7]), 0x11);
    QCOMPARE(int(dev.memory()[8]), 0x13);
    QCOMPARE(int(dev.memory()[241]), 0x35); // the PIN filled in by the check box
    QCOMPARE(int(dev.memory()[256]), 0xA5);
    QCOMPARE(int(dev.memory()[1]), 0xFF); // never written
    // The frames arrived in the order of the list (after record 0's repetition).
    const auto& log = dev.writeLog();
    QCOMPARE(log.size(), sent.size() + 1);
    for (size_t i = 0; i < sent.size(); ++i)
        QVERIFY(log[i + 1] == sent[i]);
}

QTEST_MAIN(TestLtkEndToEnd)
#include "test_ltke2e.moc"
