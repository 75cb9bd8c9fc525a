#pragma once

#include "core/AppSettings.h"
#include "platform/IniFile.h"

#include <QString>
#include <optional>
#include <vector>

// The preferences dialog without its window: the snapshot and priority settings of
// section "settings" as plain data.
struct TPreferenceValues
{
    QString SnapDir;
    bool SmallSize = true;
    bool FullSize = true;
    bool Bmp = true;
    bool Jpg = true;
    int Quality = 30;    // JPEG quality, 1 to 100
    int Priority = 1;    // 0 idle, 1 normal, 2 lower, 3 lowest; -1 none chosen
    int FilesAtOnce = 0; // 0 automatic, else 1 to the number of cores
};

// What the dialog shows: the stored values (a missing key reads as its default). A
// snapshot folder that cannot be written to is replaced by the profile fallback folder,
// which is stored at once. At least one size and one format stay checked: with neither
// stored, Full Size and BMP are.
TPreferenceValues LoadPreferenceValues();

// What Default shows: the default folder, BMP only, Full Size only, quality 20, Normal,
// files converted at once automatic.
TPreferenceValues DefaultPreferenceValues();

// What OK writes, in order; an empty folder is stored as the default folder, a quality
// of 0 or less is not stored.
std::vector<IniValue> PreferenceOkValues(const TPreferenceValues &values);

// Browse for the output or the snapshot folder: asks for a folder through the shell,
// warns about a folder that is too short or cannot be written to, and stores the folder
// (or the profile fallback folder instead of an unwritable one) under the key of section
// "settings" at once. Returns the folder to show, nothing when nothing changed.
std::optional<QString> BrowseForFolder(const QString &shown, const TTextSetting &folder);
