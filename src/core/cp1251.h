#pragma once
#include <QByteArray>
#include <QString>

// Device and file texts use code page 1251. Every character gives one byte: a character
// without a code, and a surrogate without its pair, comes out as 0x1A and makes *ok false;
// without the converter (a Qt built without it) the result is empty and *ok false.
QByteArray toCp1251(const QString& text, bool* ok = nullptr);
QString fromCp1251(const QByteArray& bytes);
// True when every character of the text has a code page 1251 code.
bool isCp1251(const QString& text);
