// The serial link of the universal panel configurator on the fake port: frames out, answers
// in, triggers fired by the test.
#include "crc16.h"
#include "fakecomport.h"
#include "filebytes.h"
#include "tvhost.h"
#include <QRandomGenerator>
#include <QtTest>

namespace {
using support::hex;

// A read data frame of the panel: CRC high byte first.
QByteArray panelFrame(int address, quint8 data) {
    // The CRC covers only the four bytes filled here: kind, address low byte, address high byte,
    // data. With the two CRC bytes appended a frame is six bytes long. For address 3950, which is
    // 0x0F6E, the address bytes are 6E and then 0F.
    QByteArray f(4, '\0');
    f[0] = 'R';
    f[1] = static_cast<char>(address & 0xFF);
    f[2] = static_cast<char>(address >> 8);
    f[3] = static_cast<char>(data);
    const quint16 crc = Crc16(f);
    f += static_cast<char>(crc >> 8);
    f += static_cast<char>(crc & 0xFF);
    return f;
}

// The frame the link sends to look for the panel and repeats while it is idle. Tests compare the
// port's traffic with it, or with several copies joined, to prove that nothing else went out.
const QByteArray Poll = hex("53010101c7fa");

// One link with its own ports and host. The link is built from the three members above it, so it
// must stay declared last: members are constructed in order of declaration and destroyed in
// reverse.
struct Rig {
    FakeComPort com;
    UdpPort udp;
    FakeTvHost host;
    TvLink link{com, udp, host};

    // The handles are asked from the link at each call and not kept, because they change: they
    // exist only once the port has been opened, and the poll handle is back at 0 after the link
    // has closed it.
    int poll() const { return link.pollTrigger(); }
    int linkT() const { return link.linkTrigger(); }
    int nak() const { return link.nakTrigger(); }
    int repoll() const { return link.repollTrigger(); }
    // Takes the link through opening and the panel's first answer, 01. The opening poll is then
    // cleared from the port's record, so a test that follows sees only the traffic it causes
    // itself.
    void connectPanel() {
        link.usbClick();
        com.inject(hex("01"));
        com.sent.clear();
    }
    // A read started and accepted, with frame 1 just before `upTo` taken.
    void readUpTo(int upTo, const QByteArray& image) {
        // Needs a connected link, since a read asked for without one does nothing. The 06 is the
        // panel accepting the request, and data frames follow it.
        link.startRead();
        com.inject(hex("06"));
        // Panel addresses start at 1 and image offsets at 0, so frame a carries image[a - 1]. With
        // upTo = 3951 the loop sends the whole image, and only the end frame is left for the
        // caller.
        for (int a = 1; a < upTo; ++a)
            com.inject(panelFrame(a, static_cast<quint8>(image[a - 1])));
        com.sent.clear();
    }
};
} // namespace

// Every test builds its own Rig, so no link state passes from one to the next. A slot whose name
// ends in _data supplies the rows for the slot of the same name without that ending; Qt Test pairs
// them by name.
class TestUsbLink : public QObject {
    Q_OBJECT
private slots:
    void openingPollsAndConnects() {
        Rig r;
        r.link.usbClick();
        QCOMPARE(r.com.settings().baudRate, 115200);
        QCOMPARE(r.com.openCalls, 1);
        // Four triggers, created in the order link, poll, NAK, repoll.
        QVERIFY(r.linkT() > 0);
        QCOMPARE(r.poll(), r.linkT() + 1);
        QCOMPARE(r.nak(), r.linkT() + 2);
        QCOMPARE(r.repoll(), r.linkT() + 3);
        QCOMPARE(r.host.status(), QStringLiteral("Подключение..."));
        QCOMPARE(r.com.sent, Poll);
        QCOMPARE(r.com.armedTicks(r.poll()), 36);
        // The search budget starts at 1115 resends. The first poll does not count against it.
        QCOMPARE(r.link.state().retryCount, 1115);
        QCOMPARE(r.link.state().linkKind, 2);
        QCOMPARE(r.link.state().linkMode, 2);
        QVERIFY(!r.host.itemOn(TvLinkHost::ItemWr));

        r.com.inject(hex("01"));
        QCOMPARE(r.host.status(), QStringLiteral("ППК подключен по USB."));
        QVERIFY(r.link.state().connected);
        QVERIFY(r.host.wrShown && r.host.gaugeShown);
        QVERIFY(r.host.itemOn(TvLinkHost::ItemWr | TvLinkHost::ItemRead));

        // The poll goes on; each resend costs budget, each answer restores it.
        r.com.sent.clear();
        // Two unanswered polls take the budget from 1115 to 1113, and the answer below puts it
        // back to 1115.
        QVERIFY(r.com.fire(r.poll()));
        QVERIFY(r.com.fire(r.poll()));
        QCOMPARE(r.com.sent, Poll + Poll);
        QCOMPARE(r.link.state().retryCount, 1113);
        // An 01 on a link that is already connected must not write the status again, so the number
        // of statuses is taken before the answer and compared after it.
        const int statuses = r.host.statuses.size();
        r.com.inject(hex("01"));
        QCOMPARE(r.host.statuses.size(), statuses);
        QCOMPARE(r.link.state().retryCount, 1115);
        QVERIFY(r.com.timerTriggerArmed(r.poll()));
    }

    void openingFails_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("closes");
        QTest::newRow("yes: offline") << int(MsgResult::Yes) << 0;
        QTest::newRow("no: the form closes") << int(MsgResult::No) << 1;
    }
    void openingFails() {
        QFETCH(int, answer);
        QFETCH(int, closes);
        // Both answers leave the link in the same offline state. The only difference is whether
        // the form is asked to close, which is what the closes column holds.
        Rig r;
        r.com.openResult = false;
        r.host.boxes.answer(MsgResult(answer));
        r.link.usbClick();
        QCOMPARE(r.host.boxes.boxes.size(), 1);
        QCOMPARE(
            r.host.boxes.boxes[0].text,
            QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"));
        QCOMPARE(r.host.boxes.boxes[0].caption, QStringLiteral("Оборудование"));
        QCOMPARE(r.host.boxes.boxes[0].flags, 0x14u);
        QCOMPARE(r.host.closeFormCalls, closes);
        QCOMPARE(r.host.status(), QStringLiteral("Автономный"));
        QCOMPARE(r.link.state().linkKind, 0);
        QVERIFY(r.link.state().udpIgnore);
        QVERIFY(r.com.sent.isEmpty());
    }

    void writeSendsHeaderThenTheRecordsItStartedWith() {
        Rig r;
        r.connectPanel();
        QByteArray img = patternImage();
        // Gives record 3876 a known data byte, so that its complete frame, CRC included, can be
        // compared with fixed bytes further down. 3876 is 0x0F24, hence the address bytes 24 0F
        // there.
        img[3876 - 1] = 0x0A;
        UvWriteList list = buildList(img);
        r.link.startWrite(list);
        list.clear(); // the form rebuilding its list does not touch the transfer
        QVERIFY(!r.host.uiEnabled);
        // The header has the shape of a record, with 0x0F6E = 3950 in the address field and a data
        // byte of 0. No record goes out before the panel has answered it.
        QCOMPARE(r.com.sent, hex("576e0f0042b4"));
        QCOMPARE(r.com.armedTicks(r.poll()), 36);
        QCOMPARE(r.host.status(), QStringLiteral("ППК подключен по USB. Запись..."));
        r.com.sent.clear();
        // Each 06 releases exactly one record: the first acknowledges the header and lets out
        // record 1, the 3950th acknowledges record 3949 and lets out record 3950. The wait for an
        // answer grows from 36 ticks for the header to 500 for a record.
        for (int a = 1; a <= 3950; ++a) {
            r.com.inject(hex("06"));
            QCOMPARE(r.com.armedTicks(r.poll()), 500);
        }
        const QList<QByteArray> frames = r.com.takeFrames();
        QCOMPARE(frames.size(), 3950);
        QCOMPARE(frames[0], UvWriteList::frame(0x57, 1, static_cast<quint8>(img[0])).toByteArray());
        QCOMPARE(frames[3875], hex("57240f0a64cf"));
        // The last record starts with the same three bytes as the header, because both carry 3950
        // in the address field. The address bytes alone therefore cannot tell the two apart.
        QCOMPARE(frames[3949].left(3), hex("576e0f"));
        QCOMPARE(r.host.gauge, 100);
        QVERIFY(r.host.boxes.boxes.isEmpty());
        // The end follows the acknowledgement of the last record.
        r.com.inject(hex("06"));
        QCOMPARE(r.host.boxes.boxes.size(), 1);
        QCOMPARE(r.host.boxes.boxes[0].text,
                 QStringLiteral("Запись конфигурации ППК 1234 выполнена."));
        QCOMPARE(r.host.boxes.boxes[0].caption, QStringLiteral("Конфигурирование"));
        QCOMPARE(r.host.boxes.boxes[0].flags, 0x40040u);
        QCOMPARE(r.com.sent, Poll);
        // The end of a write drops the connection and polls afresh. The form stays disabled until
        // the panel answers that poll with 01, so no second transfer can be started in between.
        QVERIFY(!r.link.state().connected);
        QCOMPARE(r.link.state().xferMode, char(0));
        QVERIFY(!r.host.gaugeShown);
        QVERIFY(!r.host.uiEnabled);
        r.com.inject(hex("01"));
        QVERIFY(r.host.uiEnabled);
    }

    void readReachesTheFormOnlyWhenComplete_data() {
        QTest::addColumn<bool>("ackWithFrame1");
        QTest::addColumn<bool>("split");
        QTest::newRow("06 alone, whole frames") << false << false;
        QTest::newRow("06 with frame 1, frames in halves") << true << true;
    }
    void readReachesTheFormOnlyWhenComplete() {
        QFETCH(bool, ackWithFrame1);
        QFETCH(bool, split);
        Rig r;
        r.connectPanel();
        const QByteArray img = patternImage(11);
        r.link.startRead();
        QCOMPARE(r.com.sent, hex("526e0f000708"));
        // Until the panel accepts the request the poll trigger is the watch, at 91 ticks. After
        // the 06 it is disarmed and the link trigger takes over at 182 ticks, renewed while frames
        // arrive.
        QCOMPARE(r.com.armedTicks(r.poll()), 91);
        QCOMPARE(r.host.status(), QStringLiteral("ППК подключен по USB. Чтение..."));
        QCOMPARE(r.host.firstPageShown, 1);
        r.com.sent.clear();
        // In the split rows a frame arrives as two events of three bytes. The link has to collect
        // them, and must not answer the first half as though it were a bad frame.
        auto feed = [&](const QByteArray& f) {
            if (split) {
                r.com.inject(f.left(3));
                r.com.inject(f.mid(3));
            } else {
                r.com.inject(f);
            }
        };
        if (ackWithFrame1) {
            // Seven bytes in one event: the acceptance and a whole frame behind it. The link must
            // take off the 06 and still use the six bytes that remain.
            r.com.inject(hex("06") + panelFrame(1, static_cast<quint8>(img[0])));
        } else {
            r.com.inject(hex("06"));
            QVERIFY(!r.com.timerTriggerArmed(r.poll()));
            QCOMPARE(r.com.armedTicks(r.linkT()), 182);
            feed(panelFrame(1, static_cast<quint8>(img[0])));
        }
        for (int a = 2; a <= 3950; ++a)
            feed(panelFrame(a, static_cast<quint8>(img[a - 1])));
        // One 06 for each of the 3950 frames and nothing for the halves. All the data has arrived
        // by now, yet the form has received nothing: the image is handed over only after the end
        // frame.
        QCOMPARE(r.com.sent, QByteArray(3950, 0x06));
        QCOMPARE(r.host.imagesRead, 0);
        QCOMPARE(r.com.armedTicks(r.linkT()), 182);
        r.com.sent.clear();
        // The end frame has the address after the last record. Its data byte, 0x77, belongs to no
        // place in the image, as the comparison with img shows.
        feed(panelFrame(3951, 0x77)); // the end frame
        QCOMPARE(r.host.imagesRead, 1);
        QCOMPARE(imageBytes(*r.host.image), img);
        QCOMPARE(r.host.boxes.boxes.size(), 1);
        QCOMPARE(r.host.boxes.boxes[0].text,
                 QStringLiteral("Чтение конфигурации ППК 1234 выполнено."));
        QCOMPARE(r.host.boxes.boxes[0].flags, 0x40040u);
        QCOMPARE(r.com.sent, Poll); // the end frame is not answered
        QVERIFY(!r.com.timerTriggerArmed(r.linkT()));
    }

    void badReadFramesCountAgainstTheBudget_data() {
        QTest::addColumn<QByteArray>("bad");
        QByteArray crc = panelFrame(5, 0x55);
        // Flips one bit in the low CRC byte. Address and data stay right, so this row can be
        // refused only because of the CRC.
        crc[5] = static_cast<char>(crc[5] ^ 1);
        QTest::newRow("bad CRC") << crc;
        QTest::newRow("wrong address") << panelFrame(6, 0x55);
    }
    void badReadFramesCountAgainstTheBudget() {
        QFETCH(QByteArray, bad);
        Rig r;
        r.connectPanel();
        const QByteArray img = patternImage();
        // Frames 1 to 4 are taken and frame 5 is expected. The row with address 6 therefore has a
        // correct CRC but comes one frame too early.
        r.readUpTo(5, img);
        for (int i = 0; i < 6; ++i)
            r.com.inject(bad);
        // Six refusals, each answered with 15, stay within the budget of 7. After a refusal the
        // link trigger waits 364 ticks, twice the 182 it allows after a good frame.
        QCOMPARE(r.com.sent, QByteArray(6, 0x15));
        QCOMPARE(r.com.armedTicks(r.linkT()), 364);
        // A good frame restores the budget.
        r.com.inject(panelFrame(5, static_cast<quint8>(img[4])));
        QCOMPARE(r.link.state().retryCount, 7);
        r.com.sent.clear();
        QByteArray badNext = bad;
        // Frame 5 has now been taken, so the bad frame must be bad for frame 6. In the CRC row the
        // address moves from 5 to 6 while the CRC bytes stay as they were, which keeps the CRC
        // wrong.
        badNext[1] = static_cast<char>(badNext[1] + 1);
        // Crc16 over a frame together with its own CRC, high byte first, gives 0, so this picks
        // out the wrong address row. Its frame 6 would now be the expected one; frame 9 has a
        // correct CRC and is still out of turn.
        if (Crc16(bad) == 0)
            badNext = panelFrame(9, 0x55);
        for (int i = 0; i < 7; ++i)
            r.com.inject(badNext);
        QCOMPARE(r.host.boxCount(QStringLiteral("Ошибка чтения конфигурации")), 1);
        QCOMPARE(r.link.state().xferMode, char(0));
        QVERIFY(!r.link.state().connected);
        // The form is usable again; write and read wait for the panel's next answer.
        QVERIFY(r.host.uiEnabled);
        QVERIFY(!r.host.wrShown);
        QVERIFY(!r.host.itemOn(TvLinkHost::ItemWr) && !r.host.itemOn(TvLinkHost::ItemRead));
        QCOMPARE(r.host.imagesRead, 0);
        // Only the end of the traffic is compared, because the 15 answers to the bad frames come
        // before the new poll.
        QVERIFY(r.com.sent.endsWith(Poll));
        r.com.inject(hex("01"));
        QVERIFY(r.host.itemOn(TvLinkHost::ItemWr | TvLinkHost::ItemRead));
    }

    void twoFramesAtOnceAreDroppedAndTheReadStalls() {
        Rig r;
        r.connectPanel();
        const QByteArray img = patternImage();
        r.readUpTo(3, img);
        // Twelve bytes in one event are two complete frames, though the panel should wait for an
        // answer after each. The link discards both and sends neither 06 nor 15, so only the link
        // trigger can move things on.
        r.com.inject(panelFrame(3, 1) + panelFrame(4, 2));
        QVERIFY(r.com.sent.isEmpty());
        QVERIFY(r.com.fire(r.linkT()));
        QCOMPARE(r.host.status(), QStringLiteral("Нет связи"));
        QCOMPARE(r.com.sent, Poll);
        // The link is reported as lost and polls again, but the read mode remains. That is why the
        // answers below are still collected as if they were parts of a six-byte read frame.
        QCOMPARE(r.link.state().xferMode, 'R');
        QVERIFY(!r.link.state().connected);
        QVERIFY(
            r.host.itemOn(TvLinkHost::ItemSave | TvLinkHost::ItemLoad | TvLinkHost::ItemDefault));
        // Still in the read: single answers wait until six bytes are there.
        for (int i = 0; i < 5; ++i)
            r.com.inject(hex("01"));
        QVERIFY(!r.link.state().connected);
        // The sixth byte completes the length of a frame, and only then are the collected 01 bytes
        // taken as the panel's answer. Five of them were not enough.
        r.com.inject(hex("01"));
        QVERIFY(r.link.state().connected);
        QCOMPARE(r.host.imagesRead, 0);
    }

    void repeatRequests() {
        // Connected: the frame goes out again, NakTrigger watches it, and after its resend
        // the poll trigger is armed again.
        Rig r;
        r.connectPanel();
        r.com.inject(hex("15"));
        QCOMPARE(r.com.sent, Poll);
        QVERIFY(!r.com.timerTriggerArmed(r.poll()));
        QCOMPARE(r.com.armedTicks(r.nak()), 36);
        QVERIFY(r.com.fire(r.nak()));
        QCOMPARE(r.com.sent, Poll + Poll);
        QCOMPARE(r.com.armedTicks(r.poll()), 36);
        QVERIFY(!r.com.timerTriggerArmed(r.nak()));

        // Not connected: the poll simply goes on.
        Rig u;
        u.link.usbClick();
        u.com.sent.clear();
        u.com.inject(hex("15"));
        QVERIFY(u.com.sent.isEmpty());
        QCOMPARE(u.com.armedTicks(u.poll()), 36);

        // NakTrigger with the budget spent gives the link up and repolls every second.
        Rig g;
        g.connectPanel();
        const QByteArray img = patternImage();
        g.link.startWrite(buildList(img));
        g.com.inject(hex("06"));
        g.com.inject(hex("15"));
        // After its resend the NAK watch passes the waiting on to the poll trigger and is left
        // disarmed, so the test arms it by hand before each firing. Eight firings bring the budget
        // to -1, and the firing after the loop gives the link up.
        for (int i = 0; i < 8; ++i) {
            g.com.setTimerTrigger(g.nak(), 36, true);
            QVERIFY(g.com.fire(g.nak()));
        }
        QCOMPARE(g.link.state().retryCount, -1);
        g.com.setTimerTrigger(g.nak(), 36, true);
        g.com.sent.clear();
        QVERIFY(g.com.fire(g.nak()));
        QCOMPARE(g.host.status(), QStringLiteral("Нет связи"));
        QCOMPARE(g.link.state().xferMode, char(0));
        QVERIFY(g.host.itemOn(TvLinkHost::ItemLink));
        QCOMPARE(g.com.sent, Poll);
        QCOMPARE(g.com.armedTicks(g.repoll()), 18);
        QVERIFY(g.com.fire(g.repoll()));
        QCOMPARE(g.com.sent, Poll + Poll);
        QCOMPARE(g.com.armedTicks(g.repoll()), 18);
    }

    void unansweredPollGivesTheLinkUp() {
        Rig r;
        r.connectPanel();
        // The port's record was cleared on connecting, so it holds just the resends: 1115 firings,
        // 1115 polls. The next firing finds the budget spent, sends nothing, closes the port and
        // leaves the poll handle at 0.
        for (int i = 0; i < 1115; ++i)
            QVERIFY(r.com.fire(r.poll()));
        QCOMPARE(r.com.takeFrames().size(), 1115);
        QVERIFY(r.com.fire(r.poll()));
        QCOMPARE(r.host.status(), QStringLiteral("Автономный"));
        QVERIFY(!r.com.isOpen());
        QCOMPARE(r.link.pollTrigger(), 0);
        QVERIFY(!r.link.state().connected);
        QVERIFY(r.host.itemOn(TvLinkHost::ItemLink | TvLinkHost::ItemLoad));
        QVERIFY(r.com.sent.isEmpty());
    }

    void portFailures_data() {
        QTest::addColumn<int>("when");
        QTest::newRow("poll refused") << 0;
        QTest::newRow("record refused") << 1;
        QTest::newRow("line lost in a read") << 2;
        QTest::newRow("answer to a read frame refused") << 3;
    }
    void portFailures() {
        QFETCH(int, when);
        // The four rows fail at different moments but must all end in the same state: one message,
        // offline status, no transfer mode, form enabled, write hidden and the poll trigger gone.
        Rig r;
        r.connectPanel();
        if (when == 0) {
            r.com.failSends = true;
            r.com.fire(r.poll());
        } else if (when == 1) {
            r.link.startWrite(buildList(patternImage()));
            // This 06 answers the header and lets record 1 out while the port still works. The
            // next 06 asks for record 2, which is the send that gets refused.
            r.com.inject(hex("06"));
            r.com.failSends = true;
            r.com.inject(hex("06"));
        } else {
            r.readUpTo(3, patternImage());
            if (when == 2) {
                r.com.loseLine();
                r.com.failSends = true;
                r.com.fire(r.linkT()); // a trigger left from before finds the port closed
            } else {
                r.com.failSends = true;
                r.com.inject(panelFrame(3, 0));
            }
        }
        // Exactly one message, also in the row where the line is lost and a trigger then fires on
        // the closed port. The second event must not report the same loss again.
        QCOMPARE(r.host.boxCount(QStringLiteral("USB не подключен!")), 1);
        QCOMPARE(r.host.boxes.boxes.last().caption, QStringLiteral("Конфигурирование по USB"));
        QCOMPARE(r.host.boxes.boxes.last().flags, 0x40010u);
        QCOMPARE(r.host.status(), QStringLiteral("Автономный режим."));
        QCOMPARE(r.link.state().xferMode, char(0));
        QVERIFY(!r.link.state().connected);
        QVERIFY(r.host.uiEnabled);
        QVERIFY(!r.host.wrShown && !r.host.gaugeShown);
        QVERIFY(!r.host.itemOn(TvLinkHost::ItemWr));
        QCOMPARE(r.link.pollTrigger(), 0);
        QCOMPARE(r.host.imagesRead, 0);
    }

    void writeFailureBoxNeverStacks() {
        Rig r;
        r.connectPanel();
        r.link.startWrite(buildList(patternImage()));
        r.com.inject(hex("06"));
        int inner = 0;
        r.host.boxes.onBox = [&](const ScriptedPrompter::Box&) {
            // The counter limits the injection to the first box. Should a second box ever open,
            // the callback stays quiet, and the test ends with a wrong count instead of recursing.
            if (inner++ == 0)
                r.com.inject(hex("25")); // another failure while the box is open
        };
        r.com.inject(hex("25"));
        QCOMPARE(r.host.boxCount(QStringLiteral("Отказ оборудования")), 1);
        QCOMPARE(r.host.boxes.boxes[0].caption, QStringLiteral("Ошибка при записи ППЗУ"));
        // A storage failure does not end the write: the link stays in its transfer mode and keeps
        // the 500 tick wait for the panel's answer running.
        QCOMPARE(r.link.state().xferMode, 'D');
        QCOMPARE(r.com.armedTicks(r.poll()), 500);
    }

    void writeStaysStopAndWait_data();
    void writeStaysStopAndWait();

    void givenUpTransfersSaySo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("status");
        const QString write =
            QStringLiteral("Устройство перестало отвечать. Запись конфигурации не завершена.");
        const QString read = QStringLiteral("Ошибка чтения конфигурации");
        const QString offline = QStringLiteral("Автономный");
        QTest::newRow("silent in a write")
            << 0 << write << QStringLiteral("Ошибка при записи") << offline;
        QTest::newRow("repeat requests to the end of the budget in a write")
            << 1 << write << QStringLiteral("Ошибка при записи") << QStringLiteral("Нет связи");
        QTest::newRow("read request unanswered")
            << 2 << read << QStringLiteral("Конфигурирование") << offline;
    }
    void givenUpTransfersSaySo() {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(QString, status);
        Rig r;
        r.connectPanel();
        if (kind == 2) {
            r.link.startRead();
        } else {
            r.link.startWrite(buildList(patternImage()));
            r.com.inject(hex("06"));
            r.com.inject(hex("06"));
        }
        if (kind == 1) {
            // Record 2 is refused, and so is every copy sent again.
            r.com.inject(hex("15"));
            // Two copies of the record are unanswered at each turn, the one sent in reply to the
            // refusal and the one the watch has just sent, so two 15 answers come back. The limit
            // of 20 stops the loop if no message ever appears.
            for (int i = 0; i < 20 && r.host.boxes.boxes.isEmpty(); ++i) {
                QVERIFY(r.com.fire(r.nak()));
                r.com.inject(hex("15"));
                r.com.inject(hex("15"));
            }
        }
        // Nothing comes: the watch runs out.
        for (int i = 0; i < 20 && r.host.boxes.boxes.isEmpty(); ++i)
            QVERIFY(r.com.fire(r.poll()));
        // The loops stop at the first message, and no second one may have come with it. The count
        // is checked before boxes[0] is read, since a failed QCOMPARE leaves the function and so
        // guards the index.
        QCOMPARE(r.host.boxes.boxes.size(), 1);
        QCOMPARE(r.host.boxes.boxes[0].text, box);
        QCOMPARE(r.host.boxes.boxes[0].caption, caption);
        QCOMPARE(r.host.boxes.boxes[0].flags, 0x40010u);
        QCOMPARE(r.host.status(), status);
        QCOMPARE(r.link.state().xferMode, char(0));
        QVERIFY(!r.host.itemOn(TvLinkHost::ItemWr) && !r.host.itemOn(TvLinkHost::ItemRead));
        QVERIFY(r.host.itemOn(TvLinkHost::ItemLoad | TvLinkHost::ItemSave));
        QCOMPARE(r.host.imagesRead, 0);
    }

    void boxesFromEventsWaitTheirTurn_data() {
        QTest::addColumn<int>("open");
        QTest::addColumn<QStringList>("texts");
        const QString usb = QStringLiteral("USB не подключен!");
        QTest::newRow("line lost under the write's end message")
            << 0 << QStringList{QStringLiteral("Запись конфигурации ППК 1234 выполнена."), usb};
        QTest::newRow("line lost under the read's end message")
            << 1 << QStringList{QStringLiteral("Чтение конфигурации ППК 1234 выполнено."), usb};
        QTest::newRow("send refused under the storage failure")
            << 2 << QStringList{QStringLiteral("Отказ оборудования"), usb};
        QTest::newRow("send refused under a box of the form")
            << 3 << QStringList{QStringLiteral("Проверьте номер ППК !"), usb};
        QTest::newRow("send refused under a question of the form")
            << 4 << QStringList{QStringLiteral("Список каналов будет очищен. Очистить?"), usb};
    }
    void boxesFromEventsWaitTheirTurn() {
        // While a box is open the port fails; its message comes after the box, once.
        QFETCH(int, open);
        QFETCH(QStringList, texts);
        Rig r;
        r.connectPanel();
        // Runs while a box is open. The text check limits the failure to the first box, so the USB
        // message that follows does not set off another one.
        r.host.boxes.onBox = [&](const ScriptedPrompter::Box& b) {
            if (b.text == texts[0]) {
                if (open <= 1) {
                    r.com.loseLine();
                } else {
                    r.com.failSends = true;
                    r.com.fire(r.poll());
                }
                QCoreApplication::processEvents();
                // A second firing with the first box still open. It must neither open a box inside
                // this one nor add another USB message to those waiting.
                r.com.fire(r.poll());
                // A failed QCOMPARE returns only from this lambda. The test is marked as failed,
                // but the code that opened the box goes on.
                QCOMPARE(r.link.state().xferMode, char(0));
            }
        };
        if (open == 0) {
            r.link.startWrite(buildList(patternImage()));
            for (int i = 0; i <= 3950; ++i)
                r.com.inject(hex("06"));
            // The 3951 answers of the loop cover the header and the 3950 records, so the end
            // message has already opened inside it. This 06 is one too many and must not add a
            // message.
            r.com.inject(hex("06"));
        } else if (open == 1) {
            r.readUpTo(3951, patternImage());
            r.com.inject(panelFrame(3951, 0));
        } else if (open == 2) {
            // The link is connected but no write is running, and 25 still brings up the storage
            // failure box.
            r.com.inject(hex("25"));
        } else {
            // The form's own boxes go through the same queue as those of the link, which is how a
            // link message can wait behind them. The two flag values stand for the plain message
            // row and the question row.
            r.host.queue.message(texts[0], QStringLiteral("Ошибка"), open == 3 ? 0x10 : 0x40024);
        }
        // Gives the event loop several rounds to bring out a message that was held back, and to
        // reveal one that would come twice.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(r.host.boxes.texts(), texts);
        QCOMPARE(r.host.boxes.deepestNesting, 1);
        QCOMPARE(r.host.boxes.boxes[1].caption, QStringLiteral("Конфигурирование по USB"));
        QCOMPARE(r.host.status(), QStringLiteral("Автономный режим."));
        QVERIFY(!r.link.state().connected);
    }

    void anyBytesInAnyState_data();
    void anyBytesInAnyState();

    void whatCannotStartChangesNothing() {
        Rig r;
        // The port is open but the panel has not answered, so the link is still searching. In this
        // state a request to write or read must leave the form's items, the traffic and the mode
        // as they were.
        r.link.usbClick();
        r.com.sent.clear();
        const auto before = r.host.items;
        r.link.startWrite(buildList(patternImage()));
        r.link.startRead();
        QVERIFY(r.com.sent.isEmpty());
        QCOMPARE(r.host.items, before);
        QVERIFY(r.host.uiEnabled);
        QCOMPARE(r.link.state().xferMode, char(0));
        // A read frame outside a read is ignored and disarms nothing.
        r.com.inject(panelFrame(1, 5));
        QCOMPARE(r.com.armedTicks(r.poll()), 36);
        QVERIFY(r.com.sent.isEmpty());
        // Nor does anything happen once the exit is confirmed.
        r.host.closingFlag = true;
        r.com.inject(hex("01"));
        QVERIFY(!r.link.state().connected);
    }
};

void TestUsbLink::writeStaysStopAndWait_data() {
    // nak: the record (0 the header, -1 none) answered 15 once; drop: the record whose first copy
    // the panel never answers; staleAt: after this many answers the NAK watch fires if it is armed
    // (2 s have passed); late: the record whose first 06 comes only after its watch has sent
    // it again; lateLost: the copy sent by that watch is lost; together: the answers of both
    // copies arrive in one event.
    QTest::addColumn<int>("nak");
    QTest::addColumn<int>("drop");
    QTest::addColumn<int>("staleAt");
    QTest::addColumn<int>("late");
    QTest::addColumn<bool>("lateLost");
    QTest::addColumn<bool>("together");
    // With these numbers the header takes answer 1, records 1 to 4 take answers 2 to 5, and record
    // 5 takes answers 6 (15) and 7 (06). Record n after that takes answer n + 2, so answer 40
    // belongs to record 38. A NAK watch still armed from record 5 would send a surplus copy there.
    QTest::newRow("NAK watch after its answer, a record lost later")
        << 5 << 377 << 40 << 0 << false << false;
    // A zero has a different meaning in each column. In drop it is the header, whose first copy
    // then goes unanswered; in staleAt and late it switches the step off, as answers are counted
    // from 1 and late must be above 0.
    QTest::newRow("NAK resend answered after its watch") << 5 << 0 << 0 << 5 << false << false;
    QTest::newRow("NAK resend answered after its watch, its copy lost")
        << 5 << 0 << 0 << 5 << true << false;
    QTest::newRow("two answers to one record in one event") << 5 << 0 << 0 << 5 << false << true;
    QTest::newRow("a late answer to a record resent by its watch")
        << -1 << 700 << 0 << 200 << false << false;
    QTest::newRow("NAK to the header, a record lost") << 0 << 100 << 0 << 0 << false << false;
}

void TestUsbLink::writeStaysStopAndWait() {
    // The panel answers every copy it receives, in order, one answer per event; the test
    // fires a watch only when the panel has nothing left to answer, or where the row says time
    // has passed. Every record must go out after the one before it is acknowledged, and with
    // no answer to an earlier frame still on its way.
    QFETCH(int, nak);
    QFETCH(int, drop);
    QFETCH(int, staleAt);
    QFETCH(int, late);
    QFETCH(bool, lateLost);
    QFETCH(bool, together);
    Rig r;
    r.connectPanel();
    const QByteArray img = patternImage(17);
    r.link.startWrite(buildList(img));
    struct Answer {
        quint8 byte;
        int address;
    };
    // Answers the panel has given but the link has not yet received, oldest first. A new record
    // sent while this list is not empty is out of turn, because the link could take an old answer
    // for the new record's.
    QList<Answer> inFlight;
    QByteArray stored(Uv::ImageSize, '\0');
    int current = -1; // the address of the frame on its way: 0 the header
    bool currentAcked = false;
    bool nakDone = false, dropDone = false, lateDone = false, dropNextCopy = false;
    int answers = 0;
    // Filled inside the lambda and checked after the loop, since a QVERIFY failing in the lambda
    // would leave only the lambda. A text that is not empty also ends the loop.
    QString fault; // the first frame sent out of turn
    const QString done = QStringLiteral("Запись конфигурации ППК 1234 выполнена.");
    auto panelTakes = [&] {
        for (const QByteArray& f : r.com.takeFrames()) {
            if (f == Poll)
                continue;
            // The header carries 3950 in its address field, just like the last record, so it is
            // recognised by its whole content and only before any record has gone out. Later the
            // same bytes are read as record 3950.
            const int address = current <= 0 && f == hex("576e0f0042b4")
                                    ? 0
                                    : static_cast<quint8>(f[1]) | (static_cast<quint8>(f[2]) << 8);
            // A repeated copy of the current frame is allowed at any time. A different frame must
            // have the next address, follow an acknowledged one and find no answer on its way. The
            // header, address 0 after -1, has nothing before it to be acknowledged.
            if (address != current) {
                if (address != current + 1 || (current >= 0 && !currentAcked) ||
                    !inFlight.isEmpty()) {
                    fault =
                        QStringLiteral("address %1 sent after %2 (%3, %4 answers on their "
                                       "way)")
                            .arg(address)
                            .arg(current)
                            .arg(QLatin1String(currentAcked ? "acknowledged" : "unacknowledged"))
                            .arg(inFlight.size());
                    return;
                }
                current = address;
                currentAcked = false;
            }
            // Checked before the drop and nak rules, so the copy lost here does not use up either
            // of their single chances.
            if (dropNextCopy) {
                dropNextCopy = false;
                continue;
            }
            if (address == drop && !dropDone) {
                dropDone = true;
                continue;
            }
            if (address == nak && !nakDone) {
                nakDone = true;
                inFlight << Answer{0x15, address};
                continue;
            }
            // Reached only by copies the panel accepts: a dropped or refused one has left through
            // continue, so its byte is not stored. The header has no place in the image. Storing a
            // repeated copy writes the same position again.
            if (address > 0)
                stored[address - 1] = f[3];
            inFlight << Answer{0x06, address};
        }
    };
    panelTakes();
    // The step limit is well above the roughly 4000 answers a write needs, and ends the test if
    // the link stops making progress.
    for (int step = 0; step < 20000 && fault.isEmpty() && r.host.boxCount(done) == 0; ++step) {
        // The NAK watch is tried first and the poll trigger only if the first call returns false.
        // If neither can fire, the link would wait for ever, and the check fails.
        if (inFlight.isEmpty()) {
            // Nothing comes: a watch runs out.
            QVERIFY(r.com.fire(r.nak()) || r.com.fire(r.poll()));
            panelTakes();
            continue;
        }
        // Takes the first 06 for the late record while it is still on its way. For record 5 in the
        // NAK rows this is the answer to the second copy; the watch then sends a third, and two 06
        // answers are under way unless that copy is lost.
        if (late > 0 && !lateDone && inFlight.first().address == late &&
            inFlight.first().byte == 0x06) {
            // The answer is slow: the watch of the frame sends it again first.
            lateDone = true;
            dropNextCopy = lateLost;
            QVERIFY(r.com.fire(r.nak()) || r.com.fire(r.poll()));
            panelTakes();
        }
        QByteArray bytes;
        const int n = together && inFlight.size() > 1 ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            const Answer a = inFlight.takeFirst();
            bytes += static_cast<char>(a.byte);
            // Only a 06 for the current address counts, and a later answer does not take the
            // acknowledgement back. It is noted before the bytes are injected, as the link may
            // send its next frame during that call.
            currentAcked = currentAcked || (a.byte == 0x06 && a.address == current);
        }
        r.com.inject(bytes);
        // The watch fires after the link has handled the answer but before the panel takes the new
        // frames, so a surplus copy sent by a stale watch is judged together with them.
        if (++answers == staleAt)
            r.com.fire(r.nak());
        panelTakes();
    }
    // The fault is checked first because it cuts the loop short. The checks after it would then
    // fail as well, but would not name the frame that was out of turn.
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(r.host.boxCount(done), 1);
    QCOMPARE(current, 3950);
    QCOMPARE(stored, img);
    QCOMPARE(r.link.state().xferMode, char(0));
}

void TestUsbLink::anyBytesInAnyState_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("searching") << 0;
    QTest::newRow("connected") << 1;
    QTest::newRow("reading") << 2;
    QTest::newRow("writing") << 3;
}

void TestUsbLink::anyBytesInAnyState() {
    QFETCH(int, state);
    Rig r;
    r.link.usbClick();
    if (state > 0)
        r.com.inject(hex("01"));
    if (state == 2)
        r.link.startRead();
    if (state == 3)
        r.link.startWrite(buildList(patternImage()));
    // A fixed seed for each state makes every run send the same bytes, so a failure can be
    // repeated.
    QRandomGenerator rnd(1234 + static_cast<quint32>(state));
    // The handles are taken once, before the random traffic. If the link closes the port during
    // the run, later firings use handles that no longer belong to it, and this must do no harm
    // either.
    const int handles[] = {r.linkT(), r.poll(), r.nak(), r.repoll()};
    for (int i = 0; i < 3000; ++i) {
        // The upper limit of bounded is exclusive, so a chunk has 1 to 13 bytes: parts of a frame,
        // a whole one, or two frames of six bytes with one left over. About one chunk in three
        // gets a known first byte.
        QByteArray chunk(rnd.bounded(1, 14), '\0');
        for (char& c : chunk)
            c = static_cast<char>(rnd.bounded(256));
        // Mostly the bytes the panel sends, so the handlers are reached in every mode.
        if (rnd.bounded(3) == 0)
            chunk[0] = "\x01\x06\x15\x25\x52"[rnd.bounded(5)];
        r.com.inject(chunk);
        if (rnd.bounded(10) == 0)
            r.com.fire(handles[rnd.bounded(4)]);
    }
    // Nothing reached the form: only a complete read does that.
    QCOMPARE(r.host.imagesRead, 0);
    // 3951 is the address of the end frame, one past the last record. A larger or negative index
    // would mean that stray bytes had moved the transfer out of the image.
    QVERIFY(r.link.state().recIndex >= 0 && r.link.state().recIndex <= 3951);
}

// Creates a QCoreApplication without a GUI, which the processEvents calls in the tests rely on.
QTEST_GUILESS_MAIN(TestUsbLink)
#include "test_usblink.moc"
