/*
 * Holds the fixed list of format categories and derives format codes and texts from it. It also
 * splits the comma lists of the format file and reads or writes the current format in the settings
 * file through the global object. A code is category × 100 + position, so code % 100 can address
 * only positions below 100 in a category.
 */
#include "core/FormatCatalog.h"

#include "core/AppSettings.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"

const std::vector<TCatalogCategory> &FormatCatalog()
{
    // The format texts are stored in the settings file: they must stay byte-identical.
    static const std::vector<TCatalogCategory> catalog = {
        {0, "Quick Time Video - MOV", {"MOV - Quick Time Video (*.mov)"}},
        {1,
         "General Video formates",
         {"MPEG-1 Video (*.mpg)", "MPEG-2 Video (*.mpg)", "MPEG-4 Video (*.mp4)", "H.264/MPEG-4 AVC Video (*.mp4)",
          "AVI Video (*.avi)", "WMV Video (*.wmv)", "Divx Video (*.avi)", "Xvid Video (*.avi)",
          "DV - NTSC -Digital Video Format (*.dv)", "DV - PAL -Digital Video Format (*.dv)"}},
        {2,
         "General Audio formates",
         {"MP3 MPEG Layer-3 Audio (*.mp3)", "AAC Advenced Audio Codec (*.aac)", "M4A MPEG-4 Audio (*.m4a)",
          "WMA - Windows Meida Audio (*.wma)", "WAV - Waveform Audio (*.wav)", "OGG Vorbis Audio Codec (*.ogg)",
          "AC-3 Audio Codec (*.ac3)"}},
        {3,
         "Modern formats",
         {"H.265/HEVC Video (*.mp4)", "AV1 Video with Opus (*.webm)", "VP9 Video with Opus (*.webm)",
          "Matroska H.264, all tracks (*.mkv)", "Opus Audio (*.opus)", "FLAC Lossless Audio (*.flac)"}},
    };
    return catalog;
}

std::vector<int> CatalogFormatCodes()
{
    std::vector<int> codes;
    for (const TCatalogCategory &c : FormatCatalog())
        for (size_t pos = 0; pos < c.Formats.size(); ++pos)
            codes.push_back(c.Code * 100 + int(pos));
    return codes;
}

QString CatalogFormatText(int code)
{
    // A negative code returns empty text at once. Otherwise code / 100 picks the category and code
    // % 100 the position: 203 gives "WMA - Windows Meida Audio (*.wma)", and 250 gives nothing
    // because category 2 has seven formats.
    if (code < 0)
        return QString();
    for (const TCatalogCategory &c : FormatCatalog())
        if (c.Code == code / 100 && size_t(code % 100) < c.Formats.size())
            return QString::fromUtf8(c.Formats[code % 100]);
    return QString();
}

QString FormatSection(int code)
{
    return QStringLiteral("formatInfo") + QString::number(code);
}

QString FormatSection(const QString &code)
{
    return QStringLiteral("formatInfo") + code;
}

std::optional<QStringList> ParseChoiceList(const QString &value)
{
    if (value == QLatin1String("null"))
        return std::nullopt;
    QStringList entries;
    if (value.isEmpty())
        return entries;
    QString pending;
    // Every comma ends an entry, so "a,,b" gives "a", "", "b", and a trailing comma adds a final
    // empty entry. There is no quoting or escaping.
    for (QChar c : value) {
        if (c == QLatin1Char(',')) {
            entries.append(pending);
            pending.clear();
        } else {
            pending.append(c);
        }
    }
    entries.append(pending);
    return entries;
}

int ReadFormatCode()
{
    // GlobalObject must already exist, so CreateGlobalObject has to run before this.
    return ReadSetting(GlobalObject->Settings(), Setting::FormatCode);
}

std::vector<IniValue> CurrentFormatValues(const QString &name, const QString &code)
{
    // The code key comes from Setting::FormatCode, but its text is passed through unchanged rather
    // than converted from a number. Both values are meant for one writeValues call.
    return {SettingValue(Setting::FormatNameInPicker, name),
            {SettingsKeys::SettingsSection, Setting::FormatCode.Key, code}};
}

void WriteCurrentFormat(const QString &name, int code)
{
    GlobalObject->Settings().writeValues(CurrentFormatValues(name, QString::number(code)));
}
