#pragma once
#include "devframe.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

// The signature record at the head of a configuration file, and which of its six bytes a
// load compares (the configurators of the serial frame link compare bytes 0, 1, 4 and 5).
struct FileSignature {
    QByteArray bytes; // exactly 6 bytes
    std::array<bool, 6> compared{{true, true, false, false, true, true}};

    bool matches(const QByteArray& record) const;
};

// Result of reading a configuration file. Reading finishes (or fails) before anything is
// applied, so a caller that sees anything but Ok leaves its form untouched.
struct CfgReadResult {
    enum Status { Ok, IoError, BadSignature };
    Status status = IoError;
    QString error;                 // the input/output failure, for IoError
    std::vector<DevFrame> records; // the records after the signature, in file order
    QByteArray signature;          // record 0 as read (also on IoError, when the file has one)
};

// The index of the first of the signatures that the record matches, or -1 for none: for a
// loader that accepts several signatures and decides itself what an unknown one means.
int classifySignature(const std::vector<FileSignature>& signatures, const QByteArray& record);

// The bytes of a file: the signature record, then every frame of the list in order.
QByteArray encodeConfigFile(const FileSignature& sig, const WriteList& list);

// Parses the bytes of a file (what readConfigFile does after reading them).
CfgReadResult decodeConfigFile(const FileSignature& sig, const QByteArray& bytes);

// Parses the bytes of a file without judging its signature: Ok, or IoError for a file shorter
// than one record or whose length is not a multiple of 6.
CfgReadResult decodeConfigRecords(const QByteArray& bytes);

// The largest configuration file that is read. The biggest files of the family hold a few
// thousand records; anything far bigger is not a configuration, and refusing it keeps a load
// quick however many records a crafted file carries.
constexpr qint64 MaxConfigFileSize = 64 * 1024;

// Reads the whole file; anything but a regular file (a folder, a device, a FIFO, a socket), an
// unreadable file, one above MaxConfigFileSize, one shorter than one record or one whose
// length is not a multiple of 6 is an input/output failure.
CfgReadResult readConfigFile(const QString& path, const FileSignature& sig);
// The same read without judging the signature (decodeConfigRecords on the file's bytes).
CfgReadResult readConfigFileRecords(const QString& path);

// Writes the bytes through a temporary file that replaces the target only when complete, so
// a failed save never destroys the file the user chose to overwrite. Returns false with the
// failure in *error.
bool writeConfigFile(const QString& path, const QByteArray& bytes, QString* error);
