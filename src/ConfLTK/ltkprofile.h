#pragma once
#include "profile.h"

// The values of the LTK communicator configurator for the shared window, link and files.
ConfProfile ltkProfile();
