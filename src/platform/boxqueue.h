#pragma once
#include "prompter.h"
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

// One message box at a time. A modal box runs the event loop, so a port, datagram or timer
// event handled while it is open may want a box of its own; stacked on the first, it hides
// what the user is reading and answers questions out of turn. Every box and dialog of a
// program goes through here instead:
//   - with nothing open, a box is shown at once, as by the wrapped Prompter;
//   - a box that arises while another is open waits until that one is closed (and until the
//     boxes waiting before it have had their turn), and is dropped then if what it reports no
//     longer holds;
//   - a box with the text and caption of one that is open or already waiting is not added.
// Waiting boxes are shown from the event loop after the open box closed, so the handler that
// opened it finishes its own steps first.
//
// A question cannot wait for its answer: asked while a box is open it is not shown and gets
// the answer of a declined box (No, or Cancel where the box has one). Code that asks a question
// from a port or timer event posts the question with what follows its answer (post()).
class BoxQueue : public Prompter {
public:
    explicit BoxQueue(Prompter& inner);
    ~BoxQueue() override;
    BoxQueue(const BoxQueue&) = delete;
    BoxQueue& operator=(const BoxQueue&) = delete;

    MsgResult message(const QString& text, const QString& caption, quint32 flags) override;
    // Dialogs are shown only when no box is open; otherwise they count as cancelled.
    std::optional<QString> openFile(const FileDialog& d) override;
    std::optional<QString> saveFile(const FileDialog& d) override;
    std::optional<QString> choosePort() override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& value) override;
    std::optional<QList<OrderItem>> orderItems(const OrderRequest& r) override;

    // A box or dialog is on screen.
    bool boxOpen() const { return m_open > 0; }
    // Runs show now when no box is open and none is waiting; otherwise keeps it, under key,
    // for its turn, when it runs only if holds (when given) still says so. A key that is open
    // or waiting already keeps nothing. show() normally opens one box through this queue and
    // then does what follows the user's answer. True when show ran now.
    bool post(const QString& key, std::function<void()> show, std::function<bool()> holds = {});
    // An information box by post(); its text and caption are its key.
    bool tell(const QString& text, const QString& caption, quint32 flags,
              std::function<bool()> holds = {});
    // The key of a message box.
    static QString keyOf(const QString& text, const QString& caption);
    // The program is ending: the waiting boxes are dropped, and none is kept from now on.
    void close();
    int waitingCount() const { return static_cast<int>(m_waiting.size()); }

private:
    struct Waiting {
        QString key;
        std::function<void()> show;
        std::function<bool()> holds;
    };
    bool keyInUse(const QString& key) const;
    void scheduleTurn();
    void runWaiting();
    template <class F> auto opened(const QString& key, F&& f) -> decltype(f());

    Prompter& m_inner;
    QObject m_context; // owns the queued call that gives the waiting boxes their turn
    std::deque<Waiting> m_waiting;
    QStringList m_openKeys;
    int m_open = 0;
    bool m_turnQueued = false;
    bool m_running = false;
    bool m_closed = false;
};
