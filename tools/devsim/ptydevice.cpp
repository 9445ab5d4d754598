#include "ptydevice.h"
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyDevice::PtyDevice(const FrameDevice::Faults& faults, QObject* parent)
    : PtyDevice(std::make_unique<FrameDevice>(faults), parent) {}

PtyDevice::PtyDevice(std::unique_ptr<ByteDevice> device, QObject* parent)
    : QObject(parent), m_device(std::move(device)) {}

PtyDevice::~PtyDevice() {
    delete m_notifier;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
}

bool PtyDevice::start() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const char* name = ::ptsname(m_master);
    if (!name) {
        m_error = QStringLiteral("ptsname failed");
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Raw mode on the slave from the start, so nothing the configurator sends is echoed or
    // changed by the line discipline before it opens the port itself.
    m_slaveKeep = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slaveKeep >= 0) {
        termios t{};
        if (::tcgetattr(m_slaveKeep, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_slaveKeep, TCSANOW, &t);
        }
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_clock.start();
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyDevice::onReadable);
    return true;
}

void PtyDevice::onReadable() {
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        QList<QByteArray> replies;
        int frames = 0;
        bool hang = false;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            const int before = m_device->framesReceived();
            replies = m_device->receive(QByteArray(buf, static_cast<int>(n)));
            frames = m_device->framesReceived() - before;
            if (frames > 0 && m_lastReplyUs >= 0)
                m_turnarounds.push_back(m_clock.nsecsElapsed() / 1000 - m_lastReplyUs);
            hang = m_device->hangupDue();
        }
        if (hang) {
            hangUp();
            return;
        }
        for (const QByteArray& reply : std::as_const(replies)) {
            if (reply.isEmpty() || m_silent)
                continue;
            if (m_replyDelayMs > 0)
                QThread::msleep(static_cast<unsigned long>(m_replyDelayMs));
            {
                std::lock_guard<std::mutex> g(m_mutex);
                m_lastReplyUs = m_clock.nsecsElapsed() / 1000;
            }
            const ssize_t w =
                ::write(m_master, reply.constData(), static_cast<size_t>(reply.size()));
            (void)w;
        }
        if (frames > 0)
            emit frameHandled();
    }
}

void PtyDevice::hangUp() {
    std::lock_guard<std::mutex> g(m_mutex);
    m_hungUp = true;
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    // The slave end stays held until the device is destroyed: its path is gone, but the
    // terminal's number is not handed to a new pseudo-terminal meanwhile, where a port that
    // keeps reopening this path (as the configurators do after a lost line) would take
    // another program's line.
}

void PtyDevice::withDevice(const std::function<void(ByteDevice&)>& f) {
    std::lock_guard<std::mutex> g(m_mutex);
    f(*m_device);
}

QByteArray PtyDevice::dump() const {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_device->dump();
}

std::vector<qint64> PtyDevice::turnarounds() const {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_turnarounds;
}

bool PtyDevice::hungUp() const {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_hungUp;
}
