#pragma once
#include <QString>
#include <QWidget>
#include <QtTest>

// Types text into a widget key by key. QTest::keyClicks passes characters through Latin-1,
// so it cannot type Cyrillic; those characters go as key events carrying their text.
inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(w, QString(c));
        } else {
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
        }
    }
}
