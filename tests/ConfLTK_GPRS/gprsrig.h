#pragma once
// The LTK-GPRS form on a test port, driven through its real widgets, with the helpers the
// data tables of the tests are written in.
#include "fakecomport.h"
#include "gprsform.h"
#include "gprspage.h"
#include "scriptedprompter.h"
#include "typetext.h"
#include "widgets.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

namespace gprstest {

// "3B 03 00 02 4B E4 ..." -> bytes.
inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', QByteArray()));
}

// "ТАВРИG": the five capitals in code page 1251 and the Latin G, written out.
inline QByteArray signature() {
    return hex("D2 C0 C2 D0 C8 47");
}

// A file body from "addr=data addr=data ..." (decimal address, hexadecimal data). The records
// carry the write command and zero CRC bytes: a load never looks at either.
inline QByteArray records(const QString& list) {
    QByteArray out;
    const QStringList items = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QStringList kv = item.split(QLatin1Char('='));
        const int addr = kv.value(0).toInt();
        const int data = kv.value(1).toInt(nullptr, 16);
        out += static_cast<char>(0x3B);
        out += static_cast<char>(addr & 0xFF);
        out += static_cast<char>((addr >> 8) & 0xFF);
        out += static_cast<char>(data);
        out += '\0';
        out += '\0';
    }
    return out;
}

// Records of a text area: the codes of the Latin text from base on, then the terminator.
inline QString area(int base, const QString& text) {
    QString s;
    for (int i = 0; i < text.size(); ++i)
        s += QStringLiteral("%1=%2 ").arg(base + i).arg(text[i].unicode(), 2, 16, QLatin1Char('0'));
    s += QStringLiteral("%1=0f ").arg(base + text.size());
    return s;
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline const QString TL = QStringLiteral("Телефонная линия");
inline const QString GSM = QStringLiteral("GSM - канал");
inline const QString GPRS = QStringLiteral("GPRS - канал");

// Settings of the test run stay in a folder of this process alone, so test programs running
// side by side never see each other's values.
inline void isolateSettings() {
    static QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

struct Rig {
    ConfProfile profile = gprsProfile();
    FakeComPort port;
    ScriptedPrompter prompter;
    std::unique_ptr<GprsForm> form;

    explicit Rig(bool show = true) {
        form = std::make_unique<GprsForm>(profile, port, prompter);
        form->formCreate();
        if (show) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        }
        form->formShow();
    }

    template <class T> T* child(const QString& name) const {
        T* w = form->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    QCheckBox* box(const QString& name) const { return child<QCheckBox>(name); }
    QLineEdit* edit(const QString& name) const { return child<QLineEdit>(name); }
    QComboBox* combo(int n) const { return child<QComboBox>(QStringLiteral("ComboCh%1").arg(n)); }
    RadioGroup* radio(const QString& name) const { return child<RadioGroup>(name); }
    StringGrid* grid() const { return child<StringGrid>(QStringLiteral("GridSystem")); }
    QTabWidget* pageCh() const { return child<QTabWidget>(QStringLiteral("PageCh")); }
    GprsPage* gprs() const { return form->gprsPage(); }

    bool tabShown(const QString& page) const {
        QTabWidget* t = pageCh();
        const int i = t->indexOf(child<QWidget>(page));
        return i >= 0 && t->isTabVisible(i);
    }
    QStringList comboItems(int n) const {
        QStringList items;
        for (int i = 0; i < combo(n)->count(); ++i)
            items << combo(n)->itemText(i);
        return items;
    }
    // The user picks an entry of a combo's list.
    void pick(int n, const QString& name) {
        QComboBox* c = combo(n);
        const int i = c->findText(name);
        QVERIFY2(i >= 0, qPrintable(name));
        c->setCurrentIndex(i);
    }
    // The user types into a combo's edit part, one key at a time.
    void typeInto(int n, const QString& text) {
        QComboBox* c = combo(n);
        c->setFocus();
        c->lineEdit()->selectAll();
        typeText(c->lineEdit(), text);
    }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void clickRadio(const QString& group, int item) {
        QTest::mouseClick(radio(group)->button(item), Qt::LeftButton);
    }

    // What a form ready for a write holds beyond the factory settings: the identifier, one
    // number per channel, the names and addresses of the GPRS networks and an order.
    void typical() {
        edit(QStringLiteral("EditAccount"))->setText(QStringLiteral("12AB"));
        edit(QStringLiteral("EditApn1"))->setText(QStringLiteral("vpn"));
        edit(QStringLiteral("EditIP1"))->setText(QStringLiteral("10.0.0.1"));
        edit(QStringLiteral("EditIP"))->setText(QStringLiteral("1.2.3.4"));
        edit(QStringLiteral("EditAPN_PBL1"))->setText(QStringLiteral("inet"));
        edit(QStringLiteral("PGSM1"))->setText(QStringLiteral("+7901"));
        edit(QStringLiteral("PTL1"))->setText(QStringLiteral("8г495"));
        pick(1, GSM);
        pick(2, TL);
        pick(3, GPRS);
    }

    // The write list ItemWr builds now (the link is not connected: nothing is sent).
    std::vector<DevFrame> build() {
        form->itemWr()->trigger();
        return form->writeList().records();
    }
    std::map<int, int> dataByAddress() {
        std::map<int, int> m;
        for (const DevFrame& f : build())
            m[f.address()] = f.Data;
        return m;
    }

    void loadRecords(const QString& list) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("12ABltk4.vsg"));
        QVERIFY(writeFile(path, signature() + records(list)));
        form->loadFile(path);
    }
    QByteArray save(const QTemporaryDir& dir, const QString& name) {
        const QString path = dir.filePath(name);
        prompter.saveAnswers.push_back(path);
        form->itemSave()->trigger();
        return readAll(path);
    }
};

} // namespace gprstest
