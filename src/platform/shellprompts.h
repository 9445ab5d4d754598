#pragma once
#include "prompter.h"

class InstanceLock;

// The questions and messages that every configurator's shell shows in the same words.

// Takes the instance name, or shows "Приложение уже загружено" and returns false when another
// program holds it.
bool claimSingleInstance(InstanceLock& lock, Prompter& prompter, quint32 flags);

// The exit question; true when the user answered Yes.
bool confirmExit(Prompter& prompter, quint32 flags);

// The question when no serial port can be opened: "Нет доступного Com-порта. Работа в
// автономном режиме. Продолжить?"; true when the user answered Yes (work on without a link).
bool continueWithoutPort(Prompter& prompter, quint32 flags);
