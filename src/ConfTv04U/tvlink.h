#pragma once
#include "boxqueue.h"
#include "comport.h"
#include "udpport.h"
#include "universalimage.h"
#include "windowtimer.h"
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <functional>

// What the links need of the main form and its shell.
class TvLinkHost {
public:
    // Menu items, as a mask for enableItems().
    enum Item {
        ItemLink = 0x01,
        ItemWr = 0x02,
        ItemRead = 0x04,
        ItemSave = 0x08,
        ItemLoad = 0x10,
        ItemDefault = 0x20,
    };
    virtual ~TvLinkHost() = default;

    // Every box goes through the window's one-at-a-time queue.
    virtual BoxQueue& prompter() = 0;
    virtual void disableUi() = 0;
    virtual void enableUi() = 0;
    virtual void enableItems(int items, bool enabled) = 0;
    // The write button shown and enabled, or hidden.
    virtual void showWrBtn(bool shown) = 0;
    virtual void showGauge(bool shown) = 0;
    virtual void setGauge(int percent) = 0;
    virtual void setStatus(const QString& text) = 0;
    virtual QString accountText() const = 0;
    // Shows the first page of the configuration pages (a read starts there).
    virtual void showFirstPage() = 0;
    // A complete read: the image becomes the device image and goes onto the form (channels,
    // then the panel area; the message page follows the voice box).
    virtual void imageRead(const UniversalImage& image) = 0;
    // Closes the main window (its exit question follows).
    virtual void closeForm() = 0;
    // The configurator's port field, the local and the Ethernet channel's address fields.
    virtual QString confPortText() const = 0;
    virtual void focusConfPort() = 0;
    virtual QString confEtherIpText() const = 0;
    virtual QString dhcpIpText() const = 0;
    // The light that shows a remote panel has called in.
    virtual void setWhoLight(bool lit) = 0;
    // Set once the exit is confirmed: every wait ends and the links stop.
    virtual bool closing() const = 0;
    // Waits n + 1 rounds of 10 ms with window messages running; false once closing.
    virtual bool waitTicks(int n) = 0;
};

// The two links of the universal panel configurator: the serial link over a USB virtual COM
// port (6-byte frames, one per device byte) and the UDP link (134-byte blocks of 128 bytes),
// sharing one link state. Everything runs on the GUI thread, driven by the port's events, the
// three window timers and the menu commands.
class TvLink : public QObject {
    Q_OBJECT
public:
    // Transports and transfer modes.
    enum Kind { KindNone = 0, KindSerial = 2, KindUdp = 3, KindRemote = 4 };
    static constexpr char XferIdle = 0;
    static constexpr char XferRead = 'R';
    static constexpr char XferHeader = 'W';
    static constexpr char XferData = 'D';

    static constexpr int PollBudget = 1115;
    static constexpr int TransferBudget = 7;
    static constexpr int LanBudget = 37;
    static constexpr int RecordTicks = 500;
    static constexpr int EndOfWritePolls = 300;
    static constexpr int RemoteWaits = 100;

    TvLink(ComPort& com, UdpPort& udp, TvLinkHost& host, QObject* parent = nullptr);
    ~TvLink() override;

    // Menu commands.
    void usbClick();    // opens the serial link
    void lanClick();    // polls a panel at a typed address
    void remoteClick(); // waits for a panel to call in
    // The write start, with the list just built (its records and WriteImage are copied, so
    // the transfer sends what it started with); does nothing unless a link is connected.
    void startWrite(const UvWriteList& list);
    // The read start; does nothing unless a link is connected.
    void startRead();

    // Scales every period of the links (tests only; 1 in the program).
    static void setTimeScale(double scale);

    // The shared link state, for the shell and for tests.
    struct State {
        int linkKind = KindNone;
        int linkMode = KindNone;
        char xferMode = XferIdle;
        bool connected = false;
        int recIndex = 0;
        int retryCount = 0;
        bool udpIgnore = false;
        QByteArray pollFrame;
    };
    const State& state() const { return m_s; }
    // The UDP socket belongs to a link: LAN or remote in use, or a remote wait for its call.
    bool udpInUse() const {
        return m_remote != RemoteIdle || m_s.linkKind == KindUdp || m_s.linkKind == KindRemote;
    }
    int imagePos() const { return m_imagePos; }
    // Trigger handles of the serial port (0 while none exist).
    int linkTrigger() const { return m_linkTrigger; }
    int pollTrigger() const { return m_pollTrigger; }
    int nakTrigger() const { return m_nakTrigger; }
    int repollTrigger() const { return m_repollTrigger; }
    WindowTimer& timerUdp() { return m_timerUdp; }
    WindowTimer& timerWaitAck() { return m_timerWaitAck; }
    WindowTimer& timerWaitBlock() { return m_timerWaitBlock; }

    // Frames of both links.
    static QByteArray serialPoll();  // 53 01 01 01 C7 FA
    static QByteArray udpPoll();     // 53 01 01 00 E6 EA
    static QByteArray readRequest(); // 52 6E 0F 00 07 08
    static QByteArray writeHeader(int records);

private:
    // Where the remote way stands: waiting for a panel's call, or asking the user about the
    // panel that called. While it waits only a call is taken from the network; while it asks,
    // nothing.
    enum RemoteStage { RemoteIdle, RemoteWaiting, RemoteAsking };

    // Boxes that a port, datagram or timer event raises go through the window's queue: shown
    // now when no box is open, else at their turn, and then only while no link command or
    // transfer has begun since (the session is the same) and extra() (when given) says so.
    std::function<bool()> stillHolds(std::function<bool()> extra = {});
    void report(const QString& text, const QString& caption, quint32 flags,
                std::function<bool()> extra = {});
    // A link command or a transfer begins: the boxes of the earlier ones no longer hold.
    void newSession() { ++m_session; }

    // Serial link.
    void sendPoll();
    void onSerialBytes();
    void onSerialTrigger(int handle);
    void serialFrame(const QByteArray& frame);
    void serialWriteAnswer(quint8 answer);
    void serialWriteStep();
    bool serialResend();
    void serialReadStep(const QByteArray& frame);
    void portFailure();
    void giveUpLink();
    void transferGivenUp(char xferMode);
    void arm(int handle, int ticks);
    void disarm(int handle);
    bool serialSend(const QByteArray& bytes);

    // UDP link.
    bool bindLocal(quint16 port);
    void localPortTaken(quint16 port);
    void sendUdp(const QByteArray& datagram);
    void sendUdpPoll();
    void onDatagram(int length, const QHostAddress& sender, quint16 senderPort);
    void udpReply(quint8 reply);
    void stopUdpTimers();
    void udpWriteStep();
    void udpEndOfWrite();
    void udpReadBlock(const QByteArray& block);
    void udpReadFailed();
    void udpWriteFailed();
    void udpLinkDown();
    void udpOffline();
    void udpEndTransferArmed();
    void onTimerUdp();
    void onTimerWaitAck();
    void onTimerWaitBlock();
    void writeFailBox();

    ComPort& m_com;
    UdpPort& m_udp;
    TvLinkHost& m_host;
    State m_s;

    int m_linkTrigger = 0;
    int m_pollTrigger = 0;
    int m_nakTrigger = 0;
    int m_repollTrigger = 0;
    QByteArray m_rx;                // serial bytes received and not yet taken
    bool m_awaitReadAccept = false; // a serial read waits for its first data frame
    // Serial write: copies of the current frame on the line whose answers have not come. An
    // acknowledged frame with copies still out waits for their answers (settling) before the
    // next frame goes, so no answer of it is taken for the next frame's.
    int m_copiesOut = 0;
    bool m_settling = false;
    int m_session = 0;

    UvWriteList m_list;         // the list of the transfer under way
    UniversalImage m_readImage; // what a read has received so far

    WindowTimer m_timerUdp;
    WindowTimer m_timerWaitAck;
    WindowTimer m_timerWaitBlock;
    int m_imagePos = 0;
    QByteArray m_lastSent;     // the datagram sent last, for a repeat request
    QByteArray m_lastTransfer; // the transfer's last command or block, for a lost answer
    RemoteStage m_remote = RemoteIdle;
    bool m_readAcceptPending = false;
    bool m_inEndOfWrite = false;
    bool m_transferAborted = false;
    int m_blockExpiries = 0;
};
