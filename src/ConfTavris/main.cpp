#include "programstarter.h"
#include "qttranslations.h"
#include "start.h"
#include <QApplication>

// The launcher takes no command line, keeps no settings and holds no single-instance lock:
// several launchers may run side by side.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    loadQtTranslations(app);
    QApplication::setApplicationName(TForm1::applicationTitle());
    DetachedStarter starter;
    TForm1 form(starter);
    form.show();
    return app.exec();
}
