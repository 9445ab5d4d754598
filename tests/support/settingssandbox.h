#pragma once
// Settings of a test run kept in a folder of its own, so test programs running side by side
// never see each other's values (nor the user's).
#include <QSettings>
#include <QTemporaryDir>

namespace support {

class SettingsSandbox {
public:
    // Points the user-scope settings of both formats into the folder; false when the folder
    // could not be made.
    bool apply() const {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        return m_dir.isValid();
    }

private:
    QTemporaryDir m_dir;
};

// One sandbox for the whole process, made on the first call.
inline void isolateSettings() {
    static const SettingsSandbox sandbox;
    sandbox.apply();
}

} // namespace support
