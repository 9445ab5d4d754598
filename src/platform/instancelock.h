#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Single-instance check by name: a lock file in the user's runtime folder named after the
// instance name. A lock left behind by a crashed process is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    // True when this process now holds the name; false when another process holds it.
    bool tryAcquire();
    QString path() const { return m_path; }

    static QString lockPath(const QString& name);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
