#pragma once
#include "boxqueue.h"
#include "numbers.h"
#include <QByteArray>
#include <QString>

class WriteList;

// What the two links of ConfT04 (the serial link over USB and the UDP link) use of the main
// window: the command lock, the wait, the status line, the gauge, the menu items they switch,
// the device image and the write list. The window implements it; the link tests use a fake.
class T04LinkUi {
public:
    virtual ~T04LinkUi() = default;

    // Every box goes through the window's one-at-a-time queue.
    virtual BoxQueue& prompter() = 0;
    virtual void disableUi() = 0;
    virtual void enableUi() = 0;
    // n + 1 passes of 10 ms that keep events running; false when the exit ended it.
    virtual bool waitTicks(int n) = 0;
    virtual bool closing() const = 0;

    virtual void setStatusText(const QString& text) = 0;
    virtual QString statusText() const = 0;
    virtual void setGaugeVisible(bool visible) = 0;
    virtual bool gaugeVisible() const = 0;
    virtual void setGaugeValue(int percent) = 0;
    virtual void setWrBtnVisible(bool visible) = 0;
    virtual void setItemWrEnabled(bool enabled) = 0;
    virtual void setItemReadEnabled(bool enabled) = 0;
    // A failed connect leaves these four commands usable: ItemLink, ItemLoad, ItemSave and
    // ItemDefault.
    virtual void enableOfflineItems() = 0;
    virtual void setWhoLit(bool lit) = 0;
    virtual void showFirstPage() = 0;
    // The text of the port field of both UDP links.
    virtual QString confPortText() const = 0;
    // Closes the main window (its exit question follows).
    virtual void closeMainForm() = 0;
    virtual void makeTopMost() = 0;

    // The device image: the 15 records and the 40 panel bytes.
    virtual void clearImage() = 0;
    // One byte of a serial read at its address (0 to 1793).
    virtual void storeReadByte(int address, quint8 data) = 0;
    // UDP block n: 0 to 14 the 117 bytes of record n + 1, 15 the 40 panel bytes.
    virtual QByteArray imageBlock(int n) const = 0;
    virtual void storeImageBlock(int n, const QByteArray& data) = 0;
    // A completed read puts the image on the form.
    virtual void imageToForm() = 0;
    virtual WriteList& writeList() = 0;
};

// The link state that both links share.
struct T04LinkState {
    // Link in use.
    enum Mode { NoLink = 0, Usb = 1, Lan = 3, Remote = 4 };
    int linkMode = NoLink;
    int xferMode = 0; // serial transfer: 0 none, 1 read, 2 write
    bool connected = false;
    bool writing = false;
    int recIndex = 0;
    int readRetries = 0;
    int sentBytes = 0;
    int totalBytes = 0;
    int udpState = 0;
};

// The gauge's percentage of a count, to the nearest whole number (halves to even), at most
// 100.
inline int gaugePercent(qint64 count, qint64 total) {
    if (total <= 0)
        return 0;
    const qint64 p = roundHalfEven(static_cast<double>(count) * 100.0 / static_cast<double>(total));
    return p > 100 ? 100 : static_cast<int>(p);
}
