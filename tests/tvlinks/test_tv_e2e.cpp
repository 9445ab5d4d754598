// The universal panel configurator end to end: its real window, the real serial port class on
// a pseudo-terminal and the emulated panel behind it.
#include "fakecomport.h"
#include "ptyrig.h"
#include "tvhost.h"
#include "tvlink.h"
#include "udpport.h"
#include "udprig.h"
#include "unipaneldevice.h"
#include "uvlinks.h"
#include "uvrig.h"
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace uvtest;

namespace {
const QString Connected = QStringLiteral("ППК подключен по USB.");

struct SerialE2e {
    explicit SerialE2e(const UniPanelFaults& f = {}, double scale = 1.0) : faults(f) {
        TvLink::setTimeScale(scale);
        ui.open();
        makeRig();
    }
    ~SerialE2e() {
        links.reset();
        link.reset();
        TvLink::setTimeScale(1.0);
    }

    UniPanelFaults faults;
    QByteArray presetFile;
    UvRig ui;
    std::unique_ptr<PtyRig> pty;
    UdpPort udp;
    std::unique_ptr<TvLink> link;
    std::unique_ptr<UvLinks> links;

    void makeRig() {
        links.reset();
        link.reset();
        pty = std::make_unique<PtyRig>(std::make_unique<UniPanelSerial>(faults), 0);
        if (!presetFile.isEmpty())
            preset(presetFile);
        link = std::make_unique<TvLink>(*pty->port, udp, *ui.form);
        links = std::make_unique<UvLinks>(*ui.form, *link, *pty->port, udp);
    }
    UniPanelSerial device() { return pty->device().snapshot<UniPanelSerial>(); }
    bool connectUsb() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int boxes = static_cast<int>(ui.prompter.boxes.size());
            ui.prompter.answer(MsgResult::Yes); // stay offline if the port cannot be opened
            ui->usb2()->trigger();
            if (ui.prompter.boxes.size() > boxes) {
                // Another program on this machine still reopening a pseudo-terminal it had
                // before holds this one: take a new one.
                ui.prompter.boxes.erase(ui.prompter.boxes.begin() + boxes, ui.prompter.boxes.end());
                makeRig();
                continue;
            }
            ui.prompter.answers.clear();
            return PtyRig::waitFor([&] { return link->state().connected; }, 10000);
        }
        return false;
    }
    bool waitBox(const QString& text, int ms = 20000) {
        return PtyRig::waitFor([&] { return ui.prompter.boxShown(text); }, ms);
    }
    int boxCount(const QString& text) const { return ui.prompter.boxCount(text); }
    // A form that passes every check of the write: one GSM channel.
    static void fill(UvRig& r) {
        r->EditAccount->setText(QStringLiteral("1A2B"));
        r->EditMac->setText(QStringLiteral("305419896"));
        r.chooseChannels({0x11});
        r->PGSM1->setText(QStringLiteral("0501234567"));
        r->PhCntrlEdit->setText(QStringLiteral("0671112233"));
        r->RstSensorEdit->setValue(10);
    }
    void fillForm() { fill(ui); }
    void preset(const QByteArray& file) {
        presetFile = file;
        pty->device().withDevice(
            [&](ByteDevice& d) { QVERIFY(dynamic_cast<UniPanelSerial&>(d).panel.preset(file)); });
    }
};

QByteArray dataBytes(const QByteArray& file) {
    QByteArray out;
    for (int k = 1; k <= 3950; ++k)
        out += file[6 * k + 3];
    return out;
}
} // namespace

class TestTvE2e : public QObject {
    Q_OBJECT
private slots:
    void writeSendsTheSavedFile();
    void readReachesTheFormAndSavesAsTheImage();
    void faults_data();
    void faults();
    void writesStayWholeAfterARepeatRequest();
    void udpLanWriteThenRemoteRead();
    void udpLinkKeepsItsPortWhenTheFormChangesIt();

private:
    QTemporaryDir m_dir;
};

void TestTvE2e::writeSendsTheSavedFile() {
    SerialE2e e;
    QVERIFY(e.pty->ok());
    e.fillForm();
    const QByteArray file = e.ui.save(m_dir.filePath(QStringLiteral("w.t04")));
    QCOMPARE(file.size(), 23706);
    QVERIFY(e.connectUsb());
    QVERIFY(e.ui->wrBtn()->isVisible());
    e.ui.prompter.clear();
    e.ui->wrBtn()->click();
    QVERIFY(e.waitBox(QStringLiteral("Запись конфигурации ППК 1A2B выполнена.")));
    const UniPanelSerial dev = e.device();
    // On the line: the header, then the file after its signature, frame for frame.
    const QByteArray header = QByteArray::fromHex("576e0f0042b4");
    const qsizetype h = dev.received.indexOf(header);
    QVERIFY(h >= 0);
    QCOMPARE(dev.received.mid(h + 6, 23700), file.mid(6));
    QCOMPARE(dev.panel.image(), dataBytes(file));
    QCOMPARE(dev.panel.image(), e.ui->writeList().writeImageBytes(1, 3950));
    QCOMPARE(e.ui->gauge()->isVisible(), false);
    // The form comes back with the panel's next answer.
    QVERIFY(PtyRig::waitFor([&] { return e.ui->itemRead()->isEnabled(); }, 5000));
}

void TestTvE2e::readReachesTheFormAndSavesAsTheImage() {
    SerialE2e e;
    e.fillForm();
    const QByteArray file = e.ui.save(m_dir.filePath(QStringLiteral("r1.t04")));
    e.preset(file);
    e.ui->itemDefault()->trigger();
    QVERIFY(e.ui->EditAccount->text().isEmpty());
    QVERIFY(e.connectUsb());
    e.ui.prompter.clear();
    e.ui->itemRead()->trigger();
    // The message names the panel that was read, not the empty field before it.
    QVERIFY(e.waitBox(QStringLiteral("Чтение конфигурации ППК 1A2B выполнено.")));
    QCOMPARE(e.ui->EditAccount->text(), QStringLiteral("1A2B"));
    QCOMPARE(e.ui->image().bytes(1, 3950), dataBytes(file));
    QVERIFY(PtyRig::waitFor([&] { return e.ui->itemSave()->isEnabled(); }, 5000));
    const QByteArray again = e.ui.save(m_dir.filePath(QStringLiteral("r2.t04")));
    QCOMPARE(firstDifference(again, file), QString());
}

void TestTvE2e::faults_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("15 after record 100") << 0;
    QTest::newRow("25 after record 100") << 1;
    QTest::newRow("bad read frames to the budget") << 2;
    QTest::newRow("two read frames at once") << 3;
    QTest::newRow("read frames split 3 + 3") << 4;
    QTest::newRow("hang-up in a write") << 5;
    QTest::newRow("silent from record 100 on") << 6;
}

void TestTvE2e::faults() {
    QFETCH(int, fault);
    UniPanelFaults f;
    f.nakItem = fault == 0 ? 100 : 0;
    f.failItem = fault == 1 ? 100 : 0;
    f.badCrcItem = fault == 2 ? 50 : 0;
    f.repeat = fault == 2 ? 7 : 1;
    f.twoFramesItem = fault == 3 ? 50 : 0;
    f.splitFrames = fault == 4;
    f.hangupAfter = fault == 5 ? 300 : 0;
    if (fault == 6) {
        f.dropItem = 100;
        f.repeat = 100;
    }
    // The writes that must complete run at a quarter of the periods: at a twentieth the
    // header's 2-s watch is 110 ms, which a loaded machine can pass before the panel's answer
    // is read, and the header sent again lands on the panel as a record.
    SerialE2e e(f, fault == 0 || fault == 1 ? 0.25 : 0.05);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(2);
    e.fillForm();
    const bool write = fault == 0 || fault == 1 || fault == 5 || fault == 6;
    if (!write) {
        // The panel holds another configuration than the form.
        e.ui->EditAccount->setText(QStringLiteral("3C4D"));
        e.preset(e.ui.save(m_dir.filePath(tag + QStringLiteral("-panel.t04"))));
        e.ui->EditAccount->setText(QStringLiteral("1A2B"));
    }
    const QByteArray file = e.ui.save(m_dir.filePath(tag + QStringLiteral("-form.t04")));
    const QByteArray before = file;
    QVERIFY(e.connectUsb());
    e.ui.prompter.clear();
    if (write)
        e.ui->wrBtn()->click();
    else
        e.ui->itemRead()->trigger();
    switch (fault) {
    case 0:
    case 1:
        // The rejected or failed record goes out again and the write completes.
        QVERIFY(e.waitBox(QStringLiteral("Запись конфигурации ППК 1A2B выполнена.")));
        QCOMPARE(e.device().panel.image(), dataBytes(file));
        QCOMPARE(e.boxCount(QStringLiteral("Отказ оборудования")), fault == 1 ? 1 : 0);
        return;
    case 2:
        QVERIFY(e.waitBox(QStringLiteral("Ошибка чтения конфигурации")));
        break;
    case 3:
        // Both frames are dropped; the read stalls until the link trigger restarts the poll.
        QVERIFY(PtyRig::waitFor([&] { return e.ui->statusText() == QStringLiteral("Нет связи"); },
                                10000));
        QVERIFY(PtyRig::waitFor([&] { return e.ui->statusText() == Connected; }, 10000));
        break;
    case 4:
        QVERIFY(e.waitBox(QStringLiteral("Чтение конфигурации ППК 3C4D выполнено.")));
        QCOMPARE(e.ui->EditAccount->text(), QStringLiteral("3C4D"));
        QCOMPARE(e.ui->image().bytes(1, 3950), e.device().panel.image());
        return;
    case 5:
        QVERIFY(e.waitBox(QStringLiteral("USB не подключен!")));
        QCOMPARE(e.ui->statusText(), QStringLiteral("Автономный режим."));
        QCOMPARE(e.link->state().xferMode, char(0));
        QCOMPARE(e.boxCount(QStringLiteral("USB не подключен!")), 1);
        return;
    case 6:
        // The link gives up, and says that the write did not complete.
        QVERIFY(e.waitBox(
            QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена.")));
        QCOMPARE(e.ui.prompter.boxes.size(), 1);
        QCOMPARE(e.ui.prompter.boxes[0].caption, QStringLiteral("Ошибка при записи"));
        QCOMPARE(e.ui.prompter.boxes[0].flags, 0x40010u);
        QCOMPARE(e.ui->statusText(), QStringLiteral("Автономный"));
        QVERIFY(!e.ui->itemWr()->isEnabled() && !e.ui->wrBtn()->isVisible());
        QVERIFY(e.ui->itemSave()->isEnabled());
        return;
    }
    // A failed or stalled read leaves the form as it was.
    QVERIFY(PtyRig::waitFor([&] { return e.ui->itemSave()->isEnabled(); }, 5000));
    const QByteArray after = e.ui.save(m_dir.filePath(tag + QStringLiteral("-after.t04")));
    QCOMPARE(firstDifference(after, before), QString());
}

void TestTvE2e::writesStayWholeAfterARepeatRequest() {
    // Write after write, each with a 15 at a random record, the hundred answers from there on
    // a few milliseconds late, and a record among those lost on the line: the panel must hold
    // every byte of the write each time. Before each write it holds the complement.
    SerialE2e e({}, 0.05);
    e.fillForm();
    const QByteArray expected = dataBytes(e.ui.save(m_dir.filePath(QStringLiteral("nak.t04"))));
    QVERIFY(e.connectUsb());
    const QString done = QStringLiteral("Запись конфигурации ППК 1A2B выполнена.");
    QRandomGenerator rnd(4051);
    for (int i = 0; i < 20; ++i) {
        UniPanelFaults f;
        f.nakItem = rnd.bounded(1, 3800);
        f.lateFrom = f.nakItem;
        f.lateItems = 100;
        f.lateMs = 3;
        f.dropItem = f.nakItem + 50 + rnd.bounded(40);
        e.pty->device().withDevice([&](ByteDevice& d) {
            UniPanelDevice& p = dynamic_cast<UniPanelSerial&>(d).panel;
            p = UniPanelDevice(f);
            for (int a = 1; a <= Uv::ImageSize; ++a)
                p.set(a, static_cast<quint8>(~expected[a - 1]));
        });
        QVERIFY(PtyRig::waitFor([&] { return e.ui->wrBtn()->isVisible(); }, 10000));
        e.ui.prompter.clear();
        e.ui->wrBtn()->click();
        QVERIFY2(e.waitBox(done), qPrintable(QString::number(i)));
        QCOMPARE(e.ui.prompter.boxes.size(), 1);
        QCOMPARE(e.ui->writeList().writeImageBytes(1, Uv::ImageSize), expected);
        const QByteArray got = e.device().panel.image();
        int wrong = 0; // the first address the panel holds wrong
        while (wrong < Uv::ImageSize && got[wrong] == expected[wrong])
            ++wrong;
        QVERIFY2(got == expected, qPrintable(QStringLiteral("write %1, 15 at %2, lost %3: "
                                                            "address %4 wrong")
                                                 .arg(i)
                                                 .arg(f.nakItem)
                                                 .arg(f.dropItem)
                                                 .arg(wrong + 1)));
    }
}

void TestTvE2e::udpLanWriteThenRemoteRead() {
    const quint16 port = freeUdpPort();
    UdpRig panel(std::make_unique<UniPanelUdp>(), port);
    QVERIFY2(panel.ok(), qPrintable(panel.error()));
    FakeComPort com;
    UdpPort udp;
    UvRig ui;
    ui.open();
    TvLink link(com, udp, *ui.form);
    UvLinks links(*ui.form, link, com, udp);
    SerialE2e::fill(ui);
    ui->ConfPortEdit->setText(QString::number(port));
    const QByteArray file = ui.save(m_dir.filePath(QStringLiteral("udp.t04")));

    // LAN: the typed address, then a write of 31 blocks.
    ui.prompter.inputAnswers.push_back(QStringLiteral("127.0.0.2"));
    ui->lan3()->trigger();
    QVERIFY(PtyRig::waitFor([&] { return ui->wrBtn()->isVisible(); }, 5000));
    ui.prompter.clear();
    ui->wrBtn()->click();
    const QString written = QStringLiteral("Запись конфигурации ППК 1A2B выполнена.");
    QVERIFY(PtyRig::waitFor(
        [&] { return !ui.prompter.boxes.isEmpty() && ui.prompter.boxes.last().text == written; },
        10000));
    QCOMPARE(panel.snapshot<UniPanelUdp>().panel.image(), dataBytes(file));
    QCOMPARE(ui->statusText(), QStringLiteral("Автономный режим."));

    // Remote: the panel calls in while the window waits, the user accepts, the read fills
    // the form.
    ui->itemDefault()->trigger();
    ui->ConfPortEdit->setText(QString::number(port));
    ui.prompter.clear();
    ui.prompter.answer(MsgResult::Yes);
    QTimer::singleShot(300, [&] { panel.device().callIn(UniPanelDevice::callIn()); });
    ui->n2()->trigger();
    QCOMPARE(ui.prompter.boxes.size(), 1);
    QCOMPARE(ui.prompter.boxes[0].text, QStringLiteral("IP-адрес удаленного ППК 127.0.0.2:") +
                                            QString::number(port) +
                                            QStringLiteral(". Продолжить?"));
    QVERIFY(ui->whoLbl()->lit());
    QVERIFY(PtyRig::waitFor([&] { return link.state().connected; }, 5000));
    ui->itemRead()->trigger();
    QVERIFY(PtyRig::waitFor(
        [&] {
            return ui.prompter.boxes.last().text ==
                   QStringLiteral("Чтение конфигурации ППК выполнено.");
        },
        10000));
    QCOMPARE(ui->EditAccount->text(), QStringLiteral("1A2B"));
    QVERIFY(!ui->whoLbl()->lit());
    const QByteArray again = ui.save(m_dir.filePath(QStringLiteral("udp2.t04")));
    QCOMPARE(firstDifference(again, file), QString());
}

void TestTvE2e::udpLinkKeepsItsPortWhenTheFormChangesIt() {
    // A read of a panel with a remote channel on another port ticks the remote boxes and
    // changes the port field, as the user can by hand: the live link keeps its port, so the
    // panel's answers still arrive and a write goes through.
    const quint16 port = freeUdpPort();
    const quint16 other = freeUdpPort();
    QVERIFY(other != port);
    UdpRig panel(std::make_unique<UniPanelUdp>(), port);
    QVERIFY2(panel.ok(), qPrintable(panel.error()));
    FakeComPort com;
    UdpPort udp;
    UvRig ui;
    ui.open();
    TvLink link(com, udp, *ui.form);
    UvLinks links(*ui.form, link, com, udp);
    SerialE2e::fill(ui);
    ui->ConfPortEdit->setText(QString::number(port));
    ui.prompter.inputAnswers.push_back(QStringLiteral("127.0.0.2"));
    ui->lan3()->trigger();
    QVERIFY(PtyRig::waitFor([&] { return link.state().connected; }, 5000));
    QCOMPARE(udp.localPort(), port);

    ui->ConfPortEdit->setText(QString::number(other));
    ui->ConfGPRSCheck->setChecked(!ui->ConfGPRSCheck->isChecked());
    ui->ConfEtherCheck->setChecked(!ui->ConfEtherCheck->isChecked());
    QCOMPARE(udp.localPort(), port);
    ui->ConfGPRSCheck->setChecked(false);
    ui->ConfEtherCheck->setChecked(false);
    ui->ConfPortEdit->setText(QString::number(port));

    ui.prompter.clear();
    ui->wrBtn()->click();
    const QString written = QStringLiteral("Запись конфигурации ППК 1A2B выполнена.");
    QVERIFY(PtyRig::waitFor(
        [&] { return !ui.prompter.boxes.isEmpty() && ui.prompter.boxes.last().text == written; },
        10000));
    QCOMPARE(udp.localPort(), port);
}

QTEST_MAIN(TestTvE2e)
#include "test_tv_e2e.moc"
