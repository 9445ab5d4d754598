#pragma once
#include "profile.h"

// The values of the eight-zone panel configurator for the shared window, link and files.
ConfProfile tav8Profile();
