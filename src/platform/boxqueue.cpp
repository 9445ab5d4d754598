#include "boxqueue.h"
#include <QTimer>

BoxQueue::BoxQueue(Prompter& inner) : m_inner(inner) {}

BoxQueue::~BoxQueue() = default;

QString BoxQueue::keyOf(const QString& text, const QString& caption) {
    return caption + QChar(0x1F) + text;
}

bool BoxQueue::keyInUse(const QString& key) const {
    if (m_openKeys.contains(key))
        return true;
    for (const Waiting& w : m_waiting)
        if (w.key == key)
            return true;
    return false;
}

template <class F> auto BoxQueue::opened(const QString& key, F&& f) -> decltype(f()) {
    ++m_open;
    m_openKeys << key;
    // Restores the count however the box ends, so one failing dialog does not hold the queue.
    struct Closer {
        BoxQueue& q;
        ~Closer() {
            q.m_openKeys.removeLast();
            if (--q.m_open == 0)
                q.scheduleTurn();
        }
    } closer{*this};
    return f();
}

void BoxQueue::scheduleTurn() {
    if (m_waiting.empty() || m_turnQueued || m_closed)
        return;
    m_turnQueued = true;
    QTimer::singleShot(0, &m_context, [this] {
        m_turnQueued = false;
        runWaiting();
    });
}

void BoxQueue::runWaiting() {
    // One pass at a time: a box shown here that closes schedules the next turn itself.
    if (m_running)
        return;
    m_running = true;
    while (m_open == 0 && !m_waiting.empty() && !m_closed) {
        Waiting w = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (!w.holds || w.holds())
            w.show();
    }
    m_running = false;
}

bool BoxQueue::post(const QString& key, std::function<void()> show, std::function<bool()> holds) {
    if (m_closed)
        return false;
    if (m_open == 0 && m_waiting.empty()) {
        if (!holds || holds())
            show();
        return true;
    }
    if (keyInUse(key))
        return false;
    m_waiting.push_back({key, std::move(show), std::move(holds)});
    scheduleTurn();
    return false;
}

bool BoxQueue::tell(const QString& text, const QString& caption, quint32 flags,
                    std::function<bool()> holds) {
    return post(
        keyOf(text, caption), [this, text, caption, flags] { message(text, caption, flags); },
        std::move(holds));
}

MsgResult BoxQueue::message(const QString& text, const QString& caption, quint32 flags) {
    const MsgSpec spec = decodeMsgFlags(flags);
    if (m_open > 0) {
        if (spec.buttons.size() <= 1) {
            tell(text, caption, flags);
            return MsgResult::Ok;
        }
        return spec.buttons.contains(MsgResult::Cancel) ? MsgResult::Cancel : MsgResult::No;
    }
    // Boxes that were waiting come first: they arose earlier.
    runWaiting();
    return opened(keyOf(text, caption), [&] { return m_inner.message(text, caption, flags); });
}

std::optional<QString> BoxQueue::openFile(const FileDialog& d) {
    if (m_open > 0)
        return std::nullopt;
    return opened(QString(), [&] { return m_inner.openFile(d); });
}

std::optional<QString> BoxQueue::saveFile(const FileDialog& d) {
    if (m_open > 0)
        return std::nullopt;
    return opened(QString(), [&] { return m_inner.saveFile(d); });
}

std::optional<QString> BoxQueue::choosePort() {
    if (m_open > 0)
        return std::nullopt;
    return opened(QString(), [&] { return m_inner.choosePort(); });
}

std::optional<QString> BoxQueue::inputBox(const QString& caption, const QString& prompt,
                                          const QString& value) {
    if (m_open > 0)
        return std::nullopt;
    return opened(QString(), [&] { return m_inner.inputBox(caption, prompt, value); });
}

std::optional<QList<Prompter::OrderItem>> BoxQueue::orderItems(const OrderRequest& r) {
    if (m_open > 0)
        return std::nullopt;
    return opened(QString(), [&] { return m_inner.orderItems(r); });
}

void BoxQueue::close() {
    m_closed = true;
    m_waiting.clear();
}
