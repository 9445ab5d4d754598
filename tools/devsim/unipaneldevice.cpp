/*
 * Plays the panel's side of the protocol as a state machine that is idle, writing or reading.
 * Serial bytes are gathered into six-byte frames and datagrams are sorted by length; both paths
 * meet in handleFrame and handleReadAnswer, where the udp flag selects the differences. Writes
 * fill the image, and reads return it item by item as answers arrive. Faults tied to an item are
 * drawn through takeFault where the item is handled, while those tied to a message number are
 * applied to the finished answer in decorate. The adapters at the end turn pauses and routes into
 * what each line needs.
 */
#include "unipaneldevice.h"
#include "crc16.h"
#include <QThread>
#include <algorithm>

namespace {
constexpr char Ready = 0x01;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;
constexpr char WriteFail = 0x25;
// Rounded up: 30 blocks hold 3840 bytes, and block 31 carries the remaining 110.
constexpr int ReadBlocks =
    (UniPanelDevice::ImageSize + UniPanelDevice::BlockData - 1) / UniPanelDevice::BlockData; // 31
constexpr int SplitPauseMs = 30;

quint8 byteAt(const QByteArray& b, int i) {
    return static_cast<quint8>(b[i]);
}

quint16 crcOf(const QByteArray& b, int n) {
    return Crc16(reinterpret_cast<const quint8*>(b.constData()), n);
}

// Frames and blocks from the configurator carry their CRC low byte first.
bool crcLowFirstValid(const QByteArray& b) {
    // Needs at least two bytes; the callers pass 6 or 134. A CRC of 0x1234 arrives as 34 12,
    // whereas readFrame and readBlock send theirs high byte first, as 12 34.
    const int n = static_cast<int>(b.size()) - 2;
    const quint16 crc = crcOf(b, n);
    return byteAt(b, n) == (crc & 0xFF) && byteAt(b, n + 1) == (crc >> 8);
}

UniPanelDevice::Out one(char c) {
    return UniPanelDevice::Out{QByteArray(1, c)};
}
} // namespace

QByteArray UniPanelDevice::callIn() {
    return QByteArrayLiteral("Who?");
}

QByteArray UniPanelDevice::armed() {
    return QByteArrayLiteral("ARM");
}

// Tells the caller whether to show the fault now, and uses up one occurrence if so. left is -1
// until the first match loads it from repeat: with repeat 2 it goes to 1, then 0, and the third
// match returns false. Nothing reloads it, so a spent fault stays spent for the life of the
// device. A faultItem of 0 means off.
bool UniPanelDevice::takeFault(int item, int faultItem, int& left) {
    if (faultItem <= 0 || item != faultItem)
        return false;
    if (left < 0)
        left = std::max(1, m_faults.repeat);
    if (left == 0)
        return false;
    --left;
    return true;
}

std::vector<UniPanelDevice::Out> UniPanelDevice::feedSerial(const QByteArray& bytes) {
    std::vector<Out> out;
    for (const char ch : bytes) {
        const quint8 c = static_cast<quint8>(ch);
        // 06 and 15 count as answers only during a read and between frames; inside a partly
        // gathered frame they are ordinary data.
        if (m_mode == Mode::Reading && m_pending.isEmpty() && (ch == Ack || ch == Nak)) {
            ++m_messages;
            if (m_faults.silent)
                continue;
            auto r = handleReadAnswer(c, false);
            decorate(r, false);
            out.insert(out.end(), r.begin(), r.end());
            continue;
        }
        // Resynchronise: a frame starts with one of the three commands.
        if (m_pending.isEmpty() && c != 'S' && c != 'R' && c != 'W')
            continue;
        // m_pending outlives the call, so a frame may arrive in several chunks. Once a command
        // byte has opened a frame, the next five bytes belong to it whatever they are.
        m_pending.append(ch);
        if (m_pending.size() < 6)
            continue;
        const QByteArray frame = m_pending;
        m_pending.clear();
        // Counted before the silent check, so unanswered messages still advance the hang-up count.
        ++m_messages;
        if (m_faults.silent)
            continue;
        auto r = handleFrame(frame, false);
        decorate(r, false);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// The length alone separates answers from frames; a block must also start with 'W'. Datagrams of
// other shapes are counted but get no answer.
std::vector<UniPanelDevice::Out> UniPanelDevice::feedDatagram(const QByteArray& d) {
    ++m_messages;
    std::vector<Out> out;
    if (m_faults.silent)
        return out;
    if (d.size() == 1)
        out = handleReadAnswer(byteAt(d, 0), true);
    else if (d.size() == 6)
        out = handleFrame(d, true);
    else if (d.size() == BlockSize && d[0] == 'W')
        out = handleBlock(d);
    decorate(out, true);
    return out;
}

// Applies the faults tied to a message number, so m_messages must already include the current
// message. Counting starts at 1, so a setting of 0 matches nothing. A message without an answer
// stays unanswered, even when junk or a pause was asked for it.
void UniPanelDevice::decorate(std::vector<Out>& out, bool udp) {
    if (out.empty())
        return;
    if (m_faults.pauseMessage == m_messages)
        out.front().pauseMs += m_faults.pauseMs;
    if (!udp)
        return;
    for (Out& o : out) {
        if (m_faults.otherAddressMessage == m_messages)
            o.route = Out::OtherAddress;
        if (m_faults.otherPortMessage == m_messages)
            o.route = Out::OtherPort;
    }
    // Inserted last, so the two extra datagrams keep the normal route and go out ahead of any
    // pause set on the real answer.
    if (m_faults.junkMessage == m_messages) {
        QByteArray sixteen(16, '\0');
        for (int i = 0; i < 16; ++i)
            sixteen[i] = static_cast<char>(i);
        out.insert(out.begin(), {Out{sixteen}, Out{QByteArray::fromHex("7fff00a55a")}});
    }
}

// A frame is a command byte, a 16-bit word low byte first, a data byte and the CRC. Bytes 6E 0F
// give the word 3950. A bad CRC is answered with 15 and leaves the state as it was.
std::vector<UniPanelDevice::Out> UniPanelDevice::handleFrame(const QByteArray& f, bool udp) {
    if (!crcLowFirstValid(f))
        return {one(Nak)};
    const quint8 cmd = byteAt(f, 0);
    const int word = byteAt(f, 1) | (byteAt(f, 2) << 8);
    // A poll ends a read or write in progress. m_afterWrite is set by a completed UDP write and
    // lasts until the next write header is accepted, so several polls in a row can go unanswered.
    if (cmd == 'S') {
        ++m_polls;
        m_mode = Mode::Idle;
        if (udp && m_afterWrite && m_faults.noReadyAfterWrite)
            return {};
        if (udp && m_faults.armedIdle)
            return {Out{armed()}};
        return {one(m_faults.nakPoll ? Nak : Ready)};
    }
    if (cmd == 'R') {
        // The item always matches here, so takeFault serves as a plain counter: with repeat 2, two
        // requests are ignored and the third starts the read.
        if (m_faults.dropReadRequest && takeFault(1, 1, m_dropReadLeft))
            return {};
        return startRead(udp);
    }
    if (cmd != 'W')
        return {};
    // Over UDP the data comes in blocks, so a six-byte 'W' is always a header. On the serial line
    // it is a header only when no write is open.
    if (m_mode != Mode::Writing || udp) {
        // The write header: the number of records that follow.
        if (m_faults.dropHeader && takeFault(1, 1, m_dropHeaderLeft))
            return {};
        m_mode = Mode::Writing;
        m_writeCount = word;
        m_writeItem = 0;
        m_writePos = 1;
        m_afterWrite = false;
        return {one(Ack)};
    }
    // The header again before any record: the configurator sent it once more.
    if (m_writeItem == 0 && word == m_writeCount && byteAt(f, 3) == 0)
        return {one(Ack)};
    // A write record; record k carries address k.
    std::vector<Out> out = writeRecord(f, word);
    // The window excludes its end: lateFrom 5 with lateItems 3 delays records 5, 6 and 7.
    if (!out.empty() && word >= m_faults.lateFrom && word < m_faults.lateFrom + m_faults.lateItems)
        out.front().pauseMs += m_faults.lateMs;
    return out;
}

// The faults return before anything is stored, and the first that applies leaves the counters of
// the others alone.
std::vector<UniPanelDevice::Out> UniPanelDevice::writeRecord(const QByteArray& f, int word) {
    if (takeFault(word, m_faults.dropItem, m_dropLeft))
        return {};
    if (takeFault(word, m_faults.nakItem, m_nakLeft))
        return {one(Nak)};
    if (takeFault(word, m_faults.failItem, m_failLeft))
        return {one(WriteFail)};
    // A record addressed outside 1 to 3950 is acknowledged but not stored, which keeps set()
    // within the array.
    if (word >= 1 && word <= ImageSize)
        set(word, byteAt(f, 3));
    ++m_itemsWritten;
    m_writeItem = word;
    if (word >= m_writeCount) {
        m_mode = Mode::Idle;
        ++m_writesDone;
    }
    return {one(Ack)};
}

std::vector<UniPanelDevice::Out> UniPanelDevice::handleBlock(const QByteArray& b) {
    if (m_mode != Mode::Writing)
        return {};
    if (!crcLowFirstValid(b))
        return {one(Nak)};
    // The faults below come before the sequence check and leave m_writeItem alone, so a block sent
    // again after one is still taken as the next block.
    const int block = byteAt(b, 1) | (byteAt(b, 2) << 8);
    if (takeFault(block, m_faults.dropItem, m_dropLeft))
        return {};
    if (takeFault(block, m_faults.armedItem, m_armedLeft))
        return {Out{armed()}};
    if (takeFault(block, m_faults.nakItem, m_nakLeft))
        return {one(Nak)};
    if (takeFault(block, m_faults.failItem, m_failLeft))
        return {one(WriteFail)};
    if (block == m_writeItem)
        return {one(Ack)}; // the same block again: acknowledged, stored once
    if (block != m_writeItem + 1)
        return {one(Nak)};
    // The length byte is limited to 128 so that reading stops before the CRC; the loop also stops
    // at the end of the image.
    const int n = std::min<int>(byteAt(b, 3), BlockData);
    for (int i = 0; i < n && m_writePos <= ImageSize; ++i)
        set(m_writePos++, byteAt(b, 4 + i));
    m_writeItem = block;
    ++m_itemsWritten;
    // With 3950 announced, 30 full blocks leave m_writePos at 3841, and 110 more bytes bring it to
    // 3951, which completes the write.
    if (m_writePos > std::min(m_writeCount, static_cast<int>(ImageSize))) {
        m_mode = Mode::Idle;
        m_afterWrite = true;
        ++m_writesDone;
    }
    return {one(Ack)};
}

std::vector<UniPanelDevice::Out> UniPanelDevice::startRead(bool udp) {
    m_mode = Mode::Reading;
    m_readItem = 0;
    m_repeatDone = false;
    m_skipDone = false;
    std::vector<Out> out;
    if (!m_faults.noAckBeforeFirst)
        out.push_back(one(Ack));
    auto first = sendReadItem(udp);
    if (!udp && !out.empty() && !first.empty() && first.front().pauseMs == 0) {
        // The acceptance and frame 1 leave in one write.
        out.front().bytes += first.front().bytes;
        first.erase(first.begin());
    }
    out.insert(out.end(), first.begin(), first.end());
    return out;
}

// An address past the image gives a data byte of 0, which is how the end frame, address 3951, is
// formed. Damage is applied after the CRC is computed, and the XOR always changes the byte.
QByteArray UniPanelDevice::readFrame(int address, bool damaged) const {
    QByteArray f(6, '\0');
    f[0] = 'R';
    f[1] = static_cast<char>(address & 0xFF);
    f[2] = static_cast<char>(address >> 8);
    f[3] = static_cast<char>(address <= ImageSize ? at(address) : 0);
    const quint16 crc = crcOf(f, 4);
    f[4] = static_cast<char>(crc >> 8);
    f[5] = static_cast<char>(crc & 0xFF);
    if (damaged)
        f[5] = static_cast<char>(f[5] ^ 0x5A);
    return f;
}

// Block 1 covers addresses 1 to 128, and block 31 starts at 3841 with a length of 110. The unused
// tail stays zero but is covered by the CRC.
QByteArray UniPanelDevice::readBlock(int block) const {
    QByteArray b(BlockSize, '\0');
    const int first = (block - 1) * BlockData + 1;
    const int n = std::clamp(ImageSize - first + 1, 0, static_cast<int>(BlockData));
    b[0] = 'R';
    b[1] = static_cast<char>(block & 0xFF);
    b[2] = static_cast<char>(block >> 8);
    b[3] = static_cast<char>(n);
    for (int i = 0; i < n; ++i)
        b[4 + i] = static_cast<char>(at(first + i));
    const quint16 crc = crcOf(b, BlockSize - 2);
    b[132] = static_cast<char>(crc >> 8);
    b[133] = static_cast<char>(crc & 0xFF);
    return b;
}

// Sends the item after m_readItem and records it as sent, so a caller that wants an item repeated
// steps m_readItem back first.
std::vector<UniPanelDevice::Out> UniPanelDevice::sendReadItem(bool udp) {
    int item = m_readItem + 1;
    // The last block is exempt, so the skip cannot run past the end. It happens once in each read.
    if (udp && item == m_faults.skipItem && !m_skipDone && item < ReadBlocks) {
        m_skipDone = true;
        ++item;
    }
    m_readItem = item;
    const bool badCrc = takeFault(item, m_faults.badCrcItem, m_badCrcLeft);
    const bool badAddr = takeFault(item, m_faults.badAddrItem, m_badAddrLeft);
    if (udp) {
        QByteArray b = readBlock(item);
        if (badAddr) {
            b[1] = static_cast<char>((item + 7) & 0xFF);
            b[2] = static_cast<char>((item + 7) >> 8);
        }
        // The CRC is computed again after the number changes, so a wrong number alone still
        // arrives with a valid CRC and only the number gives it away.
        if (badAddr || badCrc) {
            const quint16 crc = crcOf(b, BlockSize - 2);
            b[132] = static_cast<char>(crc >> 8);
            b[133] = static_cast<char>((crc & 0xFF) ^ (badCrc ? 0x5A : 0));
        }
        if (takeFault(item, m_faults.oversizedItem, m_oversizedLeft))
            b += QByteArray(200 - BlockSize, '\0');
        return {Out{b}};
    }
    QByteArray f = readFrame(badAddr ? item + 7 : item, badCrc);
    if (item > ImageSize) {
        // The end frame is not answered: the read is over once it is out.
        m_mode = Mode::Idle;
        ++m_readsDone;
    } else if (item == m_faults.twoFramesItem) {
        // Both frames count as sent, so one acknowledgment moves on to frame k + 2.
        f += readFrame(item + 1, false);
        m_readItem = item + 1;
    }
    if (m_faults.splitFrames && f.size() == 6)
        return {Out{f.left(3)}, Out{f.mid(3), SplitPauseMs}};
    return {Out{f}};
}

// Handles the one-byte answers on both lines. A refusal sends the item again and draws its faults
// again: with repeat 1, a block with a bad CRC is correct the second time.
std::vector<UniPanelDevice::Out> UniPanelDevice::handleReadAnswer(quint8 answer, bool udp) {
    if (m_mode != Mode::Reading)
        return {};
    if (answer == static_cast<quint8>(Nak)) {
        --m_readItem; // the same item again
        return sendReadItem(udp);
    }
    if (answer != static_cast<quint8>(Ack))
        return {};
    if (udp) {
        // The acknowledgment of block k triggers its second copy; m_repeatDone lets the next
        // acknowledgment move on.
        if (m_readItem == m_faults.repeatItem && !m_repeatDone) {
            m_repeatDone = true;
            --m_readItem;
            return sendReadItem(true);
        }
        // Over UDP the acknowledgment of block 31 closes the read, while the serial read closes
        // when its end frame is sent.
        if (m_readItem >= ReadBlocks) {
            m_mode = Mode::Idle;
            ++m_readsDone;
            return {};
        }
    }
    return sendReadItem(udp);
}

QByteArray UniPanelDevice::image() const {
    return QByteArray(reinterpret_cast<const char*>(m_image.data()), ImageSize);
}

// Record k starts at byte 6k and its data is the fourth byte, so address 1 comes from byte 9 and
// address 3950 from byte 23703. At least 23706 bytes are needed; a shorter file leaves the image
// untouched, and extra bytes are ignored. Record CRCs are not checked.
bool UniPanelDevice::preset(const QByteArray& fileBytes) {
    if (fileBytes.size() < 6 * (ImageSize + 1))
        return false;
    for (int k = 1; k <= ImageSize; ++k)
        set(k, byteAt(fileBytes, 6 * k + 3));
    return true;
}

QByteArray UniPanelDevice::dump() const {
    QByteArray out;
    // Eight characters a line: address 1 holding AB gives "0001 ab" and a line feed.
    out.reserve(ImageSize * 8);
    for (int a = 1; a <= ImageSize; ++a)
        out += QByteArray::number(a, 16).rightJustified(4, '0') + ' ' +
               QByteArray::number(at(a), 16).rightJustified(2, '0') + '\n';
    return out;
}

// The sleep blocks the calling thread, and only a pause ahead of the first piece is waited for.
QList<QByteArray> UniPanelSerial::receive(const QByteArray& bytes) {
    if (received.size() < 256 * 1024)
        received += bytes;
    QList<QByteArray> out;
    for (const UniPanelDevice::Out& o : panel.feedSerial(bytes)) {
        // A pause holds the line before the answer; the pieces of a split frame go out in
        // writes of their own.
        if (o.pauseMs > 0 && out.isEmpty())
            QThread::msleep(static_cast<unsigned long>(o.pauseMs));
        out << o.bytes;
    }
    return out;
}

QList<DatagramDevice::Out> UniPanelUdp::receive(const QByteArray& datagram) {
    QList<Out> out;
    int delay = 0;
    for (const UniPanelDevice::Out& o : panel.feedDatagram(datagram)) {
        // The panel's pauses follow one another, but delayMs counts from the datagram being
        // answered, so they are summed: pauses of 0, 0 and 500 give delays of 0, 0 and 500, and
        // later pieces would also wait 500.
        delay += o.pauseMs;
        const Out::Via via = o.route == UniPanelDevice::Out::OtherAddress ? Out::OtherAddress
                             : o.route == UniPanelDevice::Out::OtherPort  ? Out::OtherPort
                                                                          : Out::Self;
        out << Out{o.bytes, delay, via};
    }
    return out;
}
