#pragma once
// The four-zone panel form on a test port, driven through its real widgets, and a small
// vocabulary of steps and checks that the data tables of the tests are written in.
#include "formrig.h"
#include "tav4form.h"
#include "tav4profile.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

namespace tav4test {

using support::hex;
using support::records;
using support::writeTemp;

// The signature record "ТАВРИ4" in code page 1251, written out.
inline QByteArray signature() {
    return hex("D2 C0 C2 D0 C8 34");
}

struct Rig : support::FormRig<TA_Form> {
    Rig() : FormRig(tav4Profile()) { open(); }

    StringGrid* grid(const QString& name) const { return child<StringGrid>(name); }

    void clickCell(const QString& gridName, int col, int row) {
        support::clickCell(grid(gridName), col, row);
    }
    static void moveOver(QWidget* w, const QPoint& pos) { support::moveOver(w, pos); }

    // Loads a file made of the signature and the records of `list`.
    void loadRecords(const QString& list) {
        QTemporaryDir dir;
        const QString path =
            writeTemp(dir, QStringLiteral("Tv4_load.vsg"), signature() + records(list));
        form->loadFile(path);
    }

    // One step of a table, "kind:arg:arg...":
    //   click:Grid:col:row      a mouse click on a cell
    //   click:Grid:col:row:Button  the same with the Right or Middle button
    //   key:Grid:col:row:Key    the cell made current, then an arrow key (Up/Down/Left/Right)
    //   press:Grid:Key          an arrow key on the grid as it stands, from its current cell
    //   cell:Grid:col:row:text  a cell set as a user types it (SysGrid)
    //   typing:Grid:col:row:text  a click on a cell, then the text typed into its editor,
    //                           which stays open
    //   text:Edit:text          the text of an edit
    //   toggle:Box              a mouse click on a check box
    //   radio:Group:index       a mouse click on an item of a radio group
    //   spin:Edit:value         a spin edit set to a value
    //   type:Edit:text          the text of a spin edit typed over, then Tab to leave it
    //   keys:Edit:text          the text of a spin edit typed over; the focus stays in it
    //   tab                     Tab pressed where the focus is
    //   write                   the menu command "Записать"
    //   defaults                the menu command "Заводские установки"
    //   load:records            a file with these records loaded
    bool step(const QString& s) {
        const QStringList a = s.split(QLatin1Char(':'));
        const QString kind = a.value(0).trimmed();
        if (kind == QLatin1String("click") && a.size() > 4) {
            const Qt::MouseButton button =
                a.value(4) == QLatin1String("Right") ? Qt::RightButton : Qt::MiddleButton;
            StringGrid* g = grid(a.value(1));
            QTest::mouseClick(g->viewport(), button, Qt::NoModifier,
                              g->cellCenter(a.value(2).toInt(), a.value(3).toInt()));
        } else if (kind == QLatin1String("click")) {
            clickCell(a.value(1), a.value(2).toInt(), a.value(3).toInt());
        } else if (kind == QLatin1String("key")) {
            StringGrid* g = grid(a.value(1));
            g->setCurrentCell(a.value(3).toInt(), a.value(2).toInt());
            QTest::keyClick(g, arrowKey(a.value(4)));
        } else if (kind == QLatin1String("press")) {
            StringGrid* g = grid(a.value(1));
            g->setFocus();
            QTest::keyClick(g, arrowKey(a.value(2)));
        } else if (kind == QLatin1String("typing")) {
            const int col = a.value(2).toInt();
            const int row = a.value(3).toInt();
            clickCell(a.value(1), col, row);
            StringGrid* g = grid(a.value(1));
            if (!editorAt(g, col, row))
                QTest::keyClick(g, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(editorAt(g, col, row));
            if (!editor) {
                qWarning("no editor at %s", qPrintable(s));
                return false;
            }
            editor->selectAll();
            QTest::keyClicks(editor, a.value(4));
        } else if (kind == QLatin1String("cell")) {
            grid(a.value(1))->setCells(a.value(2).toInt(), a.value(3).toInt(), a.value(4));
        } else if (kind == QLatin1String("text")) {
            child<QLineEdit>(a.value(1))->setText(a.value(2));
        } else if (kind == QLatin1String("toggle")) {
            QTest::mouseClick(child<QCheckBox>(a.value(1)), Qt::LeftButton);
        } else if (kind == QLatin1String("radio")) {
            QTest::mouseClick(child<RadioGroup>(a.value(1))->button(a.value(2).toInt()),
                              Qt::LeftButton);
        } else if (kind == QLatin1String("spin")) {
            child<SpinEdit>(a.value(1))->setValue(a.value(2).toDouble());
        } else if (kind == QLatin1String("type")) {
            auto* e = child<SpinEdit>(a.value(1));
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, a.value(2));
            QTest::keyClick(e, Qt::Key_Tab);
        } else if (kind == QLatin1String("keys")) {
            auto* e = child<SpinEdit>(a.value(1));
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, a.value(2));
        } else if (kind == QLatin1String("tab")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else if (kind == QLatin1String("write")) {
            form->itemWr()->trigger();
        } else if (kind == QLatin1String("defaults")) {
            form->itemDefault()->trigger();
        } else if (kind == QLatin1String("load")) {
            loadRecords(a.value(1));
        } else {
            qWarning("unknown step %s", qPrintable(s));
            return false;
        }
        return true;
    }
    static Qt::Key arrowKey(const QString& name) {
        static const std::map<QString, Qt::Key> keys{{QStringLiteral("Up"), Qt::Key_Up},
                                                     {QStringLiteral("Down"), Qt::Key_Down},
                                                     {QStringLiteral("Left"), Qt::Key_Left},
                                                     {QStringLiteral("Right"), Qt::Key_Right}};
        return keys.at(name);
    }
    // The cell editor open at a cell, if any.
    static QWidget* editorAt(StringGrid* g, int col, int row) {
        return g->indexWidget(g->model()->index(row, col));
    }

    bool steps(const QString& list) {
        const QStringList parts = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& s : parts)
            if (!step(s))
                return false;
        return true;
    }

    // What a check names, "what=expected":
    //   Grid:col:row            the exact text of a cell
    //   checked:Box             "1" or "0"
    //   enabled:Widget          "1" or "0"
    //   index:Group             the item index of a radio group
    //   value:Edit              the value of a spin edit
    //   shown:Edit              the text a spin edit shows
    //   focus                   the objectName of the control with the focus
    //   text:Edit               the text of an edit
    //   editing:Grid:col:row    "1" while the cell's editor is open, else "0"
    QString probe(const QString& what) const {
        const QStringList a = what.split(QLatin1Char(':'));
        const QString kind = a.value(0);
        const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        if (kind == QLatin1String("checked"))
            return flag(child<QCheckBox>(a.value(1))->isChecked());
        if (kind == QLatin1String("enabled"))
            return flag(child<QWidget>(a.value(1))->isEnabled());
        if (kind == QLatin1String("index"))
            return QString::number(child<RadioGroup>(a.value(1))->itemIndex());
        if (kind == QLatin1String("value"))
            return QString::number(child<SpinEdit>(a.value(1))->value());
        if (kind == QLatin1String("shown"))
            return child<SpinEdit>(a.value(1))->text();
        if (kind == QLatin1String("focus"))
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : QString();
        if (kind == QLatin1String("text"))
            return child<QLineEdit>(a.value(1))->text();
        if (kind == QLatin1String("editing"))
            return flag(editorAt(grid(a.value(1)), a.value(2).toInt(), a.value(3).toInt()) !=
                        nullptr);
        return grid(kind)->cells(a.value(1).toInt(), a.value(2).toInt());
    }
    // Checks separated by ";"; a failed one is reported with what it found.
    void verify(const QString& checks) const {
        const QStringList parts = checks.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& c : parts) {
            const int eq = static_cast<int>(c.indexOf(QLatin1Char('=')));
            QVERIFY2(eq > 0, qPrintable(c));
            const QString what = c.left(eq).trimmed();
            const QString expected = c.mid(eq + 1);
            const QString found = probe(what);
            QVERIFY2(found == expected,
                     qPrintable(QStringLiteral("%1: expected \"%2\", found \"%3\"")
                                    .arg(what, expected, found)));
        }
    }
};

} // namespace tav4test
