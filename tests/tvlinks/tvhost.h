#pragma once
#include "scriptedprompter.h"
#include "tvlink.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>
#include <functional>
#include <optional>

// The form and shell as the links see them, recording what the links do to them.
class FakeTvHost : public TvLinkHost {
public:
    static constexpr int UiItems = ItemLink | ItemWr | ItemRead | ItemSave | ItemLoad | ItemDefault;

    ScriptedPrompter boxes;
    BoxQueue queue{boxes}; // the window's one-box-at-a-time layer over the script
    bool uiEnabled = true;
    int items = UiItems & ~(ItemWr | ItemRead);
    bool wrShown = false;
    bool gaugeShown = false;
    int gauge = 0;
    int gaugePeak = 0;
    QStringList statuses;
    QString account = QStringLiteral("1234");
    int firstPageShown = 0;
    std::optional<UniversalImage> image;
    int imagesRead = 0;
    int closeFormCalls = 0;
    QString confPort = QStringLiteral("8990");
    bool confPortFocused = false;
    QString confEtherIp;
    QString dhcpIp;
    bool whoLit = false;
    bool closingFlag = false;
    int waits = 0;
    // Runs at the start of each wait (before the wait lets events run).
    std::function<void(int)> onWait;
    int waitMs = 15; // real time one wait lets events run

    QString status() const { return statuses.isEmpty() ? QString() : statuses.last(); }
    bool itemOn(int item) const { return (items & item) == item; }
    int boxCount(const QString& text) const { return boxes.boxCount(text); }

    BoxQueue& prompter() override { return queue; }
    void disableUi() override {
        uiEnabled = false;
        wrShown = false;
        items &= ~UiItems;
    }
    void enableUi() override {
        uiEnabled = true;
        wrShown = true;
        items |= UiItems;
    }
    void enableItems(int mask, bool on) override {
        if (on)
            items |= mask;
        else
            items &= ~mask;
    }
    void showWrBtn(bool shown) override { wrShown = shown; }
    void showGauge(bool shown) override { gaugeShown = shown; }
    void setGauge(int percent) override {
        gauge = percent;
        gaugePeak = std::max(gaugePeak, percent);
    }
    void setStatus(const QString& text) override { statuses << text; }
    QString accountText() const override { return account; }
    void showFirstPage() override { ++firstPageShown; }
    void imageRead(const UniversalImage& img) override {
        image = img;
        ++imagesRead;
    }
    void closeForm() override { ++closeFormCalls; }
    QString confPortText() const override { return confPort; }
    void focusConfPort() override { confPortFocused = true; }
    QString confEtherIpText() const override { return confEtherIp; }
    QString dhcpIpText() const override { return dhcpIp; }
    void setWhoLight(bool lit) override { whoLit = lit; }
    bool closing() const override { return closingFlag; }
    bool waitTicks(int n) override {
        ++waits;
        if (onWait)
            onWait(n);
        if (closingFlag)
            return false;
        runEvents(waitMs);
        return !closingFlag;
    }

    // Runs the event loop for ms milliseconds.
    static void runEvents(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Runs the event loop until cond() holds or ms have passed; returns cond().
    static bool waitFor(const std::function<bool()>& cond, int ms) {
        QElapsedTimer t;
        t.start();
        while (!cond() && t.elapsed() < ms)
            runEvents(2);
        return cond();
    }
};

// A write list as the form builds it: one record per address 1 to 3950, the data from the
// given bytes.
inline UvWriteList buildList(const QByteArray& image) {
    UvWriteList l;
    for (int a = 1; a <= Uv::ImageSize; ++a)
        l.addWriteRecord(static_cast<quint16>(a), Uv::CmdWrite, static_cast<quint8>(image[a - 1]));
    return l;
}

inline QByteArray patternImage(int seed = 3) {
    QByteArray img(Uv::ImageSize, '\0');
    for (int i = 0; i < img.size(); ++i)
        img[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return img;
}

inline QByteArray imageBytes(const UniversalImage& img) {
    return img.bytes(1, Uv::ImageSize);
}
