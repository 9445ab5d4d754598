#pragma once
// The LTK-GPRS form on a test port, driven through its real widgets, with the helpers the
// data tables of the tests are written in.
#include "formrig.h"
#include "gprsform.h"
#include "gprspage.h"
#include "settingssandbox.h"
#include "typetext.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace gprstest {

using support::hex;
using support::isolateSettings;
using support::records;
using support::writeFile;

// "ТАВРИG": the five capitals in code page 1251 and the Latin G, written out.
inline QByteArray signature() {
    return hex("D2 C0 C2 D0 C8 47");
}

// Records of a text area: the codes of the Latin text from base on, then the terminator.
inline QString area(int base, const QString& text) {
    QString s;
    for (int i = 0; i < text.size(); ++i)
        s += QStringLiteral("%1=%2 ").arg(base + i).arg(text[i].unicode(), 2, 16, QLatin1Char('0'));
    s += QStringLiteral("%1=0f ").arg(base + text.size());
    return s;
}

inline const QString TL = QStringLiteral("Телефонная линия");
inline const QString GSM = QStringLiteral("GSM - канал");
inline const QString GPRS = QStringLiteral("GPRS - канал");

struct Rig : support::FormRig<GprsForm> {
    explicit Rig(bool show = true) : FormRig(gprsProfile()) { open(show); }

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

    void loadRecords(const QString& list) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("12ABltk4.vsg"));
        QVERIFY(writeFile(path, signature() + records(list)));
        form->loadFile(path);
    }
};

} // namespace gprstest
