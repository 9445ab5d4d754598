#include "shellprompts.h"
#include "instancelock.h"

bool claimSingleInstance(InstanceLock& lock, Prompter& prompter, quint32 flags) {
    if (lock.tryAcquire())
        return true;
    prompter.message(QStringLiteral("Приложение уже загружено"),
                     QStringLiteral("Повторный запуск приложения"), flags);
    return false;
}

bool confirmExit(Prompter& prompter, quint32 flags) {
    return prompter.message(QStringLiteral("Вы действительно хотите завершить программу?"),
                            QStringLiteral("Завершение работы"), flags) == MsgResult::Yes;
}
