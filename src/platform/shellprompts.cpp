/*
 * Asks fixed questions through the given Prompter and reduces each answer to a bool; buttons and
 * icon come from the caller's flags.
 */
#include "shellprompts.h"
#include "instancelock.h"

bool claimSingleInstance(InstanceLock& lock, Prompter& prompter, quint32 flags) {
    if (lock.tryAcquire())
        return true;
    prompter.message(QStringLiteral("Приложение уже загружено"),
                     QStringLiteral("Повторный запуск приложения"), flags);
    return false;
}

// Only Yes counts as consent, so the flags must offer that button; an OK or Cancel answer gives
// false.
bool continueWithoutPort(Prompter& prompter, quint32 flags) {
    return prompter.message(
               QStringLiteral("Нет доступного Com-порта. Работа в автономном режиме. Продолжить?"),
               QStringLiteral("Оборудование"), flags) == MsgResult::Yes;
}

bool confirmExit(Prompter& prompter, quint32 flags) {
    return prompter.message(QStringLiteral("Вы действительно хотите завершить программу?"),
                            QStringLiteral("Завершение работы"), flags) == MsgResult::Yes;
}
