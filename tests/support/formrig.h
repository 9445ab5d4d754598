#pragma once
// A configurator window on the test doubles (FakeComPort, ScriptedPrompter), driven through
// its real widgets, and the small acts on controls the form tests share.
#include "configwindow.h"
#include "fakecomport.h"
#include "filebytes.h"
#include "scriptedprompter.h"
#include "widgets.h"
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>
#include <vector>

namespace support {

// The control of that objectName under root; a warning names a missing one.
template <class T> T* child(const QObject* root, const QString& name) {
    T* w = root->findChild<T*>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

// The control of that objectName under root; a missing one ends the test program.
template <class T> T* control(const QObject* root, const char* name) {
    T* w = root->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// A mouse click on the centre of a grid cell.
inline void clickCell(StringGrid* grid, int col, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellCenter(col, row));
}

// The pointer moved to pos over the widget, with no button down, delivered straight to it.
inline void moveOver(QWidget* w, const QPoint& pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A program's window with its profile on a test port and the scripted message boxes.
template <class Form> struct FormRig {
    ConfProfile profile;
    FakeComPort port;
    ScriptedPrompter prompter;
    std::unique_ptr<Form> form;

    explicit FormRig(ConfProfile p) : profile(std::move(p)) {}

    // Creates the window and runs its first showing; shown, it is first put on screen.
    void open(bool show = true) {
        form = std::make_unique<Form>(profile, port, prompter);
        form->formCreate();
        if (show) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        }
        form->formShow();
    }

    template <class T> T* child(const QString& name) const {
        return support::child<T>(form.get(), name);
    }

    // The write list that ItemWr builds now (the link is not connected: nothing is sent).
    std::vector<DevFrame> build() {
        form->itemWr()->trigger();
        return form->writeList().records();
    }
    // address -> data of a write list built now.
    std::map<int, int> dataByAddress() {
        std::map<int, int> m;
        for (const DevFrame& f : build())
            m[f.address()] = f.Data;
        return m;
    }

    // Saves through the menu command and its dialog; returns the file's bytes.
    QByteArray save(const QTemporaryDir& dir, const QString& name) {
        const QString path = dir.filePath(name);
        prompter.saveAnswers.push_back(path);
        form->itemSave()->trigger();
        return readFile(path);
    }
};

} // namespace support
