#pragma once

// Tr() and its helpers, which the parts below the command line use too.
#include "cli/language/i18n.h"
