#pragma once
#include "profile.h"

// The values of the four-zone panel configurator for the shared window, link and files.
ConfProfile tav4Profile();
