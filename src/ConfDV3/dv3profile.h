#pragma once
#include "profile.h"

// The values of the DV3 expander configurator for the shared window, link and files.
ConfProfile dv3Profile();
