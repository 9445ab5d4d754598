#pragma once
// The universal panel configurator's window on the scripted message boxes, driven through its
// real widgets, with the hand-made expectations its tests compare against.
#include "channelrecord.h"
#include "crc16.h"
#include "filebytes.h"
#include "formrig.h"
#include "scriptedprompter.h"
#include "uvform.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>
#include <map>
#include <memory>

namespace uvtest {

struct UvRig {
    ScriptedPrompter prompter;
    std::unique_ptr<UvForm> form;

    // Creates the window and runs its first showing (the factory settings).
    void open() {
        form = std::make_unique<UvForm>(prompter);
        form->formCreate();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->formShow();
        prompter.clear();
    }

    UvForm* operator->() const { return form.get(); }

    // The channel list dialog answered with these codes, in this order.
    void chooseChannels(const QList<int>& codes) {
        prompter.orderAnswers.push_back(codes);
        form->ChList->click();
    }

    QList<int> listCodes() const {
        QList<int> out;
        for (int i = 0; i < form->ChListBox->count(); ++i)
            out << form->ChListBox->item(i)->data(Qt::UserRole).toInt();
        return out;
    }

    // Saves through the menu command and its dialog; returns the file's bytes.
    QByteArray save(const QString& path) {
        prompter.saveAnswers.push_back(path);
        form->itemSave()->trigger();
        return support::readFile(path);
    }

    void load(const QString& path) {
        prompter.openAnswers.push_back(path);
        form->itemLoad()->trigger();
    }

    bool tabShown(QTabWidget* tabs, QWidget* page) const {
        return tabs->isTabVisible(tabs->indexOf(page));
    }
};

// A device image written out by hand: address -> byte, every other address 0.
struct Image {
    std::map<int, quint8> bytes;

    void set(int addr, quint8 v) { bytes[addr] = v; }
    void word(int addr, quint16 v) {
        set(addr, quint8(v & 0xFF));
        set(addr + 1, quint8(v >> 8));
    }
    void dword(int addr, quint32 v) {
        for (int i = 0; i < 4; ++i)
            set(addr + i, quint8(v >> (8 * i)));
    }
    void text(int addr, const QByteArray& t) {
        for (int i = 0; i < t.size(); ++i)
            set(addr + i, quint8(t[i]));
    }
    // A field of record n (1 to 15) at its offset.
    static int at(int n, int offset) { return (n - 1) * 117 + 1 + offset; }

    // A message text in a 60-byte slot, one 16-bit unit per character, low byte first: the
    // letters А..я keep their Unicode value, "№" is the code page byte 0xB9, Latin letters,
    // digits, blanks and punctuation their ASCII code.
    void slot(int addr, const QString& t) {
        for (int i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            quint16 u = c;
            if (c == u'№')
                u = 0xB9;
            else if (c == u'Ё')
                u = 0xA8;
            else if (!(c < 0x80 || (c >= 0x410 && c <= 0x44F)))
                qFatal("slot text: no hand encoding for U+%04X", unsigned(c));
            word(addr + 2 * i, u);
        }
    }

    // What every write puts beside the form's values: the four status texts (status text 4
    // also in its second slot) and the constants of each zone.
    void statusTexts() {
        slot(3636, QStringLiteral("Без охр., без тревог"));
        slot(3696, QStringLiteral("Охр., тревога"));
        slot(3756, QStringLiteral("Охр., без тревог"));
        slot(3816, QStringLiteral("Без охр., тревога"));
        slot(2776, QStringLiteral("Без охр., тревога"));
    }
    void zoneConstants() {
        for (int z = 1; z <= 4; ++z) {
            set(3881 + 2 * z, 100);
            set(3889 + z, quint8(0x10 + z));
            set(3893 + z, quint8(0x30 + z));
            set(3897 + z, quint8(0x20 + z));
        }
    }

    quint8 at(int addr) const {
        const auto it = bytes.find(addr);
        return it == bytes.end() ? 0 : it->second;
    }

    // The configuration file of this image: "Tavri4" and one frame per address, CRC low
    // byte first.
    QByteArray file(const QByteArray& signature = QByteArrayLiteral("Tavri4")) const {
        QByteArray out = signature;
        for (int a = 1; a <= 3950; ++a) {
            const quint8 f[4] = {0x57, quint8(a & 0xFF), quint8(a >> 8), at(a)};
            const quint16 crc = Crc16(f, 4);
            out += char(f[0]);
            out += char(f[1]);
            out += char(f[2]);
            out += char(f[3]);
            out += char(crc & 0xFF);
            out += char(crc >> 8);
        }
        return out;
    }
};

using support::firstDifference;
using support::writeFile;

} // namespace uvtest
