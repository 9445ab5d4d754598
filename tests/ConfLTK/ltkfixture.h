#pragma once
// A communicator form on the test doubles, and helpers to reach its controls by name.
#include "formrig.h"
#include "ltkform.h"
#include "ltkprofile.h"
#include "scriptedprompter.h"
#include "typetext.h"
#include "widgets.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>

struct LtkRig {
    ConfProfile profile = ltkProfile();
    FakeComPort port;
    ScriptedPrompter prompter;
    std::unique_ptr<LtkForm> form;

    // Creates the form and runs its creation and first showing, online by default.
    explicit LtkRig(bool online = true, bool show = true) {
        port.openResult = online;
        if (!online)
            prompter.answer(MsgResult::Yes); // go on offline
        form = std::make_unique<LtkForm>(profile, port, prompter);
        form->formCreate();
        if (show)
            form->formShow();
    }

    template <class T> T* get(const char* name) const {
        return support::control<T>(form.get(), name);
    }
    QLineEdit* edit(const char* name) const { return get<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return get<QCheckBox>(name); }
    RadioGroup* group(const char* name) const { return get<RadioGroup>(name); }
    SpinEdit* spin(const char* name) const { return get<SpinEdit>(name); }
    StringGrid* grid() const { return get<StringGrid>("GridSystem"); }
    QTabWidget* tabs(const char* name) const { return get<QTabWidget>(name); }
    CheckListBox* mirdan() const { return get<CheckListBox>("AdrMirdan"); }
    bool tabShown(const char* tabsName, const char* page) const {
        QTabWidget* t = tabs(tabsName);
        const int i = t->indexOf(form->findChild<QWidget*>(QString::fromLatin1(page)));
        return i >= 0 && t->isTabVisible(i);
    }
    QString currentPage(const char* tabsName) const {
        QWidget* w = tabs(tabsName)->currentWidget();
        return w ? w->objectName() : QString();
    }

    // Builds the write list as the menu command does; nothing is sent while unconnected.
    bool build() {
        form->itemWrClick();
        return !form->writeList().isEmpty();
    }
    // The data byte of the last record for an address in the write list, -1 when none.
    int byteAt(int addr) const {
        int v = -1;
        for (const DevFrame& f : form->writeList().records())
            if (f.address() == addr)
                v = f.Data;
        return v;
    }
};

// "0:03 7:12" -> the records of a file body.
inline QByteArray fileBody(const QString& text) {
    QByteArray out;
    const QStringList items = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QStringList p = item.split(QLatin1Char(':'));
        out += DevFrame::make(CmdWrite, static_cast<quint16>(p[0].toUInt()),
                              static_cast<quint8>(p[1].toUInt(nullptr, 16)))
                   .toByteArray();
    }
    return out;
}

// The signature of this program's files, written out by hand: "ТАВРИЛ" in code page 1251.
inline QByteArray ltkSignature() {
    return QByteArray::fromHex("D2C0C2D0C8CB");
}
