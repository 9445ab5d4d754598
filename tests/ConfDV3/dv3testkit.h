#pragma once
#include "cfgfile.h"
#include "cp1251.h"
#include "dv3form.h"
#include "dv3profile.h"
#include "formrig.h"
#include <QtTest>
#include <memory>

using support::readFile;
using support::writeFile;

// One DV3 window on a fake port with a scripted prompter, as the tests drive it.
struct Dv3Bench {
    ConfProfile profile = dv3Profile();
    FakeComPort port;
    ScriptedPrompter prompter;
    std::unique_ptr<DV3Form> form;

    Dv3Bench() { form = std::make_unique<DV3Form>(profile, port, prompter); }

    // Creation, showing and the start sequence; the port opens unless told otherwise.
    bool start() {
        if (!form->formCreate())
            return false;
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return false;
        return form->formShow();
    }
    // The device answers the poll: the link is up.
    void connect() { port.inject(QByteArray(1, '\x01')); }

    ZoneColumnGrid* grid() const { return form->zoneGrid(); }
    QComboBox* account() const { return form->accountBox(); }

    void click(int col, int row) { support::clickCell(grid(), col, row); }
    // Moves onto the cell; the pointer first leaves for the next cell, since a move to where
    // the pointer already is delivers nothing.
    void hover(int col, int row) {
        QTest::mouseMove(grid()->viewport(), grid()->cellCenter(col, row) + QPoint(20, 7));
        QTest::mouseMove(grid()->viewport(), grid()->cellCenter(col, row));
    }
    void setColumn(int col, const QString& on, const QString& sens, const QString& det) {
        grid()->setCells(col, 1, on);
        grid()->setCells(col, 2, sens);
        grid()->setCells(col, 3, det);
    }
    // Column col as "row1,row2,row3".
    QString column(int col) const {
        return grid()->cells(col, 1) + QLatin1Char(',') + grid()->cells(col, 2) + QLatin1Char(',') +
               grid()->cells(col, 3);
    }
    // Everything a load can change: the number text and the eight columns.
    QStringList state() const {
        QStringList s{account()->currentText()};
        for (int c = 1; c <= 8; ++c)
            s << column(c);
        return s;
    }
};

// The six signature bytes of the program's files, written out by hand.
inline QByteArray dv3Signature() {
    return QByteArray::fromHex("D2C0C25F4442");
}

// A file of the signature and the given (address, data) pairs as write frames.
inline QByteArray dv3File(const QList<int>& pairs, const QByteArray& sig = dv3Signature()) {
    QByteArray out = sig;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        out += DevFrame::make(CmdWrite, static_cast<quint16>(pairs[i]),
                              static_cast<quint8>(pairs[i + 1]))
                   .toByteArray();
    return out;
}

// The 17 frames of the factory settings (number 01, every loop on with normally closed
// detectors), CRC-16 worked out by hand for each.
inline QByteArray dv3FactoryFrames() {
    return QByteArray::fromHex("3B0800018B76"
                               "3B1000C829D1"
                               "3B1100C81EE1"
                               "3B1200C847B1"
                               "3B1300C87081"
                               "3B1400C8F511"
                               "3B1500C8C221"
                               "3B1600C89B71"
                               "3B1700C8AC41"
                               "3B1800840938"
                               "3B1900843E08"
                               "3B1A00846758"
                               "3B1B00845068"
                               "3B1C0084D5F8"
                               "3B1D0084E2C8"
                               "3B1E0084BB98"
                               "3B1F00848CA8");
}
