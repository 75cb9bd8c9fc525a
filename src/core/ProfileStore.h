#pragma once

#include "platform/IniFile.h"

#include <QString>

// The format profile file that holds a format's section: the user's own file, except for
// a modern format whose section the user's file lacks, which is read from the profile
// built into the program. A profile file from an earlier version lacks the sections of
// the formats added since; a section the user's file has is read from there alone, and
// nothing is ever written into the user's file.
IniFile FormatProfile(const QString &section);
IniFile FormatProfile(int code);

// The profile built into the program (read only).
IniFile BuiltInFormatProfile();
