#pragma once
#include "comport.h"
#include "devframe.h"
#include "profile.h"
#include "prompter.h"
#include <QObject>
#include <QTimer>

// What the link changes on the window.
class LinkUi {
public:
    virtual ~LinkUi() = default;
    virtual void setStatusText(const QString& text) = 0;
    virtual void setWrBtnEnabled(bool on) = 0;
    virtual void setItemWrEnabled(bool on) = 0;
    virtual void setGaugeVisible(bool on) = 0;
    virtual void setGaugeValue(int percent) = 0; // repaints at once
    virtual void makeTopMost() = 0;
    virtual void requestClose() = 0; // asks the close question
};

// The serial frame link: offline mode, the poll that keeps the link alive, the single-byte
// replies, the watchdog, and the write sequence that sends the write list frame by frame.
class FrameLink : public QObject {
    Q_OBJECT
public:
    FrameLink(const ConfProfile& profile, ComPort& port, Prompter& prompter, LinkUi& ui,
              WriteList& list, QObject* parent = nullptr);

    // Opens the port and creates the watchdog; on failure goes offline after the question.
    void openAtCreate();
    // Opens the port once more (for the programs that check it when shown); false on failure.
    bool ensureOpen();
    // Fills and sends the poll and arms the watchdog with the first-poll period.
    void firstPoll();
    // The last step of a write: starts sending the list when connected.
    void startWrite();
    // Ends a running write before it is complete (a file is loaded over it), with the
    // not-completed message. Nothing happens when no write runs.
    void abandonWrite();
    // Resets the byte counter; done by every build of a write list.
    void resetSentBytes() { m_sentBytes = 0; }
    // Closes the port for good (the program ends); the watchdog no longer reopens it.
    void closePort();

    bool offline() const { return m_offline; }
    bool connected() const { return m_connected; }
    bool writing() const { return m_writing; }
    int recIndex() const { return m_recIndex; }
    int sentBytes() const { return m_sentBytes; }
    int totalBytes() const { return m_totalBytes; }
    int linkTrigger() const { return m_linkTrigger; }
    void setWriteTimeoutMs(int ms) { m_writeTimer.setInterval(ms); }

    static int gaugePercent(int sent, int total);

    // Status texts of the link.
    static QString noLinkText() { return QStringLiteral("Нет связи"); }

signals:
    // A write ran to its end (the list has been freed).
    void writeFinished();

private:
    void onTriggerAvail(int count);
    void onTriggerTimer(int handle);
    void onLost(const QString& reason);
    void onWriteTimeout();
    bool sendFrame(const DevFrame& f);
    bool sendRecordCounted(int index, bool busyDelay);
    void handleWriteReply(quint8 reply, int answered);
    void dropToNoLink();
    void showNotCompleted();
    void showBox(const QString& text, const QString& caption, quint32 flags);
    void armWatchdog(int ticks);
    void updateGauge();

    const ConfProfile& m_profile;
    ComPort& m_port;
    Prompter& m_prompter;
    LinkUi& m_ui;
    WriteList& m_list;

    bool m_offline = false;
    bool m_connected = false;
    bool m_writing = false;
    bool m_noReopen = false; // the port was closed on purpose (wrong device type, exit)
    int m_recIndex = 0;
    int m_sentBytes = 0;
    int m_totalBytes = 0;
    int m_linkTrigger = 0;
    // Stop-and-wait: frames put on the line whose reply has not come yet. Outside a write this
    // is the poll; the write button adds its own frame while a poll is still unanswered, and
    // from then on a write record goes out only when every frame before it has been answered.
    int m_onLine = 0;
    bool m_recordDue = false;       // the record at m_recIndex could not be sent for want of room
    bool m_boxOpen = false;         // one of the link's message boxes is on screen
    bool m_notCompletedDue = false; // the not-completed message waits for that box to close
    DevFrame m_pollFrame;
    QTimer m_writeTimer;
};
