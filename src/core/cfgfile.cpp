#include "cfgfile.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Files of this family are a few kilobytes; anything far bigger is not a configuration and
// is refused before it is read into memory.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
} // namespace

bool FileSignature::matches(const QByteArray& record) const {
    if (record.size() < 6 || bytes.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (compared[static_cast<size_t>(i)] && record[i] != bytes[i])
            return false;
    return true;
}

QByteArray encodeConfigFile(const FileSignature& sig, const WriteList& list) {
    QByteArray out = sig.bytes.left(6);
    out += list.toByteArray();
    return out;
}

int classifySignature(const std::vector<FileSignature>& signatures, const QByteArray& record) {
    for (size_t i = 0; i < signatures.size(); ++i)
        if (signatures[i].matches(record))
            return static_cast<int>(i);
    return -1;
}

CfgReadResult decodeConfigFile(const FileSignature& sig, const QByteArray& bytes) {
    if (bytes.size() >= DevFrame::Size && !sig.matches(bytes.left(DevFrame::Size))) {
        CfgReadResult r;
        r.status = CfgReadResult::BadSignature;
        r.signature = bytes.left(DevFrame::Size);
        return r;
    }
    return decodeConfigRecords(bytes);
}

CfgReadResult decodeConfigRecords(const QByteArray& bytes) {
    CfgReadResult r;
    if (bytes.size() < DevFrame::Size) {
        r.status = CfgReadResult::IoError;
        r.error = QStringLiteral("файл короче одной записи (%1 байт)").arg(bytes.size());
        return r;
    }
    r.signature = bytes.left(DevFrame::Size);
    if (bytes.size() % DevFrame::Size != 0) {
        r.status = CfgReadResult::IoError;
        r.error = QStringLiteral("длина файла (%1 байт) не кратна длине записи").arg(bytes.size());
        return r;
    }
    const int n = static_cast<int>(bytes.size() / DevFrame::Size);
    r.records.reserve(static_cast<size_t>(n - 1));
    for (int i = 1; i < n; ++i)
        r.records.push_back(DevFrame::fromBytes(bytes.constData() + i * DevFrame::Size));
    r.status = CfgReadResult::Ok;
    return r;
}

namespace {
// The whole file into *bytes; false with the failure in r->error.
bool readFileBytes(const QString& path, QByteArray* bytes, CfgReadResult* r) {
    const QFileInfo info(path);
    if (info.isDir()) {
        r->error = QStringLiteral("%1 - это папка, а не файл").arg(path);
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r->error = QStringLiteral("не удалось открыть %1: %2").arg(path, f.errorString());
        return false;
    }
    if (f.size() > MaxFileSize) {
        r->error = QStringLiteral("файл %1 слишком велик").arg(path);
        return false;
    }
    *bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r->error = QStringLiteral("ошибка чтения %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}
} // namespace

CfgReadResult readConfigFile(const QString& path, const FileSignature& sig) {
    CfgReadResult r;
    QByteArray bytes;
    if (!readFileBytes(path, &bytes, &r))
        return r;
    return decodeConfigFile(sig, bytes);
}

CfgReadResult readConfigFileRecords(const QString& path) {
    CfgReadResult r;
    QByteArray bytes;
    if (!readFileBytes(path, &bytes, &r))
        return r;
    return decodeConfigRecords(bytes);
}

bool writeConfigFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("не удалось создать %1: %2").arg(path, f.errorString());
        return false;
    }
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("ошибка записи %1: %2").arg(path, f.errorString());
        f.cancelWriting();
        return false;
    }
    return true;
}
