// Compiled only by the test layering.LogicCannotIncludeWindows, which expects it to fail:
// a logic library must not reach the windows' headers.
#include "gui/main/WinMain.h"
