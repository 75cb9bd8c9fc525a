// Compiled only by the test layering.JobsCannotIncludeWindowLogic, which expects it to
// fail: the conversion work must not reach the windows' rules.
#include "windowlogic/Preferences.h"
