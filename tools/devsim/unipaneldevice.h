#pragma once
#include "bytedevice.h"
#include "udpharness.h"
#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <vector>

// Faults the universal panel can be asked to show. An item is a write record (serial) or a
// write block (UDP) for the write faults, and a read frame or read block for the read faults,
// counted from 1; a message is any frame or datagram the panel receives, counted from 1.
struct UniPanelFaults {
    bool silent = false;            // answers nothing at all
    bool nakPoll = false;           // 15 to every poll
    bool dropHeader = false;        // no answer to the write header
    bool dropReadRequest = false;   // no answer to the read request
    int dropItem = 0;               // no answer to write item k
    int nakItem = 0;                // 15 after write item k
    int failItem = 0;               // 25 after write item k
    int badCrcItem = 0;             // read item k sent with a bad CRC
    int badAddrItem = 0;            // read item k sent with the wrong address or block number
    int repeat = 1;                 // how many times in a row each fault above happens
    int twoFramesItem = 0;          // serial: read frames k and k+1 in one write
    bool splitFrames = false;       // serial: every read frame in two pieces, 3 + 3
    bool noAckBeforeFirst = false;  // the read request is answered by item 1 alone
    int hangupAfter = 0;            // the line is hung up after this many messages
    bool armedIdle = false;         // UDP: UdpArmed in answer to every poll
    int armedItem = 0;              // UDP: UdpArmed in place of the answer to write block k
    bool noReadyAfterWrite = false; // UDP: polls after a complete write go unanswered
    int oversizedItem = 0;          // UDP: read block k sent as a 200-byte datagram (repeat times)
    int repeatItem = 0;             // UDP: read block k sent twice
    int skipItem = 0;               // UDP: read block k left out, k + 1 sent in its place
    int junkMessage = 0; // UDP: a 16-byte and a junk datagram before the answer to message k
    int otherAddressMessage = 0; // UDP: the answer to message k from another address
    int otherPortMessage = 0;    // UDP: the answer to message k from another port
    int pauseMessage = 0;        // wait pauseMs before the answer to message k
    int pauseMs = 0;
    int lateFrom = 0;  // the answers to the lateItems write items from item lateFrom on come
    int lateItems = 0; // lateMs late
    int lateMs = 0;
};

// The universal panel without its line: it takes what the configurator sends (a byte stream
// on the serial line, whole datagrams over UDP) and gives back what the panel answers. Its
// configuration memory is 3950 bytes at addresses 1 to 3950, filled by writes and returned
// by reads.
class UniPanelDevice {
public:
    using Faults = UniPanelFaults;
    static constexpr int ImageSize = 3950;
    static constexpr int BlockSize = 134;
    static constexpr int BlockData = 128;

    // One piece of output: written (or sent) as it stands, after pauseMs.
    struct Out {
        enum Route { Normal, OtherAddress, OtherPort };
        QByteArray bytes;
        int pauseMs = 0;
        Route route = Normal;
    };

    explicit UniPanelDevice(const Faults& f = Faults()) : m_faults(f) {}

    std::vector<Out> feedSerial(const QByteArray& bytes);
    std::vector<Out> feedDatagram(const QByteArray& datagram);
    // The call-in datagram (57 68 6F 3F).
    static QByteArray callIn();
    static QByteArray armed();

    quint8 at(int address) const { return m_image[static_cast<size_t>(address - 1)]; }
    void set(int address, quint8 v) { m_image[static_cast<size_t>(address - 1)] = v; }
    QByteArray image() const; // the 3950 bytes, address 1 first
    // Presets the image from the bytes of a configuration file: the data byte of the k-th
    // record after the signature goes to address k. False when there are fewer than 3950.
    bool preset(const QByteArray& fileBytes);
    // Text dump: "address data" in hexadecimal, one line per address.
    QByteArray dump() const;

    int messages() const { return m_messages; }
    int polls() const { return m_polls; }
    int writesCompleted() const { return m_writesDone; }
    int readsCompleted() const { return m_readsDone; }
    int itemsWritten() const { return m_itemsWritten; } // write records or blocks stored
    bool hangupDue() const {
        return m_faults.hangupAfter > 0 && m_messages >= m_faults.hangupAfter;
    }

private:
    enum class Mode { Idle, Writing, Reading };
    std::vector<Out> handleFrame(const QByteArray& f, bool udp);
    std::vector<Out> writeRecord(const QByteArray& f, int word);
    std::vector<Out> handleBlock(const QByteArray& b);
    std::vector<Out> handleReadAnswer(quint8 answer, bool udp);
    std::vector<Out> startRead(bool udp);
    std::vector<Out> sendReadItem(bool udp);
    QByteArray readFrame(int address, bool damaged) const;
    QByteArray readBlock(int block) const;
    bool takeFault(int item, int faultItem, int& left);
    void decorate(std::vector<Out>& out, bool udp);

    Faults m_faults;
    std::array<quint8, ImageSize> m_image{};
    QByteArray m_pending;
    Mode m_mode = Mode::Idle;
    int m_writeCount = 0; // records announced by the header
    int m_writeItem = 0;  // write items received in this write
    int m_writePos = 1;   // next address of a UDP write
    int m_readItem = 0;   // read item last sent
    bool m_afterWrite = false;
    int m_messages = 0;
    int m_polls = 0;
    int m_writesDone = 0;
    int m_readsDone = 0;
    int m_itemsWritten = 0;
    // Faults still to come, counted down from repeat.
    int m_dropHeaderLeft = -1, m_dropReadLeft = -1, m_dropLeft = -1, m_nakLeft = -1,
        m_failLeft = -1, m_badCrcLeft = -1, m_badAddrLeft = -1, m_armedLeft = -1,
        m_oversizedLeft = -1;
    bool m_repeatDone = false;
    bool m_skipDone = false;
};

// The panel on the serial line, for PtyDevice.
class UniPanelSerial : public ByteDevice {
public:
    explicit UniPanelSerial(const UniPanelFaults& f = {}) : panel(f) {}
    QList<QByteArray> receive(const QByteArray& bytes) override;
    int framesReceived() const override { return panel.messages(); }
    bool hangupDue() const override { return panel.hangupDue(); }
    QByteArray dump() const override { return panel.dump(); }
    std::unique_ptr<ByteDevice> clone() const override {
        return std::make_unique<UniPanelSerial>(*this);
    }
    UniPanelDevice panel;
    // Every byte received, in order (the first 256 KiB).
    QByteArray received;
};

// The panel on its UDP port, for UdpHarness.
class UniPanelUdp : public DatagramDevice {
public:
    explicit UniPanelUdp(const UniPanelFaults& f = {}) : panel(f) {}
    QList<Out> receive(const QByteArray& datagram) override;
    QByteArray dump() const override { return panel.dump(); }
    std::unique_ptr<DatagramDevice> clone() const override {
        return std::make_unique<UniPanelUdp>(*this);
    }
    UniPanelDevice panel;
};
