#pragma once
// ConfT04's window on the scripted message boxes, started as the program starts it, with the
// small acts on its controls that the tests share.
#include "crc16.h"
#include "filebytes.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include "t04form.h"
#include "typetext.h"
#include "widgets.h"
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace t04 {

// A link stand-in: counts what the form hands over.
struct CountingTransfer : T04Transfer {
    int writes = 0;
    int records = 0;
    int itemWr = 0;
    int closed = 0;
    void startWrite(WriteList& list) override {
        ++writes;
        records = list.count();
    }
    void prepareItemWr() override { ++itemWr; }
    void closeOnExit() override { ++closed; }
};

struct Rig {
    ScriptedPrompter prompter;
    CountingTransfer transfer;
    std::unique_ptr<T04Form> form;

    explicit Rig(bool show = true) {
        PumpWait::setClosing(false);
        form = std::make_unique<T04Form>(prompter);
        form->setTransfer(&transfer);
        form->formCreate();
        if (show) {
            form->show();
            if (!QTest::qWaitForWindowExposed(form.get()))
                qWarning("window not exposed");
        }
        form->formShow();
    }
    ~Rig() {
        // The window goes without the close question.
        form->hide();
    }

    template <class T> T* c(const char* name) const {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit* edit(const char* name) const { return c<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return c<QCheckBox>(name); }
    RadioGroup* radio(const char* name) const { return c<RadioGroup>(name); }
    SpinEdit* spin(const char* name) const { return c<SpinEdit>(name); }
    StringGrid* grid(const char* name) const { return c<StringGrid>(name); }
    QListWidget* list() const { return c<QListWidget>("ChListBox"); }
    QTabWidget* pageCh() const { return c<QTabWidget>("PageCh"); }
    QWidget* sheet(const char* name) const { return c<QWidget>(name); }
    bool tabShown(const char* sheetName) const {
        return pageCh()->isTabVisible(pageCh()->indexOf(sheet(sheetName)));
    }

    // A click on a check box or a radio item, as the user makes it.
    void click(QCheckBox* b) { b->click(); }
    void choose(RadioGroup* g, int index) { g->button(index)->click(); }
    void type(const char* name, const QString& text) {
        QLineEdit* e = edit(name);
        e->clear();
        // Keys reach a field on a page that is not shown only through code.
        if (e->isVisible())
            typeText(e, text);
        else
            e->setText(text);
    }

    // The channel list through the ordering dialog (codes in order).
    void makeList(const QList<int>& codes) {
        prompter.orderAnswers.push_back(codes);
        QLabel* l = c<QLabel>("RxLabel1");
        QTest::mouseClick(l, Qt::LeftButton);
    }
    QList<int> listCodes() const {
        QList<int> out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->data(Qt::UserRole).toInt();
        return out;
    }

    // "Записать" from the menu, enabled as a link that has answered enables it.
    void write() {
        form->enableUi();
        form->itemWr()->trigger();
    }

    // Saves through "Сохранить"; returns the file's bytes.
    QByteArray save(const QTemporaryDir& dir, const QString& name = QStringLiteral("cfg.vse")) {
        const QString path = dir.filePath(name);
        prompter.saveAnswers.push_back(path);
        form->itemSave()->trigger();
        return support::readFile(path);
    }
    void load(const QString& path) {
        prompter.openAnswers.push_back(path);
        form->itemLoad()->trigger();
    }
};

// One frame of a write as the Part defines it: command, address low and high, data, then the
// CRC high byte first.
inline QByteArray frame(quint8 cmd, quint16 addr, quint8 data) {
    QByteArray f;
    f += static_cast<char>(cmd);
    f += static_cast<char>(addr & 0xFF);
    f += static_cast<char>(addr >> 8);
    f += static_cast<char>(data);
    const quint16 crc = Crc16(reinterpret_cast<const quint8*>(f.constData()), 4);
    f += static_cast<char>(crc >> 8);
    f += static_cast<char>(crc & 0xFF);
    return f;
}

// A whole file: "NewLTK", the 15 records of 117 bytes at 0x1000 up, the 40 panel bytes.
inline QByteArray fileOf(const QByteArray& records1755, const QByteArray& panel40,
                         const QByteArray& signature = QByteArray("NewLTK")) {
    QByteArray out = signature;
    for (int a = 0; a < 1755; ++a)
        out += frame(0x3B, static_cast<quint16>(0x1000 + a), static_cast<quint8>(records1755[a]));
    for (int k = 0; k < 40; ++k)
        out += frame(0x3A, static_cast<quint16>(k), static_cast<quint8>(panel40[k]));
    return out;
}

inline void put(QByteArray& b, int at, const QByteArray& bytes) {
    b.replace(at, bytes.size(), bytes);
}

// The data byte of frame k (0 to 1794) of a saved file: record bytes at 0 to 1754, panel byte
// j at 1755 + j.
inline quint8 dataOf(const QByteArray& file, int k) {
    return static_cast<quint8>(file.at(6 + k * 6 + 3));
}

using support::firstDifference;
using support::writeTemp;

// The typical panel form: a GSM, a GPRS and an Ethernet channel after the factory settings.
inline void fillPanelForm(Rig& r) {
    r.form->itemDefault()->trigger();
    r.type("EditAccount", QStringLiteral("12ab"));
    r.type("PGSM1", QStringLiteral("0501234567"));
    r.type("EditApn1", QStringLiteral("internet"));
    r.type("EditIP1", QStringLiteral("192.168.1.249"));
    r.type("EditMAC", QStringLiteral("123456"));
    r.type("EditIP1_PCN", QStringLiteral("10.0.0.1"));
    r.type("EditPort1_PCN", QStringLiteral("5000"));
    r.type("DHCP_IP", QStringLiteral("10.0.0.2"));
    r.type("Shl_IP", QStringLiteral("10.0.0.254"));
    r.type("EditPort_Loc", QStringLiteral("6000"));
    r.makeList({0x11, 0x21, 0x31});
}

} // namespace t04

namespace t04 {
// Everything the user sees on the form, for "the form is unchanged" checks.
inline QStringList snapshot(const T04Form& f) {
    QStringList s;
    for (const QLineEdit* e : f.findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty())
            s << e->objectName() + QLatin1Char('=') + e->text() +
                     (e->isEnabled() ? QString() : QStringLiteral(" (off)"));
    for (const QCheckBox* b : f.findChildren<QCheckBox*>())
        s << b->objectName() + QLatin1Char('=') + QString::number(b->isChecked());
    for (const RadioGroup* g : f.findChildren<RadioGroup*>())
        s << g->objectName() + QLatin1Char('=') + QString::number(g->itemIndex()) +
                 (g->isVisibleTo(&f) ? QString() : QStringLiteral(" (hidden)"));
    for (const SpinEdit* e : f.findChildren<SpinEdit*>())
        s << e->objectName() + QLatin1Char('=') + QString::number(e->value());
    for (const StringGrid* g : f.findChildren<StringGrid*>())
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                s << QStringLiteral("%1[%2,%3]=%4")
                         .arg(g->objectName())
                         .arg(c)
                         .arg(r)
                         .arg(g->cells(c, r));
    for (const QListWidget* l : f.findChildren<QListWidget*>())
        for (int i = 0; i < l->count(); ++i)
            s << l->objectName() + QLatin1Char('=') + l->item(i)->text();
    return s;
}
} // namespace t04
