// The UDP link of the universal panel configurator against the emulated panel on 127.0.0.2,
// through real sockets, with the link's periods scaled down.
#include "crc16.h"
#include "fakecomport.h"
#include "filebytes.h"
#include "tvhost.h"
#include "udprig.h"
#include "unipaneldevice.h"
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <QtTest>

namespace {
using support::hex;

// This has to equal the default address of UdpRig, because Net passes none: a LAN link typed with
// another address would poll where no device is bound.
const QString Lan = QStringLiteral("127.0.0.2");
// Shares the port number with the panel and differs from it in the address alone, so a test with
// both shows that the link tells callers apart by address.
const QString Stranger = QStringLiteral("127.0.0.3");

// A socket of the test's own on a loopback address beside the configurator's port: a panel
// the test plays, or a stranger.
bool bindBeside(QUdpSocket& s, const QString& address, quint16 port) {
    // The panel, the stranger and the configurator use one port number on different loopback
    // addresses. The sharing flags let this bind succeed beside a socket that holds the same port
    // on the wildcard address.
    return s.bind(QHostAddress(address), port,
                  QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

// One link under test with the fakes and the emulated panel around it. Members are destroyed in
// reverse order, so the link goes first, then the panel's thread, and the ports and the host that
// the link works on go last. Keep link as the last of them.
struct Net {
    // The panel's port and the port in the host's form field are the same number, since both ends
    // use it. The constructor does not check that the device could bind; tests ask rig->ok() or
    // find out when connecting fails.
    Net(quint16 p, const UniPanelFaults& f = {}, double scale = 0.1) : port(p) {
        // The scale belongs to the class and not to one link, so it is set before the link exists
        // and stays in force until the destructor puts it back.
        TvLink::setTimeScale(scale);
        rig = std::make_unique<UdpRig>(std::make_unique<UniPanelUdp>(f), port);
        host.confPort = QString::number(port);
        link = std::make_unique<TvLink>(com, udp, host);
    }
    // Without this the next test that builds a TvLink by itself, such as lanAddressChecks, would
    // run with the shortened periods of the test before it.
    ~Net() { TvLink::setTimeScale(1.0); }

    quint16 port;
    FakeComPort com;
    UdpPort udp;
    FakeTvHost host;
    std::unique_ptr<UdpRig> rig;
    std::unique_ptr<TvLink> link;

    // The device lives in the rig's thread, so this gives a copy by value. It shows the panel at
    // the moment of the call and does not follow later changes; call it again to see progress, as
    // the wait in callsDuringAWriteChangeNothing does.
    UniPanelDevice panel() const { return rig->snapshot<UniPanelUdp>().panel; }
    QList<QByteArray> received() const { return rig->device().received(); }
    // The address has to be queued first, because lanClick asks for it before it returns.
    void lan() {
        host.boxes.inputAnswers.push_back(Lan);
        link->lanClick();
    }
    bool connectLan() {
        lan();
        return FakeTvHost::waitFor([this] { return link->state().connected; }, 3000);
    }
    // Boxes add up over the life of the fixture, so a text that was already shown ends the wait at
    // once. To wait for a second box with the same text, compare counts instead. The limit is in
    // real milliseconds and is not scaled.
    bool waitBox(const QString& text, int ms = 8000) {
        return FakeTvHost::waitFor([&] { return host.boxCount(text) > 0; }, ms);
    }
    // Replaces the bytes the panel holds while it is running. Panel addresses count from 1 and the
    // array from 0: address 1 takes img[0] and address 3950 takes img[3949], so img must hold at
    // least Uv::ImageSize bytes.
    void preset(const QByteArray& img) {
        rig->device().withDevice([&](DatagramDevice& d) {
            auto& p = dynamic_cast<UniPanelUdp&>(d).panel;
            for (int a = 1; a <= Uv::ImageSize; ++a)
                p.set(a, static_cast<quint8>(img[a - 1]));
        });
    }
};

const QString WriteDone = QStringLiteral("Запись конфигурации ППК 1234 выполнена.");
const QString ReadDone = QStringLiteral("Чтение конфигурации ППК выполнено.");
const QString ReadFailed = QStringLiteral("Ошибка чтения конфигурации");
const QString NoAnswer = QStringLiteral("ППК не отвечает!");
// Shown when the watch for the next block of a read runs out, and the read may still go on after
// it. NoAnswer is the message that ends a write whose header or last block stays unanswered.
const QString NoBlock = QStringLiteral("Нет ответа от ППК");
const QString Armed = QStringLiteral("ППК под охраной. Конфигурирование запрещено.");

// For putting an armed panel in place of a healthy one after the link is up. Given to Net from the
// start, the same fault would keep the link from connecting at all.
UniPanelFaults faultsArmed() {
    UniPanelFaults f;
    f.armedIdle = true;
    return f;
}
} // namespace

// Qt Test runs each private slot as a test of its own, and a slot named like another with _data
// added supplies its rows. Each run builds its own link, so no link state passes from one row to
// the next.
class TestUdpLink : public QObject {
    Q_OBJECT
private slots:
    // Goes through a whole session: link, write, link again, read. Both transfers end the link,
    // and the checks between them pin down what a finished transfer leaves enabled.
    void lanWriteThenRead() {
        Net n(freeUdpPort());
        QVERIFY2(n.rig->ok(), qPrintable(n.rig->error()));
        QVERIFY(n.connectLan());
        QCOMPARE(n.host.boxes.inputs.size(), 1);
        QCOMPARE(n.host.boxes.inputs[0].caption, QStringLiteral("Работа по ЛВС"));
        QCOMPARE(n.host.boxes.inputs[0].prompt, QStringLiteral("Введите IP-адрес ППК"));
        // With neither address set in the host, the box offers this fixed one, as in the last two
        // rows of lanAddressChecks.
        QCOMPARE(n.host.boxes.inputs[0].value, QStringLiteral("192.168.1.249"));
        QCOMPARE(n.host.statuses.first(), QStringLiteral("Соединение с 127.0.0.2"));
        // The poll must be the very first datagram. The same six bytes come back below as the poll
        // that follows the last block.
        QCOMPARE(n.received().first(), hex("53010100e6ea"));
        QVERIFY(n.host.uiEnabled && n.host.wrShown);
        // Kind 3 covers both network ways: a link taken up by a remote caller has it too and is
        // told apart by linkMode 4.
        QCOMPARE(n.link->state().linkKind, 3);

        const QByteArray img = patternImage(5);
        n.link->startWrite(buildList(img));
        QVERIFY(n.waitBox(WriteDone));
        QCOMPARE(n.panel().image(), img);
        // The header, then 31 blocks: 30 of 128 bytes and one of 110, zero-filled after them.
        QList<QByteArray> got = n.received();
        // The polls sent while linking stand before the header in the list, hence an index above
        // 0.
        const int h = static_cast<int>(got.indexOf(hex("576e0f0042b4")));
        QVERIFY(h > 0);
        // The blocks must follow the header without a gap: a block sent twice or a poll in between
        // shifts the indexes and fails the comparison. Thirty full blocks carry 30 * 128 = 3840
        // bytes, which leaves 3950 - 3840 = 110 for block 31.
        for (int b = 1; b <= 31; ++b) {
            const QByteArray blk = got[h + b];
            QCOMPARE(blk.size(), 134);
            // The frame is 4 bytes of head, 128 of data and 2 of checksum, 134 in all. The head is
            // joined from single characters because a string literal would stop at the zero in its
            // third byte.
            QCOMPARE(blk.left(4), QByteArray("W") + char(b) + char(0) + char(b < 31 ? 128 : 110));
            const quint16 crc = Crc16(blk.left(132));
            // The checksum covers the head and all 128 data bytes, the zero fill included. Blocks
            // of a write carry its low byte first, whereas the read blocks built further down
            // carry the high byte first.
            QCOMPARE(quint8(blk[132]), quint8(crc & 0xFF));
            QCOMPARE(quint8(blk[133]), quint8(crc >> 8));
        }
        // The data of block 31 ends at offset 4 + 110 = 114 and the checksum starts at 132, so 18
        // bytes of fill remain.
        QCOMPARE(got[h + 31].mid(4 + 110, 18), QByteArray(18, '\0'));
        QCOMPARE(got[h + 32], hex("53010100e6ea")); // the end-of-write poll
        QCOMPARE(n.link->state().linkMode, 0);
        QVERIFY(!n.link->state().connected);
        QCOMPARE(n.host.status(), QStringLiteral("Автономный режим."));

        // A read needs a new link command; it fills the form only when complete.
        const QByteArray img2 = patternImage(9);
        // A pattern with another seed than the written one, so the comparison after the read
        // cannot be met by bytes left over from the write.
        n.preset(img2);
        QVERIFY(n.connectLan());
        // The panel answers the restarted poll while the end message is still open.
        bool connectedInBox = false;
        n.host.boxes.onBox = [&](const ScriptedPrompter::Box& b) {
            if (b.text == ReadDone)
                connectedInBox =
                    FakeTvHost::waitFor([&] { return n.link->state().connected; }, 3000);
        };
        n.link->startRead();
        QVERIFY(n.waitBox(ReadDone));
        QVERIFY(connectedInBox);
        QCOMPARE(n.host.imagesRead, 1);
        QCOMPARE(imageBytes(*n.host.image), img2);
        QCOMPARE(n.host.boxes.boxes.last().caption, QStringLiteral("Конфигурирование"));
        QCOMPARE(n.host.boxes.boxes.last().flags, 0x40040u);
        // The poll restarts and the panel answers it, but a write or a read needs a new link
        // command: "Записать" and "Прочитать" stay off, the write button hidden, the files
        // usable.
        QVERIFY(FakeTvHost::waitFor([&] { return n.link->state().connected; }, 3000));
        // The next checks are about things that must not happen, so the events get time to bring
        // out a late change first.
        FakeTvHost::runEvents(100);
        QVERIFY(!n.host.wrShown && n.host.uiEnabled);
        QCOMPARE(n.link->state().linkMode, 0);
        QVERIFY(!n.host.itemOn(TvLinkHost::ItemRead));
        QVERIFY(!n.host.itemOn(TvLinkHost::ItemWr));
        QVERIFY(n.host.itemOn(TvLinkHost::ItemSave | TvLinkHost::ItemLoad | TvLinkHost::ItemLink));
        QCOMPARE(n.host.status(), QStringLiteral("Автономный режим."));
        // The counter is compared after the event loop has run, so the check fails on a read
        // request and equally on a poll that is still going out.
        const int sent = n.rig->device().datagramsReceived();
        n.link->startRead();
        FakeTvHost::runEvents(100);
        QCOMPARE(n.rig->device().datagramsReceived(), sent);
        QCOMPARE(n.link->state().xferMode, char(0));
        QVERIFY(n.host.uiEnabled);
        // "LAN" again links, with both commands.
        QVERIFY(n.connectLan());
        QVERIFY(n.host.wrShown && n.host.itemOn(TvLinkHost::ItemWr | TvLinkHost::ItemRead));
    }

    void lanAddressChecks_data() {
        QTest::addColumn<QString>("etherIp");
        QTest::addColumn<QString>("dhcpIp");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("answer"); // "-" for Cancel
        QTest::addColumn<QString>("box");
        const QString empty = QStringLiteral("Проверьте IP-адрес ППК.");
        const QString bad = QStringLiteral("Недопустимый IP-адрес ППК.");
        QTest::newRow("empty") << "10.0.0.5"
                               << "10.0.0.6"
                               << "10.0.0.5"
                               << "" << empty;
        QTest::newRow("octet too big") << ""
                                       << "10.0.0.6"
                                       << "10.0.0.6"
                                       << "300.1.1.1" << bad;
        QTest::newRow("a name") << ""
                                << ""
                                << "192.168.1.249"
                                << "localhost" << bad;
        QTest::newRow("cancel") << ""
                                << ""
                                << "192.168.1.249"
                                << "-"
                                << "";
    }
    // Works without a panel, since a refused or cancelled address must end the command before the
    // socket is bound. The checks follow lanClick directly, with no event loop between, because
    // all of this happens within the call.
    void lanAddressChecks() {
        QFETCH(QString, etherIp);
        QFETCH(QString, dhcpIp);
        QFETCH(QString, offer);
        QFETCH(QString, answer);
        QFETCH(QString, box);
        FakeComPort com;
        UdpPort udp;
        FakeTvHost host;
        TvLink link(com, udp, host);
        // Setting these after the link was built is enough: the link reads them from the host when
        // the command is given.
        host.confEtherIp = etherIp;
        host.dhcpIp = dhcpIp;
        // Cancel and an empty answer are different cases: nullopt ends the command silently, while
        // an empty string is an answer and brings up the message about the address.
        host.boxes.inputAnswers.push_back(answer == QLatin1String("-") ? std::nullopt
                                                                       : std::optional(answer));
        link.lanClick();
        QCOMPARE(host.boxes.inputs.size(), 1);
        QCOMPARE(host.boxes.inputs[0].value, offer);
        QCOMPARE(host.boxes.boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(host.boxes.boxes[0].text, box);
            QCOMPARE(host.boxes.boxes[0].caption, QStringLiteral("Ошибка"));
            QCOMPARE(host.boxes.boxes[0].flags, 0x40010u);
        }
        QCOMPARE(link.state().linkKind, 0);
        QVERIFY(!udp.isBound());
        QVERIFY(host.statuses.isEmpty());
    }

    // Expects the offline status as the sole entry, so the "Соединение с" status must not appear
    // before the port has been obtained.
    void localPortTaken() {
        QUdpSocket squatter;
        // Port 0 lets the system pick a free one. Held on all IPv4 addresses without sharing, it
        // cannot be bound by the link, and it stays taken until the squatter goes out of scope at
        // the end of the test.
        QVERIFY(squatter.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
        const QString port = QString::number(squatter.localPort());
        FakeComPort com;
        UdpPort udp;
        FakeTvHost host;
        TvLink link(com, udp, host);
        host.confPort = port;
        host.boxes.inputAnswers.push_back(Lan);
        link.lanClick();
        QCOMPARE(host.boxCount(QStringLiteral("Порт ") + port +
                               QStringLiteral(" PC-конфигуратора занят или недоступен.")),
                 1);
        QCOMPARE(link.state().linkKind, 0);
        QCOMPARE(host.statuses, QStringList{QStringLiteral("Автономный режим.")});
    }

    void failuresLeaveNoLinkBehind_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("flags");
        const QString conf = QStringLiteral("Конфигурирование");
        // The %1 is filled in by the test, since the number of the taken port is not known until
        // the squatter is bound.
        const QString taken = QStringLiteral("Порт %1 PC-конфигуратора занят или недоступен.");
        QTest::newRow("LAN to a port that is taken")
            << 0 << taken << QStringLiteral("Ошибка") << 0x40010;
        QTest::newRow("Удаленная to a port that is taken")
            << 1 << taken << QStringLiteral("Ошибка") << 0x40010;
        QTest::newRow("armed panel answering the poll")
            << 2 << Armed << QStringLiteral("Конфигурирование ППК") << 0x40030;
        QTest::newRow("no answer after the last block") << 3 << NoAnswer << conf << 0x40040;
        QTest::newRow("damaged read blocks") << 4 << ReadFailed << conf << 0x40010;
    }
    void failuresLeaveNoLinkBehind() {
        // A LAN link is up when the failure comes. Afterwards the status says the program is
        // offline, only the file commands work, and "LAN" to a healthy panel links and writes.
        QFETCH(int, failure);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(int, flags);
        UniPanelFaults f;
        f.noReadyAfterWrite = failure == 3;
        // Twelve damaged blocks in a row are the smallest number that fails a read;
        // damagedReadBlocks shows that eleven still pass.
        f.badCrcItem = failure == 4 ? 2 : 0;
        f.repeat = 12;
        // The row without an answer after the last block takes 299 polls before the link gives up,
        // which calls for periods this short.
        Net n(freeUdpPort(), f, 0.01);
        QVERIFY(n.connectLan());
        QUdpSocket squatter;
        QVERIFY(squatter.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
        const QString port = QString::number(squatter.localPort());
        // Texts without a %1 come through unchanged; Qt logs a warning about the unused argument
        // for those rows.
        box = box.arg(port);
        // The link is up on n.port when the form's port changes to the taken one. The field is put
        // back right after the command, because the connectLan at the end of the test reads it
        // again.
        if (failure <= 1) {
            n.host.confPort = port;
            if (failure == 0)
                n.lan();
            else
                n.link->remoteClick();
            n.host.confPort = QString::number(n.port);
        } else if (failure == 2) {
            // Swaps the panel inside the running device, so the address and port stay the same.
            // The new panel is armed, and the LAN command after it makes the link poll again and
            // meet the refusal.
            n.rig->device().withDevice([](DatagramDevice& d) {
                dynamic_cast<UniPanelUdp&>(d).panel = UniPanelDevice(faultsArmed());
            });
            n.lan();
        } else if (failure == 3) {
            n.link->startWrite(buildList(patternImage()));
        } else {
            n.link->startRead();
        }
        QVERIFY(n.waitBox(box, 15000));
        QCOMPARE(n.host.boxes.boxes.last().caption, caption);
        // The column holds an int, while the box keeps its flags unsigned; the cast makes the two
        // types equal, as QCOMPARE needs.
        QCOMPARE(n.host.boxes.boxes.last().flags, quint32(flags));
        FakeTvHost::runEvents(100);
        QCOMPARE(n.host.status(), QStringLiteral("Автономный режим."));
        QVERIFY(!n.link->state().connected);
        QCOMPARE(n.link->state().xferMode, char(0));
        QVERIFY(n.host.uiEnabled && !n.host.wrShown && !n.host.gaugeShown);
        QVERIFY(!n.host.itemOn(TvLinkHost::ItemWr) && !n.host.itemOn(TvLinkHost::ItemRead));
        QVERIFY(n.host.itemOn(TvLinkHost::ItemLink | TvLinkHost::ItemSave | TvLinkHost::ItemLoad));
        // With all three timers off, nothing is left that could poll again, resend or bring up
        // another message after the failure was reported.
        QVERIFY(!n.link->timerUdp().enabled() && !n.link->timerWaitAck().enabled() &&
                !n.link->timerWaitBlock().enabled());

        // A fresh panel clears the fault of the rows that had one, along with its image and
        // counters. If the next link fails, the cause is therefore something the link kept.
        n.rig->device().withDevice(
            [](DatagramDevice& d) { dynamic_cast<UniPanelUdp&>(d).panel = UniPanelDevice(); });
        QVERIFY(n.connectLan());
        QVERIFY(n.host.wrShown && n.host.itemOn(TvLinkHost::ItemWr | TvLinkHost::ItemRead));
        const QByteArray img = patternImage(14);
        n.link->startWrite(buildList(img));
        QVERIFY(n.waitBox(WriteDone, 15000));
        QCOMPARE(n.panel().image(), img);
    }

    void remoteCallIn_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("secondCaller");
        QTest::newRow("yes") << int(MsgResult::Yes) << false;
        QTest::newRow("yes, a second caller dropped") << int(MsgResult::Yes) << true;
        QTest::newRow("no") << int(MsgResult::No) << false;
    }
    // remoteClick runs the wait and the question before it returns, so the caller and the answer
    // must be set up beforehand and the outcome can be checked directly after.
    void remoteCallIn() {
        QFETCH(int, answer);
        QFETCH(bool, secondCaller);
        Net n(freeUdpPort());
        QVERIFY(n.rig->ok());
        n.host.onWait = [&](int) {
            // The hook runs on each wait, and waits already counts the current one. Testing for
            // exactly 2 makes the panel call in once.
            if (n.host.waits != 2)
                return;
            n.rig->device().callIn(UniPanelDevice::callIn());
            if (secondCaller)
                n.rig->device().callIn(UniPanelDevice::callIn(), DatagramDevice::Out::OtherAddress);
        };
        n.host.waitMs = 60;
        n.host.boxes.answer(MsgResult(answer));
        n.link->remoteClick();
        const QString who =
            QStringLiteral("IP-адрес удаленного ППК 127.0.0.2:") + QString::number(n.port);
        QVERIFY2(n.host.statuses.contains(who), qPrintable(n.host.statuses.join(QLatin1Char('|'))));
        QCOMPARE(n.host.boxes.boxes.size(), 1);
        QCOMPARE(n.host.boxes.boxes[0].text, who + QStringLiteral(". Продолжить?"));
        QCOMPARE(n.host.boxes.boxes[0].caption, QStringLiteral("Удаленное конфигурирование"));
        QCOMPARE(n.host.boxes.boxes[0].flags, 0x40034u);
        // The call goes out in the second wait, and each wait lasts 60 ms. Two more are allowed
        // for its delivery, far fewer than the hundred of a wait that runs out.
        QVERIFY(n.host.waits <= 4);
        if (answer == int(MsgResult::No)) {
            QCOMPARE(n.host.status(),
                     QStringLiteral("Нет связи с удаленным ППК. Автономный режим."));
            QVERIFY(!n.host.whoLit);
            FakeTvHost::runEvents(100);
            // A refused caller must not receive even a poll, so the device's counter stays at
            // zero.
            QCOMPARE(n.rig->device().datagramsReceived(), 0);
            QVERIFY(n.host.itemOn(TvLinkHost::ItemLink));
            return;
        }
        QVERIFY(n.host.whoLit);
        QVERIFY(FakeTvHost::waitFor([&] { return n.link->state().connected; }, 3000));
        QCOMPARE(n.link->state().linkKind, 3);
        QCOMPARE(n.link->state().linkMode, 4);
        QCOMPARE(n.udp.remoteHost(), QHostAddress(Lan));
        // The device is bound to the same port number as the configurator on another loopback
        // address, so the caller's port equals n.port.
        QCOMPARE(n.udp.remotePort(), n.port);
        // A call outside the wait changes nothing.
        n.rig->device().callIn(UniPanelDevice::callIn(), DatagramDevice::Out::OtherAddress);
        FakeTvHost::runEvents(100);
        QCOMPARE(n.udp.remoteHost(), QHostAddress(Lan));
        QCOMPARE(n.link->state().linkKind, 3);
    }

    void refusedCallerGetsNothing() {
        // While the question is open the caller sends its answer to a poll, the armed message
        // and a storage failure; after "Нет" it answers again. None of it links, opens a box
        // or makes anything go to it.
        Net n(freeUdpPort());
        QVERIFY(n.rig->ok());
        n.host.onWait = [&](int) {
            if (n.host.waits == 2)
                n.rig->device().callIn(UniPanelDevice::callIn());
        };
        n.host.waitMs = 60;
        // Sends from inside the open question and runs the events there, so the link handles these
        // datagrams before the answer "Нет" is returned.
        n.host.boxes.onBox = [&](const ScriptedPrompter::Box&) {
            for (const QByteArray& d : {hex("01"), UniPanelDevice::armed(), hex("25"), hex("06")})
                n.rig->device().callIn(d);
            FakeTvHost::runEvents(150);
        };
        n.host.boxes.answer(MsgResult::No);
        n.link->remoteClick();
        // Left in place, the hook would send the four datagrams again with each further box.
        n.host.boxes.onBox = nullptr;
        QCOMPARE(n.host.boxes.boxes.size(), 1);
        QVERIFY(n.host.boxes.boxes[0].text.endsWith(QStringLiteral(". Продолжить?")));
        QCOMPARE(n.host.boxes.deepestNesting, 1);
        n.rig->device().callIn(hex("01"));
        FakeTvHost::runEvents(150);
        // Calls the link directly, past the disabled commands, to show that the link itself
        // refuses to transfer and does not depend on the host to prevent it.
        n.link->startWrite(buildList(patternImage()));
        n.link->startRead();
        FakeTvHost::runEvents(150);
        QCOMPARE(n.rig->device().datagramsReceived(), 0);
        QCOMPARE(n.host.boxes.boxes.size(), 1);
        QVERIFY(!n.link->state().connected);
        // After a refused or missing caller the form stays locked and the link, load and save
        // commands work, whereas after a failed transfer uiEnabled is true.
        QVERIFY(!n.host.wrShown && !n.host.uiEnabled);
        QVERIFY(!n.host.itemOn(TvLinkHost::ItemWr) && !n.host.itemOn(TvLinkHost::ItemRead));
        QVERIFY(n.host.itemOn(TvLinkHost::ItemLink));
        QVERIFY(!n.host.whoLit);
        QCOMPARE(n.host.status(), QStringLiteral("Нет связи с удаленным ППК. Автономный режим."));
        QCOMPARE(n.link->state().linkMode, 0);
        QCOMPARE(n.link->state().xferMode, char(0));
    }

    void remoteWaitEndsTheLanPoll() {
        // "LAN" and at once "Удаленная": the LAN panel's answer comes in the wait. The form
        // stays locked through the wait (so no write can start), the LAN poll goes no further,
        // and a panel at another address that calls in is asked about, not sent to.
        Net n(freeUdpPort());
        QVERIFY(n.rig->ok());
        QUdpSocket stranger;
        QVERIFY(bindBeside(stranger, Stranger, n.port));
        bool unlocked = false;
        n.host.waitMs = 60;
        n.host.onWait = [&](int) {
            // Accumulates over the waits, because a form that was unlocked for one wait and locked
            // again would not show in the final state.
            unlocked =
                unlocked || n.host.uiEnabled || n.host.wrShown || n.host.itemOn(TvLinkHost::ItemWr);
            // Acts like a user, who can click the write button just while it is shown. With the
            // form locked as expected, this write does not start.
            if (n.host.waits == 4 && n.host.wrShown)
                n.link->startWrite(buildList(patternImage())); // the user's click
            // Leaves several waits for the LAN panel's answer to arrive first, then has the
            // stranger call the configurator's port.
            if (n.host.waits == 6)
                stranger.writeDatagram(UniPanelDevice::callIn(), QHostAddress::LocalHost, n.port);
        };
        n.lan();
        n.link->remoteClick();
        QVERIFY(!unlocked);
        // Exactly the one poll of the LAN command: neither a repeat during the wait nor a write
        // may follow it.
        QCOMPARE(n.received(), QList<QByteArray>{hex("53010100e6ea")});
        QCOMPARE(n.host.boxes.boxes.size(), 1);
        QCOMPARE(n.host.boxes.boxes[0].text, QStringLiteral("IP-адрес удаленного ППК ") + Stranger +
                                                 QLatin1Char(':') + QString::number(n.port) +
                                                 QStringLiteral(". Продолжить?"));
        FakeTvHost::runEvents(200);
        QVERIFY(!stranger.hasPendingDatagrams());
        QCOMPARE(n.received().size(), 1);
        QVERIFY(!n.link->state().connected);
        QVERIFY(!n.link->timerUdp().enabled());
    }

    void callsDuringAWriteChangeNothing() {
        // An accepted remote panel is written; meanwhile a panel at another address and the
        // panel itself call in. The write goes on to its end to the same panel.
        Net n(freeUdpPort());
        QVERIFY(n.rig->ok());
        QUdpSocket stranger;
        QVERIFY(bindBeside(stranger, Stranger, n.port));
        n.host.waitMs = 60;
        n.host.onWait = [&](int) {
            if (n.host.waits == 2)
                n.rig->device().callIn(UniPanelDevice::callIn());
        };
        n.host.boxes.answer(MsgResult::Yes);
        n.link->remoteClick();
        QVERIFY(FakeTvHost::waitFor([&] { return n.link->state().connected; }, 3000));
        const QByteArray img = patternImage(8);
        n.link->startWrite(buildList(img));
        // Waiting for three stored blocks puts both calls inside the write, with most of the 31
        // blocks still to come.
        QVERIFY(FakeTvHost::waitFor([&] { return n.panel().itemsWritten() >= 3; }, 3000));
        stranger.writeDatagram(UniPanelDevice::callIn(), QHostAddress::LocalHost, n.port);
        n.rig->device().callIn(UniPanelDevice::callIn());
        QVERIFY(n.waitBox(WriteDone));
        QCOMPARE(n.panel().image(), img);
        QCOMPARE(n.host.boxes.boxes.size(), 2); // the question, then the end of the write
        QCOMPARE(n.udp.remoteHost(), QHostAddress(Lan));
        QVERIFY(!n.host.statuses.join(QLatin1Char('|')).contains(Stranger));
        QVERIFY(!stranger.hasPendingDatagrams());
    }

    void remoteAfterUsbLeavesNoSerialTriggers() {
        // The serial link was up when the user picked the remote way. Its poll, left running,
        // would resend on the serial line and spend the UDP link's budget until it gave the
        // link up under the remote panel.
        Net n(freeUdpPort());
        QVERIFY(n.rig->ok());
        n.link->usbClick();
        // The fake port hands the byte over within the call, so the link is connected by the next
        // line without an event loop.
        n.com.inject(hex("01"));
        QVERIFY(n.link->state().connected);
        // The trigger's number is taken while the serial link is up; after the change to UDP the
        // test needs it to fire the old poll by hand.
        const int poll = n.link->pollTrigger();
        n.host.onWait = [&](int) {
            if (n.host.waits == 2)
                n.rig->device().callIn(UniPanelDevice::callIn());
        };
        n.host.waitMs = 60;
        n.host.boxes.answer(MsgResult::Yes);
        n.link->remoteClick();
        QVERIFY(!n.com.isOpen());
        QVERIFY(FakeTvHost::waitFor([&] { return n.link->state().connected; }, 3000));
        // Drops what the USB link sent, so that anything found later comes from the old trigger.
        n.com.sent.clear();
        // Far more firings than the 299 polls after which lostAnswers sees a link give up. If the
        // old trigger still used up the link's budget, the remote link would be lost here.
        for (int i = 0; i < 1200; ++i)
            n.com.fire(poll);
        QVERIFY(n.com.sent.isEmpty());
        QVERIFY(n.link->state().connected);
        QCOMPARE(n.link->state().linkKind, 3);
        QCOMPARE(n.link->state().linkMode, 4);
    }

    void remoteWaitRunsOut() {
        Net n(freeUdpPort());
        // Without a port there is nothing to listen on: the command must end with the message and
        // the focus on the field, before the first wait.
        n.host.confPort.clear();
        n.link->remoteClick();
        QCOMPARE(n.host.boxCount(QStringLiteral("Не определен порт РС - конфигуратора!")), 1);
        QCOMPARE(n.host.boxes.boxes[0].flags, 0x40030u);
        QVERIFY(n.host.confPortFocused);
        QCOMPARE(n.host.waits, 0);

        // A call during the last of the hundred waits comes too late.
        n.host.confPort = QString::number(n.port);
        // Makes the hundred waits pass without real delay. The hook gives the late call its 80 ms
        // by itself.
        n.host.waitMs = 0;
        n.host.onWait = [&](int ticks) {
            QCOMPARE(ticks, 100);
            if (n.host.waits == 100) {
                n.rig->device().callIn(UniPanelDevice::callIn());
                FakeTvHost::runEvents(80);
            }
        };
        n.link->remoteClick();
        QCOMPARE(n.host.waits, 100);
        // Being the first status of the whole test, it also shows that the click with the empty
        // port set none.
        QCOMPARE(n.host.statuses[0], QStringLiteral("Ожидание запроса... 100"));
        QCOMPARE(n.host.status(), QStringLiteral("Нет связи с удаленным ППК. Автономный режим."));
        QVERIFY(!n.host.whoLit);
        QVERIFY(!n.host.uiEnabled);
        QVERIFY(n.host.itemOn(TvLinkHost::ItemLink | TvLinkHost::ItemLoad | TvLinkHost::ItemSave |
                              TvLinkHost::ItemDefault));
        QCOMPARE(n.link->state().linkMode, 0);
        // Still the box about the missing port: the late caller brought up no question.
        QCOMPARE(n.host.boxes.boxes.size(), 1);
    }

    void foreignAndJunkDatagramsAreDropped() {
        UniPanelFaults f;
        f.otherAddressMessage = 1;
        f.otherPortMessage = 2;
        f.junkMessage = 3;
        Net n(freeUdpPort(), f, 0.2);
        QVERIFY(n.connectLan());
        // Two answers from elsewhere were dropped; the third poll's answer connected.
        QCOMPARE(n.panel().polls(), 3);
        // The expected value is 35. Two polls went by without an accepted answer, and the
        // datagrams from the other address and the other port did not give their tries back.
        QCOMPARE(n.link->state().retryCount, 37 - 2);
    }

    void armedPanel_data() {
        QTest::addColumn<bool>("midWrite");
        QTest::newRow("idle") << false;
        QTest::newRow("during a write") << true;
    }
    void armedPanel() {
        QFETCH(bool, midWrite);
        UniPanelFaults f;
        f.armedIdle = !midWrite;
        // Block 3 is the refused one, so the panel has stored exactly two blocks when the write
        // ends.
        f.armedItem = midWrite ? 3 : 0;
        Net n(freeUdpPort(), f);
        if (midWrite) {
            QVERIFY(n.connectLan());
            n.link->startWrite(buildList(patternImage()));
        } else {
            n.lan();
        }
        QVERIFY(n.waitBox(Armed, 3000));
        QCOMPARE(n.host.boxes.boxes[0].caption, QStringLiteral("Конфигурирование ППК"));
        QCOMPARE(n.host.boxes.boxes[0].flags, 0x40030u);
        QVERIFY(!n.link->timerUdp().enabled());
        QVERIFY(n.host.uiEnabled);
        QCOMPARE(n.link->state().xferMode, char(0));
        // Time for a further poll or a late answer to bring up the message again; the count after
        // it must still be one.
        FakeTvHost::runEvents(300);
        QCOMPARE(n.host.boxes.boxes.size(), 1);
        if (midWrite) {
            QVERIFY(!n.host.gaugeShown);
            QCOMPARE(n.panel().itemsWritten(), 2);
            QVERIFY(!n.link->timerWaitAck().enabled());
        }
    }

    void armedPanelEndsTheWrite() {
        // The panel answers block 3 as armed and, while the box is open, acknowledges after
        // all: nothing more goes out. "LAN" again then links and a write completes.
        UniPanelFaults f;
        f.armedItem = 3;
        Net n(freeUdpPort(), f);
        QVERIFY(n.connectLan());
        // Stays at -1 if the armed box never opens, so the comparison with 0 cannot pass without
        // the hook having run.
        int sentInBox = -1;
        n.host.boxes.onBox = [&](const ScriptedPrompter::Box& b) {
            if (b.text != Armed)
                return;
            // Counts just what arrives while the box is open. An acknowledgement taken as the
            // answer to block 3 would send the next block and make the difference 1.
            const int before = n.rig->device().datagramsReceived();
            n.rig->device().sendToPeer(hex("06"));
            FakeTvHost::runEvents(200);
            sentInBox = n.rig->device().datagramsReceived() - before;
        };
        n.link->startWrite(buildList(patternImage()));
        QVERIFY(n.waitBox(Armed, 3000));
        n.host.boxes.onBox = nullptr;
        QCOMPARE(sentInBox, 0);
        QCOMPARE(n.host.boxes.boxes.size(), 1);
        QCOMPARE(n.link->state().xferMode, char(0));
        QCOMPARE(n.panel().itemsWritten(), 2);

        QVERIFY(n.connectLan());
        QVERIFY(n.host.uiEnabled && n.host.wrShown);
        QVERIFY(n.host.itemOn(TvLinkHost::ItemWr | TvLinkHost::ItemRead));
        const QByteArray img = patternImage(12);
        n.link->startWrite(buildList(img));
        QVERIFY(n.waitBox(WriteDone));
        QCOMPARE(n.panel().image(), img);
    }

    void damagedReadBlocks_data() {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<bool>("completes");
        QTest::newRow("11 in a row are tolerated") << 11 << true;
        QTest::newRow("the 12th fails the read") << 12 << false;
    }
    void damagedReadBlocks() {
        QFETCH(int, repeat);
        QFETCH(bool, completes);
        UniPanelFaults f;
        f.badCrcItem = 2;
        f.repeat = repeat;
        Net n(freeUdpPort(), f);
        const QByteArray img = patternImage(21);
        n.preset(img);
        QVERIFY(n.connectLan());
        n.link->startRead();
        QVERIFY(n.waitBox(completes ? ReadDone : ReadFailed));
        // Each damaged block is answered with 15, the twelfth included, so the count equals the
        // number of damaged blocks in both rows.
        QCOMPARE(n.received().count(hex("15")), repeat);
        QCOMPARE(n.host.imagesRead, completes ? 1 : 0);
        if (completes)
            QCOMPARE(imageBytes(*n.host.image), img);
        else
            QCOMPARE(n.host.status(), QStringLiteral("Автономный режим."));
        QCOMPARE(n.link->state().xferMode, char(0));
    }

    void readBlockOrder_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("repeated block") << 0;
        QTest::newRow("oversized block") << 1;
        QTest::newRow("skipped block") << 2;
        QTest::newRow("skipped block, its message left open") << 3;
    }
    void readBlockOrder() {
        QFETCH(int, fault);
        UniPanelFaults f;
        (fault == 0 ? f.repeatItem : fault == 1 ? f.oversizedItem : f.skipItem) = 4;
        // The rows with a skipped block have to sit through three expiries of the block timer, so
        // they run with shorter periods.
        Net n(freeUdpPort(), f, fault >= 2 ? 0.02 : 0.1);
        const QByteArray img = patternImage(33);
        n.preset(img);
        QVERIFY(n.connectLan());
        n.link->startRead();
        if (fault < 2) {
            QVERIFY(n.waitBox(ReadDone));
            QCOMPARE(imageBytes(*n.host.image), img);
            // An oversized block is refused once with 15 and asked for again, while a repeated one
            // is passed over without a 15. In both cases the image comes out whole.
            QCOMPARE(n.received().count(hex("15")), fault == 1 ? 1 : 0);
            return;
        }
        // Block 5 in place of 4 is not answered; the block timer keeps running, and its third
        // expiry fails the read, its messages one after the other. While a message is open
        // nothing is put on top of it.
        int boxesWhileOpen = -1;
        if (fault == 3)
            n.host.boxes.onBox = [&](const ScriptedPrompter::Box& b) {
                // Acts on the first such message alone; a value of 0 or more shows that the
                // measurement has been made.
                if (b.text != NoBlock || boxesWhileOpen >= 0)
                    return;
                // At this scale of 0.02 a block period is 200 ms, so 700 ms covers three expiries
                // while the box is open.
                FakeTvHost::runEvents(700); // three and a half block periods
                boxesWhileOpen = static_cast<int>(n.host.boxes.boxes.size());
            };
        QVERIFY(n.waitBox(ReadFailed));
        QCOMPARE(n.host.boxes.texts(), QStringList({NoBlock, NoBlock, ReadFailed}));
        if (fault == 3)
            QCOMPARE(boxesWhileOpen, 1);
        QCOMPARE(n.host.boxes.boxes[0].caption, QStringLiteral("Чтение конфигурации"));
        QCOMPARE(n.host.imagesRead, 0);
        QVERIFY(!n.link->timerWaitBlock().enabled());
    }

    void anyDatagramFromThePanel();

    void readBoxesTakeTheirTurn_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("texts");
        const QString fail = QStringLiteral("Отказ оборудования");
        QTest::newRow("the panel stalls under its storage failure")
            << fail << QStringList{fail, ReadDone};
        QTest::newRow("the rest comes under the no-answer message")
            << NoBlock << QStringList{NoBlock, ReadDone};
    }
    void readBoxesTakeTheirTurn() {
        // The test plays the panel. After block 1 a box is open for longer than the block
        // watch, and the other 30 blocks come while it is open: the read's end message
        // follows the open box, and a "no answer" message that arose meanwhile no longer
        // holds by its turn.
        QFETCH(QString, open);
        QFETCH(QStringList, texts);
        Net n(freeUdpPort(), {}, 0.05);
        QVERIFY(n.connectLan());
        // Ends the emulated panel and its thread before the test binds the same address and port.
        // With both sockets open, the link's datagrams could go to the wrong one.
        n.rig.reset();
        QUdpSocket panel;
        QVERIFY(bindBeside(panel, Lan, n.port));
        const QByteArray img = patternImage(6);
        auto send = [&](const QByteArray& d) {
            panel.writeDatagram(d, QHostAddress::LocalHost, n.port);
        };
        // Builds block k of a read as the panel would send it. For k = 31, first is 30 * 128 =
        // 3840 and count is min(128, 3950 - 3840) = 110; the last 18 data bytes stay zero but are
        // covered by the checksum.
        auto block = [&](int k) {
            QByteArray b(134, '\0');
            const int first = (k - 1) * 128;
            const int count = std::min(128, Uv::ImageSize - first);
            b[0] = 'R';
            b[1] = static_cast<char>(k);
            b[3] = static_cast<char>(count);
            for (int i = 0; i < count; ++i)
                b[4 + i] = img[first + i];
            const quint16 crc = Crc16(b.left(132));
            b[132] = static_cast<char>(crc >> 8);
            b[133] = static_cast<char>(crc & 0xFF);
            return b;
        };
        // Reads datagrams until the wanted one turns up and throws away those before it, such as
        // polls. Later ones stay in the socket for the next call. The flag is kept outside the
        // condition, so a match stays true when the condition is evaluated again.
        auto received = [&](const QByteArray& want) {
            bool got = false;
            return FakeTvHost::waitFor(
                [&] {
                    while (!got && panel.hasPendingDatagrams())
                        got = panel.receiveDatagram().data() == want;
                    return got;
                },
                3000);
        };
        n.host.boxes.onBox = [&](const ScriptedPrompter::Box& b) {
            if (b.text == open) {
                FakeTvHost::runEvents(800); // the block watch is 500 ms
                for (int k = 2; k <= 31; ++k) {
                    send(block(k));
                    // Waiting for each acknowledgement keeps the blocks in step with the link. A
                    // failed check here leaves just the hook, but the test is still marked as
                    // failed.
                    QVERIFY(received(hex("06")));
                }
                FakeTvHost::runEvents(50);
            }
        };
        n.link->startRead();
        QVERIFY(received(hex("526e0f000708")));
        send(hex("06"));
        send(block(1));
        QVERIFY(received(hex("06")));
        // Chooses which box opens after block 1: the 25 brings up the storage failure, while
        // silence lets the block watch run out and show the no-answer message.
        if (open != NoBlock)
            send(hex("25"));
        QVERIFY(n.waitBox(ReadDone, 5000));
        FakeTvHost::runEvents(100);
        // In the first row the watch runs out under the open box, yet no NoBlock may appear in the
        // list, because the blocks have come by the time its turn arrives.
        QCOMPARE(n.host.boxes.texts(), texts);
        QCOMPARE(n.host.boxes.deepestNesting, 1);
        QCOMPARE(imageBytes(*n.host.image), img);
    }

    void lostAnswers_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("box");
        QTest::newRow("block 5 once") << 0 << WriteDone;
        QTest::newRow("header never") << 1 << NoAnswer;
        QTest::newRow("read request never") << 2 << ReadFailed;
        QTest::newRow("no answer after the last block") << 3 << NoAnswer;
        QTest::newRow("15 to block 5") << 4 << WriteDone;
        QTest::newRow("25 to block 5") << 5 << WriteDone;
    }
    void lostAnswers() {
        QFETCH(int, fault);
        QFETCH(QString, box);
        UniPanelFaults f;
        f.dropItem = fault == 0 ? 5 : 0;
        f.nakItem = fault == 4 ? 5 : 0;
        f.failItem = fault == 5 ? 5 : 0;
        f.dropHeader = fault == 1;
        f.dropReadRequest = fault == 2;
        f.noReadyAfterWrite = fault == 3;
        // One loss for the rows that must recover. A hundred stands for "never" in the others: the
        // header and the read request go out 8 times at most, so none of them is answered.
        f.repeat = fault == 0 || fault >= 4 ? 1 : 100;
        Net n(freeUdpPort(), f, 0.01);
        QVERIFY(n.connectLan());
        // The polls that set up the link are taken off later, so that the count covers the end of
        // the write alone.
        const int pollsBefore = n.panel().polls();
        if (fault == 2)
            n.link->startRead();
        else
            n.link->startWrite(buildList(patternImage()));
        QVERIFY(n.waitBox(box, 15000));
        // A storage failure is reported; the block goes out again when its answer is overdue.
        QCOMPARE(n.host.boxCount(QStringLiteral("Отказ оборудования")), fault == 5 ? 1 : 0);
        QCOMPARE(n.host.boxes.boxes.size(), fault == 5 ? 2 : 1);
        const QList<QByteArray> got = n.received();
        if (fault == 0 || fault >= 4) {
            QCOMPARE(n.panel().image(), patternImage());
            int fives = 0;
            for (const QByteArray& d : got)
                fives += d.size() == 134 && d[1] == 5;
            // Block 5 goes out once in its turn and once more after the lost, refused or failed
            // answer. The size test comes first, so the number is not read from datagrams too
            // short to have one.
            QCOMPARE(fives, 2);
        } else if (fault == 1) {
            QCOMPARE(got.count(hex("576e0f0042b4")), 8); // sent, then resent 7 times
        } else if (fault == 2) {
            QCOMPARE(got.count(hex("526e0f000708")), 8);
        } else {
            // The panel acknowledges the blocks but does not answer the polls after them, and this
            // is how many the link sends before it reports no answer.
            QCOMPARE(n.panel().polls() - pollsBefore, 299);
        }
        QVERIFY(n.host.uiEnabled);
        QVERIFY(!n.host.wrShown);
        QCOMPARE(n.link->state().xferMode, char(0));
    }
};

void TestUdpLink::anyDatagramFromThePanel() {
    // Junk of every length from the panel's own address and port, during a read: the link
    // answers or drops each, and the form is not touched.
    Net n(freeUdpPort());
    QVERIFY(n.connectLan());
    n.rig.reset(); // the test plays the panel itself from here
    QUdpSocket panel;
    QVERIFY(bindBeside(panel, Lan, n.port));
    n.link->startRead();
    // The fixed seed makes each run send the same datagrams, so a failure can be repeated.
    QRandomGenerator rnd(77);
    // Clustered around lengths where a frame check could be off by one, such as 5 and 6 or 133 to
    // 135. The bound in the call below is the number of entries, so the two must change together.
    const int lengths[] = {0, 1, 2, 3, 4, 5, 6, 15, 16, 17, 133, 134, 135, 300, 1000};
    for (int i = 0; i < 600; ++i) {
        QByteArray d(lengths[rnd.bounded(15)], '\0');
        for (char& c : d)
            c = static_cast<char>(rnd.bounded(256));
        // Random bytes almost never carry a matching checksum. Giving about half of the
        // full-length datagrams a proper one gets them past that check, to where the block number
        // and count are judged.
        if (d.size() == 134 && rnd.bounded(2) == 0) {
            // A well-formed block with a random number and count.
            d[0] = 'R';
            const quint16 crc = Crc16(d.left(132));
            d[132] = static_cast<char>(crc >> 8);
            d[133] = static_cast<char>(crc & 0xFF);
        }
        panel.writeDatagram(d, QHostAddress::LocalHost, n.port);
        // Lets the link empty its socket from time to time; 600 datagrams sent in one go could
        // overflow the receive buffer and be lost before the link sees them.
        if (i % 50 == 0)
            FakeTvHost::runEvents(5);
    }
    FakeTvHost::runEvents(300);
    QCOMPARE(n.host.imagesRead, 0);
    // The position counts from 1, and 3951 is one past the last address, where a complete image
    // would leave it. Anything outside this range means that a block's count was taken unchecked.
    QVERIFY(n.link->imagePos() >= 1 && n.link->imagePos() <= 3951);
}

// The link talks to a fake host and not to a window, so an application object without a GUI is
// enough for its sockets and timers.
QTEST_GUILESS_MAIN(TestUdpLink)
#include "test_udplink.moc"
