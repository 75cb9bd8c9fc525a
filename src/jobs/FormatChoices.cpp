#include "jobs/FormatChoices.h"

#include "core/EncoderTables.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "core/ProfileStore.h"
#include "jobs/JobBuilder.h"

#include <QCoreApplication>
#include <array>

namespace {

// Shown in the user's language; what is stored is the entry's index.
QStringList ZoomEntries()
{
    static const char *const names[] = {QT_TRANSLATE_NOOP("FormatChoices", "Full screen"),
                                        QT_TRANSLATE_NOOP("FormatChoices", "Letterbox"),
                                        QT_TRANSLATE_NOOP("FormatChoices", "Pan and Scan")};
    QStringList entries;
    for (const char *name : names)
        entries << QCoreApplication::translate("FormatChoices", name);
    return entries;
}

// A box filled from the two files: its profile list, the index keys in both files and,
// for the boxes that show a stored value when the index is negative, that value's key
// and default.
struct BoxKeys
{
    TChoiceBox TFormatChoices::*box;
    const char *list;
    const char *index;
    const char *value = nullptr;
    const char *valueDefault = nullptr;
};

constexpr std::array<BoxKeys, 9> kBoxes = {{
    {&TFormatChoices::VideoSize, "VideoSize", "iVideoSize", "paraVideoSize", "320x240"},
    {&TFormatChoices::VideoBitRate, "VideoBitRate", "iVideoBitRate", "paraVideoBitRate", "800"},
    {&TFormatChoices::FrameRate, "FrameRate", "iFrameRate", "paraFrameRate", "25"},
    {&TFormatChoices::VideoEncoder, "VideoEncoder", "iVideoEncoder"},
    {&TFormatChoices::SampleRate, "SampleRate", "iSampleRate", "paraSampleRate", "44100"},
    {&TFormatChoices::AudioBitRate, "AudioBitRate", "iAudioBitRate", "paraAudioBitRate", "96"},
    {&TFormatChoices::AudioEncoder, "AudioEncoder", "iAudioEncoder"},
    {&TFormatChoices::Channel, "Channel", "iChannel"},
    {&TFormatChoices::Volume, "Volume", "iVolume"},
}};

// The order in which OK writes the index keys.
constexpr std::array<TChoiceBox TFormatChoices::*, 9> kIndexOrder = {
    &TFormatChoices::VideoSize, &TFormatChoices::VideoBitRate, &TFormatChoices::VideoEncoder,
    &TFormatChoices::FrameRate, &TFormatChoices::SampleRate,   &TFormatChoices::AudioBitRate,
    &TFormatChoices::Channel,   &TFormatChoices::Volume,       &TFormatChoices::AudioEncoder,
};

const char *IndexKeyOf(TChoiceBox TFormatChoices::*box)
{
    for (const BoxKeys &k : kBoxes)
        if (k.box == box)
            return k.index;
    return "";
}

// The encoder tuning keys copied from the profile for h264, with the least value each
// may have to be copied (paraBitExact is copied only when it says true).
struct Tuning
{
    const char *key;
    int least;
};
constexpr std::array<Tuning, 6> kTuning = {{
    {"paraMaxBitrate", 1},
    {"paraBufferSize", 1},
    {"paraLevel", 1},
    {"paraQscale", 1},
    {"paraGop", 1},
    {"paraCoder", 0},
}};

} // namespace

// What the shipped settings file holds for a format: the profile's defaults with
// letterbox zoom.
static void ChooseUnconfirmedDefaults(TFormatChoices &choices, const QString &code)
{
    ChooseProfileDefaults(choices, code);
    choices.Zoom.Choose(ZoomIndex(QStringLiteral("lbox")));
}

bool TFormatChoices::VideoCopied() const
{
    return StoredVideoEncoder(VideoEncoder.Text) == QLatin1String(kCopyEncoder);
}

bool TFormatChoices::AudioCopied() const
{
    return StoredAudioEncoder(AudioEncoder.Text) == QLatin1String(kCopyEncoder);
}

void TChoiceBox::Choose(int index)
{
    if (index >= 0 && index < Entries.size()) {
        Index = index;
        Text = Entries.at(index);
    } else {
        Index = -1;
        Text.clear();
    }
}

void TChoiceBox::SetText(const QString &text)
{
    Index = -1;
    Text = Typed ? text : QString();
}

TFormatChoices::TFormatChoices()
{
    for (TChoiceBox *typed : {&VideoSize, &VideoBitRate, &SampleRate, &AudioBitRate})
        typed->Typed = true;
    Zoom.Entries = ZoomEntries();
}

void LoadFormatChoices(TFormatChoices &choices, const QString &code, TLoadRule rule)
{
    const QString section = FormatSection(code);
    const IniFile profile = FormatProfile(section);
    const IniFile settings = GlobalObject->Settings();
    for (const BoxKeys &k : kBoxes) {
        TChoiceBox &box = choices.*k.box;
        box.Entries =
            ParseChoiceList(profile.readString(section, k.list, QStringLiteral("null"))).value_or(QStringList());
        const int index = settings.readInteger(section, k.index, 0);
        if (rule == TLoadRule::Showing && index < 0 && k.value)
            box.SetText(settings.readString(section, k.value, k.valueDefault));
        else
            box.Choose(index);
    }
    // "center" has no entry, so it shows no choice; a text none of the four leaves the
    // box as it was.
    choices.Zoom.Entries = ZoomEntries();
    const int zoom = ZoomIndex(settings.readString(section, QStringLiteral("paraZoom"), QStringLiteral("full")));
    if (zoom >= 0)
        choices.Zoom.Choose(zoom);
    // A modern format the settings file has no section for yet shows what Start uses.
    int number = -1;
    if (ParseIniInteger(code, number) && IsModernFormat(number) && !settings.sectionExists(section))
        ChooseUnconfirmedDefaults(choices, code);
}

void ChooseProfileDefaults(TFormatChoices &choices, const QString &code)
{
    const QString section = FormatSection(code);
    const IniFile profile = FormatProfile(section);
    for (const BoxKeys &k : kBoxes)
        (choices.*k.box).Choose(profile.readInteger(section, k.index, 0));
    choices.Zoom.Entries = ZoomEntries();
    choices.Zoom.Choose(0);
}

std::vector<IniValue> UnconfirmedFormatDefaults(int code)
{
    const QString section = FormatSection(code);
    if (!IsModernFormat(code) || GlobalObject->Settings().sectionExists(section))
        return {};
    TFormatChoices choices;
    LoadFormatChoices(choices, QString::number(code), TLoadRule::FormatChange);
    return FormatChoiceValues(choices, QString::number(code), CatalogFormatText(code));
}

std::vector<IniValue> FormatChoiceValues(const TFormatChoices &c, const QString &code, const QString &name)
{
    const QString section = FormatSection(code);
    std::vector<IniValue> values;
    auto put = [&](const QString &key, const QString &value) { values.push_back(IniValue{section, key, value}); };

    put(QStringLiteral("Description"), name);
    for (TChoiceBox TFormatChoices::*box : kIndexOrder)
        put(QString::fromLatin1(IndexKeyOf(box)), QString::number((c.*box).Index));
    put(QStringLiteral("paraVideoSize"), c.VideoSize.Text);
    put(QStringLiteral("paraVideoBitRate"), c.VideoBitRate.Text);
    put(QStringLiteral("paraFrameRate"), c.FrameRate.Text);
    if (const auto zoom = StoredZoom(c.Zoom.Index))
        put(QStringLiteral("paraZoom"), *zoom);
    if (const auto encoder = StoredVideoEncoder(c.VideoEncoder.Text))
        put(QStringLiteral("paraVideoEncoder"), *encoder);

    if (c.VideoEncoder.Text.toLower() == QLatin1String("h264")) {
        const IniFile profile = FormatProfile(section);
        const QString bitExact = profile.readString(section, QStringLiteral("paraBitExact"), QString());
        if (bitExact.toLower() == QLatin1String("true"))
            put(QStringLiteral("paraBitExact"), bitExact);
        for (const Tuning &t : kTuning) {
            const QString value = profile.readString(section, t.key, QString());
            if (!value.isEmpty() && ToInteger(value) >= t.least)
                put(QString::fromLatin1(t.key), value);
        }
    }

    put(QStringLiteral("paraSampleRate"), c.SampleRate.Text);
    put(QStringLiteral("paraAudioBitRate"), c.AudioBitRate.Text);
    if (const auto channel = StoredChannel(c.Channel.Text))
        put(QStringLiteral("paraChannel"), *channel);

    // The entry is a number followed by one character ("150%"); anything else cannot be
    // read and stops OK.
    QString percent = c.Volume.Text;
    percent.chop(1);
    const int volume = ToInteger(percent);
    if (const auto stored = volume > 0 ? StoredVolume(volume) : std::nullopt)
        put(QStringLiteral("paraVolume"), *stored);

    if (const auto encoder = StoredAudioEncoder(c.AudioEncoder.Text)) {
        put(QStringLiteral("paraAudioEncoder"), *encoder);
        if (c.AudioEncoder.Text.toLower() == QLatin1String("gsm")) {
            // GSM takes 8 kHz mono only.
            put(QStringLiteral("paraSampleRate"), QStringLiteral("8000"));
            put(QStringLiteral("paraChannel"), QStringLiteral("1"));
        }
    }
    return values;
}
