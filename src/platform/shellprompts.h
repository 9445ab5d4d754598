#pragma once
#include "prompter.h"

class InstanceLock;

// The questions and messages that every configurator's shell shows in the same words.

// Takes the instance name, or shows "Приложение уже загружено" and returns false when another
// program holds it.
bool claimSingleInstance(InstanceLock& lock, Prompter& prompter, quint32 flags);

// The exit question; true when the user answered Yes.
bool confirmExit(Prompter& prompter, quint32 flags);
