#pragma once
// Bytes of test files: hexadecimal text, configuration-file bodies, and files on disk.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace support {

// "3B 03 00 02 4B E4 ..." -> bytes; spaces (any non-hexadecimal character) are skipped.
inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

// A file body from "addr=data addr=data ..." (decimal address, hexadecimal data). The records
// carry the command byte and zero CRC bytes: a load never looks at either.
inline QByteArray records(const QString& list, quint8 cmd = 0x3B) {
    QByteArray out;
    const QStringList items = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QStringList kv = item.split(QLatin1Char('='));
        const int addr = kv.value(0).toInt();
        const int data = kv.value(1).toInt(nullptr, 16);
        out += static_cast<char>(cmd);
        out += static_cast<char>(addr & 0xFF);
        out += static_cast<char>((addr >> 8) & 0xFF);
        out += static_cast<char>(data);
        out += '\0';
        out += '\0';
    }
    return out;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes (replaces) the file; false unless every byte went out.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Writes a file of that name into the folder; its path, or empty when the write failed.
inline QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    return writeFile(path, bytes) ? path : QString();
}

// Where two files of 6-byte records first differ, for a readable failure; empty when they are
// the same.
inline QString firstDifference(const QByteArray& got, const QByteArray& want) {
    const qsizetype n = qMin(got.size(), want.size());
    for (qsizetype i = 0; i < n; ++i)
        if (got[i] != want[i])
            return QStringLiteral("record %1 byte %2: got %3, want %4")
                .arg(i / 6)
                .arg(i % 6)
                .arg(quint8(got[i]), 2, 16, QLatin1Char('0'))
                .arg(quint8(want[i]), 2, 16, QLatin1Char('0'));
    return got.size() == want.size()
               ? QString()
               : QStringLiteral("sizes %1 and %2").arg(got.size()).arg(want.size());
}

} // namespace support
