#pragma once

#include "engine/EngineTypes.h"
#include "jobs/ConversionItem.h"

#include "platform/IniFile.h"

#include <functional>
#include <stdexcept>
#include <vector>

class TAVProbe;

// A value of the settings or profile file that must be a number and is not (or a
// division that cannot be made): it ends the start of the batch.
class EConversionError : public std::runtime_error
{
public:
    explicit EConversionError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// Where BuildJob takes the format's user values from besides the settings file, and who
// answers its question. The default is the file alone and the user.
struct TJobSettings
{
    // Values not stored yet (what the settings dialog's OK would write): each wins over
    // the settings file's value of the same section and key, and a later one over an
    // earlier one.
    std::vector<IniValue> Pending;
    // Answers "use the default size 320x240?" for a frame size that cannot be read;
    // when empty the user is asked through the message-box seam.
    std::function<bool()> UseDefaultSize;
};

// Fills the engine options of one task from the chosen format's profile section (P),
// its section in the settings file (S), the source's streams (through the open probe)
// and the item's zoom mode and crop. The run has already set OutFileName, the crop
// fields, DurationLimit, InFileName, InFormat and StartOffset. May ask the frame-size
// question through the message-box seam. Throws EConversionError.
//
// Zoom arithmetic runs in long double (x86 extended precision): the ratios rW and rH are
// kept as doubles and divided into in long double, as the numbers of the letterbox and
// pan-and-scan cases depend on it.
void BuildJob(const TlvFilesRecord &item, int formatCode, TOutputOptions &out, const TAVProbe &probe, TInputOptions &in,
              const TJobSettings &settings = {});

// A key of the format's settings section as BuildJob reads it: the pending value, else
// the file's, else the default.
QString JobSettingValue(int formatCode, const QString &key, const QString &defaultValue, const TJobSettings &settings);

// The text as a 32-bit integer, or EConversionError ("'…' is not a valid integer value").
int32_t ToInteger(const QString &text);

enum class TRangeKind { AudioSampleRate, AudioBitRate, VideoBitRate };

// Whether a source value (Hz or bit/s) lies inside the range of the format's profile
// list for the kind ("SampleRate", "AudioBitRate" in kbit/s, "VideoBitRate" in kbit/s).
bool IsInProfileRange(int formatCode, TRangeKind kind, double value);

// The whole text, after optional leading blanks, is a 32-bit decimal integer.
bool IsInteger(const QString &text);
// The whole text is a real number with a point as the decimal separator.
bool IsNumber(const QString &text);
