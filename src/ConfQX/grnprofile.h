#pragma once
#include "profile.h"

// What the GRN module configurator sets for the shared window, link and files.
ConfProfile grnProfile();
