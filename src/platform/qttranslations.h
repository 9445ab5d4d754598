#pragma once

class QCoreApplication;

// Loads Qt's own Russian texts (the buttons and questions of its standard dialogs, such as the
// file dialogs and their overwrite question) from Qt's translations folder. Without the file
// the program still runs, with those texts in English. Returns whether they were loaded.
bool loadQtTranslations(QCoreApplication& app);
