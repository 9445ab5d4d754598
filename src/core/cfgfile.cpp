#include "cfgfile.h"
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Closes the descriptor however the read ends.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};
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
bool readFileBytes(const QString& path, QByteArray* out, CfgReadResult* r) {
    // Opened without blocking, so that a FIFO or a terminal given as the file cannot hang the
    // program in open(); only a regular file is read.
    Fd f;
    const QByteArray name = QFile::encodeName(path);
    f.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f.fd < 0) {
        r->error = QStringLiteral("не удалось открыть %1: %2").arg(path, errnoText());
        return false;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        r->error = QStringLiteral("не удалось открыть %1: %2").arg(path, errnoText());
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        r->error = QStringLiteral("%1 - это папка, а не файл").arg(path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        r->error = QStringLiteral("%1 - не обычный файл").arg(path);
        return false;
    }
    if (st.st_size > MaxConfigFileSize) {
        r->error = QStringLiteral("файл %1 слишком велик").arg(path);
        return false;
    }
    // At most one byte beyond the limit is read, whatever the size said: a file that grows
    // while it is read is still refused without filling memory.
    QByteArray bytes(static_cast<int>(MaxConfigFileSize) + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(f.fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r->error = QStringLiteral("ошибка чтения %1: %2").arg(path, errnoText());
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > MaxConfigFileSize) {
        r->error = QStringLiteral("файл %1 слишком велик").arg(path);
        return false;
    }
    bytes.truncate(static_cast<int>(got));
    *out = bytes;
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
