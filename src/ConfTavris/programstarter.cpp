#include "programstarter.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

bool DetachedStarter::start(const QString& program) {
    // No shell is involved: the path is the program itself and the argument list is empty.
    return QProcess::startDetached(program, QStringList());
}

namespace {

// The executable named name in the absolute folder dir, or an empty string. A folder or a
// file without the executable bit does not count.
QString executableIn(const QString& dir, const QString& name) {
    const QString found = QStandardPaths::findExecutable(name, QStringList{dir});
    if (found.isEmpty())
        return QString();
    const QFileInfo info(found);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

QString locateProgram(const QString& name, const QString& ownDir) {
    // Only bare names are looked up; a name with a folder part would escape the search order.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();

    if (QDir::isAbsolutePath(ownDir)) {
        const QString own = executableIn(QDir::cleanPath(ownDir), name);
        if (!own.isEmpty())
            return own;
    }

    // The folders of PATH are searched one by one, so that an unusable candidate in one folder
    // does not hide the program in a later one. findExecutable is never called with an empty
    // list: it would then fall back to PATH as it stands, relative entries included.
    const QString path = QString::fromLocal8Bit(qgetenv("PATH"));
    const QStringList entries = path.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (!QDir::isAbsolutePath(entry))
            continue;
        const QString found = executableIn(QDir::cleanPath(entry), name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}
