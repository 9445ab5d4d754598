#include "instancelock.h"
#include "qtprompter.h"
#include "qttranslations.h"
#include "serialcomport.h"
#include "tvlink.h"
#include "udpport.h"
#include "uvform.h"
#include "uvlinks.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    loadQtTranslations(app);
    const ImageShellProfile profile = uvProfile();
    QApplication::setApplicationName(profile.title);
    QtPrompter prompter;
    InstanceLock lock(profile.mutexName);
    if (!claimImageInstance(lock, prompter, profile))
        return 0;
    UvForm form(prompter);
    prompter.setParent(&form);
    SerialComPort com([&prompter] { return prompter.choosePort(); });
    UdpPort udp;
    TvLink link(com, udp, form);
    UvLinks links(form, link, com, udp);
    QObject::connect(&form, &ImageShell::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form.formCreate();
    form.centreOnScreen();
    form.show();
    form.formShow();
    return app.exec();
}
