#include "instancelock.h"
#include "qtprompter.h"
#include "qttranslations.h"
#include "t04form.h"
#include "t04links.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    loadQtTranslations(app);
    const ImageShellProfile profile = t04Profile();
    QApplication::setApplicationName(profile.title);
    QtPrompter prompter;
    InstanceLock lock(profile.mutexName);
    if (!claimImageInstance(lock, prompter, profile))
        return 0;
    T04Form form(prompter);
    prompter.setParent(&form);
    T04FormLinks links(form);
    QObject::connect(&form, &ImageShell::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form.formCreate();
    form.centreOnScreen();
    form.show();
    form.formShow();
    return app.exec();
}
