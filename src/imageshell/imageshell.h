#pragma once
// The frame of the image configurators. They start without a link; the user opens one from
// the link menu, and the link code drives the form through the services here.
//
// API (stable; the link code and both programs use it):
//   ImageShellProfile          the program's instance name, title, caption and box flags
//   claimImageInstance()       the single-instance check with its message
//   ImageShell                 the main window "A_Form":
//     link menu  itemLink() "Связь с ППК" > n1() "Локальная" > usb2() "USB", lan3() "LAN";
//                n2() "Удаленная". The shell only creates them: the links connect to their
//                triggered signals.
//     commands   itemWr(), itemRead() (both disabled at start), itemSave(), itemLoad(),
//                itemDefault(), itemExit(); wrBtn() and gauge() (hidden at start) for the
//                program to place on its general page
//     status     setStatusText() into the first panel of SB; helpPnl(); whoLbl() the status
//                light; the clock RxClock1
//     disableUi()/enableUi()  lock and unlock the commands around a transfer (the exit
//                stays available)
//     waitTicks(n)  n + 1 passes of: run waiting events, stop if closing(), wait 10 ms
//                while events still run; false when it ended because of closing()
//     closing()  set once the user confirmed the exit: every wait ends at once
//     finishEdits()  takes what the user is typing into the form (open cell editors, number
//                fields) before a command reads or sets the form
//     closingConfirmed  signal of the confirmed exit, before the window closes; the links
//                close their ports on it
#include "boxqueue.h"
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

class InstanceLock;
class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

struct ImageShellProfile {
    QString mutexName;
    QString title;
    QString caption;
    quint32 exitFlags = 0x40124;        // the close question
    quint32 secondStartFlags = 0x40010; // "Приложение уже загружено"
    int statusPanels = 2;               // panels of SB; every status text goes into the first
    bool statusOnTop = true;            // SB above the pages, or in the bottom line
};

// Takes the profile's instance name, or shows the second-start message and returns false.
bool claimImageInstance(InstanceLock& lock, Prompter& prompter, const ImageShellProfile& profile);

// The question before a panel that called in is polled: "IP-адрес удаленного ППК a.b.c.d:port.
// Продолжить?". True on Yes.
bool confirmRemoteCaller(Prompter& prompter, const QString& address, quint16 port);

// The message of a panel that answers as armed: "ППК под охраной. Конфигурирование запрещено."
// It comes from a datagram, so it goes through the window's box queue: it waits while another
// box is open and is dropped at its turn when holds() (when given) says it no longer holds.
void tellPanelArmed(BoxQueue& boxes, std::function<bool()> holds = {});

// The panel's address for the LAN link: the input box "Введите IP-адрес ППК" offering offer,
// then the error message when the text is empty or no IPv4 address. typed gets the text the
// user confirmed, also a refused one (it may be the offer itself); the address, or nothing on
// Cancel or a refused text. prompt replaces the input box's prompt (one that names the port,
// for instance).
std::optional<quint32>
askPanelAddress(Prompter& prompter, const QString& offer, QString& typed,
                const QString& prompt = QStringLiteral("Введите IP-адрес ППК"));

// The message and caption for a channel of the list whose record the write cannot build, by
// its list code: the kind in bits 4 to 6 (0x10 GSM, 0x20 GPRS, 0x30 Ethernet), the number in
// bits 0 to 2. The message is empty for a kind or number that has none; the caption of any
// kind but GPRS and Ethernet is the GSM channel's.
QString channelCheckText(int code);
QString channelCheckCaption(int code);

// A status light: a small round lamp, green when lit.
class StatusLight : public QLabel {
    Q_OBJECT
public:
    explicit StatusLight(QWidget* parent = nullptr);
    bool lit() const { return m_lit; }
    void setLit(bool on);

private:
    bool m_lit = false;
};

class ImageShell : public QMainWindow {
    Q_OBJECT
public:
    ImageShell(const ImageShellProfile& profile, Prompter& prompter, QWidget* parent = nullptr);
    ~ImageShell() override;

    const ImageShellProfile& shellProfile() const { return m_profile; }
    // Every box and dialog of the program: one at a time (BoxQueue).
    BoxQueue& prompter() { return m_boxes; }

    void disableUi();
    void enableUi();
    bool waitTicks(int n);
    bool closing() const { return m_closing; }
    // Stores the text of every open grid cell editor into its cell and takes the typed text
    // of every number field into its value, as leaving them does: a command then reads what
    // the form shows, and what it sets is not overwritten by an edit still open.
    void finishEdits();

    void setStatusText(const QString& text);
    QString statusText() const;
    void setHelpText(const QString& text);

    QTabWidget* pageConfig() const { return m_pageConfig; }
    QPushButton* wrBtn() const { return m_wrBtn; }
    QProgressBar* gauge() const { return m_gauge; }
    QLabel* helpPnl() const { return m_helpPnl; }
    StatusLight* whoLbl() const { return m_whoLbl; }

    QMenu* itemLink() const { return m_itemLink; }
    QMenu* n1() const { return m_n1; }
    QAction* usb2() const { return m_usb2; }
    QAction* lan3() const { return m_lan3; }
    QAction* n2() const { return m_n2; }
    QAction* itemWr() const { return m_itemWr; }
    QAction* itemRead() const { return m_itemRead; }
    QAction* itemSave() const { return m_itemSave; }
    QAction* itemLoad() const { return m_itemLoad; }
    QAction* itemDefault() const { return m_itemDefault; }
    QAction* itemExit() const { return m_itemExit; }

    // Sized to its contents and put in the middle of the screen.
    void centreOnScreen();
    // Fixes the window at the size it needs with all these parts shown, so that it keeps one
    // size whatever a rule or a link shows or hides later; each part keeps its visibility.
    void fixSizeWithShown(const QList<QWidget*>& optional);

signals:
    // The user confirmed the exit; the window closes right after.
    void closingConfirmed();
    // The program is to end.
    void ended();

protected:
    // Runs on the confirmed exit, before closing() is set: the program frees its write list.
    virtual void onClosing() {}
    void closeEvent(QCloseEvent* e) override;

private:
    bool formCloseQuery();

    const ImageShellProfile m_profile;
    BoxQueue m_boxes;
    bool m_closing = false;
    bool m_askingClose = false;

    QTabWidget* m_pageConfig = nullptr;
    QPushButton* m_wrBtn = nullptr;
    QProgressBar* m_gauge = nullptr;
    QList<QLabel*> m_sb;
    QLabel* m_clock = nullptr;
    QLabel* m_helpPnl = nullptr;
    StatusLight* m_whoLbl = nullptr;
    QTimer m_clockTimer;

    QMenu* m_itemLink = nullptr;
    QMenu* m_n1 = nullptr;
    QAction* m_usb2 = nullptr;
    QAction* m_lan3 = nullptr;
    QAction* m_n2 = nullptr;
    QAction* m_itemWr = nullptr;
    QAction* m_itemRead = nullptr;
    QAction* m_itemSave = nullptr;
    QAction* m_itemLoad = nullptr;
    QAction* m_itemDefault = nullptr;
    QAction* m_itemExit = nullptr;
};
