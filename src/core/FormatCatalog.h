#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The compiled-in catalog of output formats: the three categories of the first version
// with their eighteen formats, then the modern formats.
// A format's code is its category code × 100 + its position in the category.
struct TCatalogCategory
{
    int Code;
    const char *Text;
    std::vector<const char *> Formats; // in position order
};

const std::vector<TCatalogCategory> &FormatCatalog();

// The category added after the first version's three, with the formats of today.
inline constexpr int kModernCategory = 3;
// A format of that category. Such a format may have no section in a settings file made
// by an earlier version: it then runs on its profile's defaults.
inline bool IsModernFormat(int code)
{
    return code >= 0 && code / 100 == kModernCategory;
}

// Every format code of the catalog, in catalog order.
std::vector<int> CatalogFormatCodes();
// The catalog text of a format code; empty for a code the catalog does not have.
QString CatalogFormatText(int code);

// "formatInfo" + the code in decimal: the section of a format in both INI files.
QString FormatSection(int code);
QString FormatSection(const QString &code);

// The entries of a choice list: no list for "null", otherwise the texts between single
// commas, untrimmed, empty ones included ("" gives a list without entries).
std::optional<QStringList> ParseChoiceList(const QString &value);

// Current format, section "settings" of the settings file (see Setting::FormatCode).
int ReadFormatCode();
// What choosing a format writes: its name as shown and its code (as text: the settings
// dialog keeps a code as it found it).
std::vector<IniValue> CurrentFormatValues(const QString &name, const QString &code);
void WriteCurrentFormat(const QString &name, int code);
