#pragma once
#include "devframe.h"
#include "fakecomport.h"
#include "filebytes.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include "t04links.h"
#include "t04linkui.h"
#include "udpport.h"
#include <QCoreApplication>
#include <QStringList>

// The window as the link tests see it: every state the links switch, a raw 1795-byte image
// (records first, then the 40 panel bytes) and a write list.
class FakeLinkUi : public T04LinkUi {
public:
    ScriptedPrompter prompts;
    BoxQueue queue{prompts}; // the window's one-box-at-a-time layer over the script
    bool uiEnabled = true;
    bool offlineItems = false;
    bool isClosing = false;
    QString status;
    bool gauge = false;
    int gaugeValue = -1;
    bool wrBtn = false;
    bool itemWr = false;
    bool itemRead = false;
    bool who = false;
    bool topMost = false;
    int closeRequests = 0;
    int imageToFormCalls = 0;
    int firstPageShown = 0;
    QString confPort = QStringLiteral("9999");
    QByteArray image = QByteArray(1795, '\0');
    QByteArray imageOnForm; // the image as the last imageToForm() found it
    WriteList list;

    BoxQueue& prompter() override { return queue; }
    void disableUi() override {
        uiEnabled = false;
        wrBtn = false;
        itemWr = itemRead = false;
        offlineItems = false;
    }
    void enableUi() override {
        uiEnabled = true;
        wrBtn = true;
        itemWr = itemRead = true;
        offlineItems = true;
    }
    bool waitTicks(int n) override {
        for (int i = 0; i <= n; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (isClosing)
                return false;
            PumpWait::waitMs(10);
            if (isClosing)
                return false;
        }
        return true;
    }
    bool closing() const override { return isClosing; }
    void setStatusText(const QString& text) override { status = text; }
    QString statusText() const override { return status; }
    void setGaugeVisible(bool v) override { gauge = v; }
    bool gaugeVisible() const override { return gauge; }
    void setGaugeValue(int p) override { gaugeValue = p; }
    void setWrBtnVisible(bool v) override { wrBtn = v; }
    void setItemWrEnabled(bool e) override { itemWr = e; }
    void setItemReadEnabled(bool e) override { itemRead = e; }
    void enableOfflineItems() override { offlineItems = true; }
    void setWhoLit(bool lit) override { who = lit; }
    void showFirstPage() override { ++firstPageShown; }
    QString confPortText() const override { return confPort; }
    void closeMainForm() override { ++closeRequests; }
    void makeTopMost() override { topMost = true; }
    void clearImage() override { image.fill('\0'); }
    void storeReadByte(int address, quint8 data) override {
        if (address >= 0 && address < 1794)
            image[address] = static_cast<char>(data);
    }
    QByteArray imageBlock(int n) const override {
        return n < 15 ? image.mid(n * 117, 117) : image.mid(1755, 40);
    }
    void storeImageBlock(int n, const QByteArray& data) override {
        image.replace(n < 15 ? n * 117 : 1755, static_cast<int>(data.size()), data);
    }
    void imageToForm() override {
        ++imageToFormCalls;
        imageOnForm = image;
    }
    WriteList& writeList() override { return list; }

    // The texts of the boxes shown so far, "caption|text|flags" each.
    QStringList boxes() const {
        QStringList out;
        for (const auto& b : prompts.boxes)
            out << b.caption + QLatin1Char('|') + b.text + QLatin1Char('|') +
                       QString::number(b.flags, 16);
        return out;
    }
};

// The image of a write list as the device stores it: 0x3B frames at 0x1000 + offset, 0x3A
// frames at 0 to 39 after the records.
inline QByteArray imageOfList(const WriteList& list) {
    QByteArray img(1795, '\0');
    for (const DevFrame& f : list.records()) {
        const int a = f.address();
        if (f.Cmd == 0x3B && a >= 0x1000 && a < 0x1000 + 1755)
            img[a - 0x1000] = static_cast<char>(f.Data);
        else if (f.Cmd == 0x3A && a < 40)
            img[1755 + a] = static_cast<char>(f.Data);
    }
    return img;
}

// A write list in the device's order: every record byte, then every panel byte, with data
// that differs from byte to byte.
inline WriteList patternList(int records = 1795) {
    WriteList l;
    for (int i = 0; i < records; ++i) {
        const quint8 data = static_cast<quint8>((i * 7 + 3) & 0xFF);
        if (i < 1755)
            l.addWriteRecord(static_cast<quint16>(0x1000 + i), 0x3B, data);
        else
            l.addWriteRecord(static_cast<quint16>(i - 1755), 0x3A, data);
    }
    return l;
}

using support::hex;
