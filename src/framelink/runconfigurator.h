#pragma once
#include "configwindow.h"
#include "instancelock.h"
#include "profile.h"
#include "qtprompter.h"
#include "qttranslations.h"
#include "serialcomport.h"
#include "shellprompts.h"
#include <QApplication>

// The single-instance check: takes the profile's instance name, or shows the second-start
// message and returns false when another program holds it.
inline bool claimInstance(InstanceLock& lock, Prompter& prompter, const ConfProfile& profile) {
    return claimSingleInstance(lock, prompter, profile.errorFlags);
}

// Program start of a configurator: the single-instance check, the title, the window with its
// creation and first showing, the message loop.
template <class Form> int runConfigurator(int argc, char** argv, const ConfProfile& profile) {
    QApplication app(argc, argv);
    loadQtTranslations(app);
    QApplication::setApplicationName(profile.title);
    QtPrompter prompter;
    InstanceLock lock(profile.mutexName);
    if (!claimInstance(lock, prompter, profile))
        return 0;
    SerialComPort port([&prompter] { return prompter.choosePort(); });
    Form form(profile, port, prompter);
    prompter.setParent(&form);
    QObject::connect(&form, &ConfiguratorWindow::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!form.formCreate())
        return 0;
    // Sized to its contents; the first showing puts it in the middle of the screen.
    form.show();
    if (!form.formShow())
        return 0;
    return app.exec();
}
