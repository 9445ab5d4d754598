#pragma once
#include <QByteArray>
#include <QList>
#include <memory>

// A device as its serial line sees it: the bytes the configurator sends go in, in whatever
// pieces they arrive, and the replies come out. PtyDevice carries any such device on a
// pseudo-terminal.
class ByteDevice {
public:
    virtual ~ByteDevice() = default;

    // Takes received bytes; returns the replies, each written to the line in one write.
    virtual QList<QByteArray> receive(const QByteArray& bytes) = 0;
    // Complete frames taken so far.
    virtual int framesReceived() const = 0;
    // True once the device wants the line hung up.
    virtual bool hangupDue() const { return false; }
    // Text dump of the memory: "address data" in hexadecimal, one per line.
    virtual QByteArray dump() const = 0;
    virtual std::unique_ptr<ByteDevice> clone() const = 0;
};
