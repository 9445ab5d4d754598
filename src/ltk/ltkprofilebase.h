#pragma once
#include "profile.h"

// What the two communicator configurators share of their profile: the single-instance name
// (shared with the four-zone panel configurator too), the refusal of a foreign file, XON/XOFF
// on the line, no factory settings at window creation and no port touched at an offline exit.
// Each program adds its title, caption, signature and dialogs.
ConfProfile ltkProfileBase();
