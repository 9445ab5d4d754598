/*
 * Turns an instance name into a lock file path and takes that file without waiting. The name stays
 * held while the object lives, because destroying m_lock releases it.
 */
#include "instancelock.h"
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

QString InstanceLock::lockPath(const QString& name) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QString safe = name;
    // "Cfg 1/2" gives Cfg_1_2.lock, so a slash in the name cannot lead into another folder.
    for (QChar& c : safe)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')))
            c = QLatin1Char('_');
    return QDir(dir).filePath(safe + QStringLiteral(".lock"));
}

InstanceLock::InstanceLock(const QString& name) : m_path(lockPath(name)) {}
InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryAcquire() {
    m_lock = std::make_unique<QLockFile>(m_path);
    // Zero turns off staleness by age, so a program that runs for hours keeps its lock.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    // A lock whose owner is gone is stale; QLockFile checks the PID and host.
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile())
        return m_lock->tryLock(0);
    return false;
}
