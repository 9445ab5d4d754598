#pragma once
#include "serialcomport.h"
#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <vector>

// The serial port on a pseudo-terminal with a stopwatch, for the benchmarks: the time each
// reply event reaches the program, and the program's own share from there until the frame
// that answers it is handed to the port (stamp(), called by each benchmark's port where its
// link's answer ends). Built before the link, so that it sees each reply first.
class TimedPort : public SerialComPort {
public:
    explicit TimedPort(const QString& path)
        : SerialComPort([path] { return std::optional<QString>(path); }) {
        clock.start();
        QObject::connect(this, &ComPort::triggerAvail, this, [this] { onReply(); });
    }

    QElapsedTimer clock;
    qint64 replyAt = -1;
    int bytesSinceReply = 0; // single bytes handed to the port since the reply
    std::vector<qint64> own; // nanoseconds, reply event -> next frame queued

    // The answer to the latest reply is queued: its share is kept once.
    void stamp() {
        if (replyAt >= 0)
            own.push_back(clock.nsecsElapsed() - replyAt);
        replyAt = -1;
    }

private:
    void onReply() {
        replyAt = clock.nsecsElapsed();
        bytesSinceReply = 0;
    }
};

// A link that answers with a whole frame or a single byte: either one queued ends the turn.
class FrameTimedPort : public TimedPort {
public:
    using TimedPort::TimedPort;
    bool putBlock(const QByteArray& bytes) override {
        const bool ok = SerialComPort::putBlock(bytes);
        stamp();
        return ok;
    }
    bool putChar(quint8 c) override {
        const bool ok = SerialComPort::putChar(c);
        stamp();
        return ok;
    }
};

// The value at the fraction p of a sorted, non-empty list.
inline qint64 percentileOf(const std::vector<qint64>& v, double p) {
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}
