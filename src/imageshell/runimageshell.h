#pragma once
#include "imageshell.h"
#include "instancelock.h"
#include "qtprompter.h"
#include "qttranslations.h"
#include <QApplication>

// Program start of an image configurator: the single-instance check, the title, the window
// with the program's links, its creation and first showing in the middle of the screen, the
// message loop. makeLinks(form) builds the links on the window (their boxes and dialogs go
// through form.prompter(), the window's box queue); what it returns lives until the loop ends.
template <class Form, class MakeLinks>
int runImageConfigurator(int argc, char** argv, ImageShellProfile (*makeProfile)(),
                         MakeLinks makeLinks) {
    QApplication app(argc, argv);
    loadQtTranslations(app);
    const ImageShellProfile profile = makeProfile();
    QApplication::setApplicationName(profile.title);
    QtPrompter prompter;
    InstanceLock lock(profile.mutexName);
    if (!claimImageInstance(lock, prompter, profile))
        return 0;
    Form form(prompter);
    prompter.setParent(&form);
    const auto links = makeLinks(form);
    QObject::connect(&form, &ImageShell::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form.formCreate();
    form.centreOnScreen();
    form.show();
    form.formShow();
    return app.exec();
}
