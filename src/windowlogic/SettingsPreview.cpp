/*
 * Builds the line the settings dialog shows about the selected file under the chosen format.
 * SettingsPreviewText runs the job builder on a planning copy of the item with the dialog's
 * values. DescribeJob then reads the built options and the probe's first video and audio streams
 * into comma-joined parts: encoder names, picture size, sound rate and channels, bit rates, and an
 * estimated size when every bit rate is known. A copy that Start would refuse replaces the
 * description with its reason. Builder errors go through PreviewProblemText, and CopyTrimNoteText
 * gives a separate note for formats that copy the picture.
 */
#include "windowlogic/SettingsPreview.h"

#include "editing/ConversionHook.h"
#include "engine/EncoderTuning.h"
#include "engine/StreamCopy.h"
#include "engine/TAVProbe.h"
#include "jobs/ConversionRun.h"
#include "jobs/JobBuilder.h"
#include "jobs/OutputPicture.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSize>
#include <cmath>
#include <utility>

namespace {

using Name = std::pair<const char *, const char *>;

// Names a user knows the encoders by; any other encoder shows its own name.
constexpr Name kVideoNames[] = {
    {"libx264", "H.264"},
    {"libx265", "H.265"},
    {"libsvtav1", "AV1"},
    {"libvpx-vp9", "VP9"},
    {"mpeg4", "MPEG-4"},
    {"libxvid", "Xvid"},
    {"mpeg1video", "MPEG-1"},
    {"mpeg2video", "MPEG-2"},
    {"msmpeg4", "MS MPEG-4 v3"},
    {"msmpeg4v2", "MS MPEG-4 v2"},
    {"msmpeg4v1", "MS MPEG-4 v1"},
    {"mjpeg", "Motion JPEG"},
    {"ljpeg", "Lossless JPEG"},
    {"huffyuv", "HuffYUV"},
    {"wmv1", "WMV 7"},
    {"wmv2", "WMV 8"},
    {"dvvideo", "DV"},
    {"h263", "H.263"},
    {"h263p", "H.263+"},
    {"rawvideo", QT_TRANSLATE_NOOP("SettingsPreview", "Raw video")},
};
// Searched in order by Lookup; several encoders share one shown name, such as aac and libfaac.
constexpr Name kAudioNames[] = {
    {"libfaac", "AAC"},
    {"aac", "AAC"},
    {"libmp3lame", "MP3"},
    {"mp2", "MP2"},
    {"ac3", "AC-3"},
    {"alac", "ALAC"},
    {"flac", "FLAC"},
    {"libopus", "Opus"},
    {"vorbis", "Vorbis"},
    {"libvorbis", "Vorbis"},
    {"wmav1", "WMA 1"},
    {"wmav2", "WMA 2"},
    {"libgsm", "GSM"},
    {"pcm_alaw", "A-law"},
    {"pcm_mulaw", "µ-law"},
    {"adpcm_ms", "MS ADPCM"},
    {"adpcm_ima_wav", "IMA ADPCM"},
    {"adpcm_ima_qt", "IMA ADPCM"},
};

// An empty encoder gives the translated unnamed word ("Video" or "Sound"). A table entry gives its
// name through translate, which returns it unchanged when it has no translation. A pcm_ encoder
// missing from the table gives "PCM", and anything else gives its own name.
template <size_t N> QString Lookup(const Name (&names)[N], const QString &encoder, const char *unnamed)
{
    if (encoder.isEmpty())
        return QCoreApplication::translate("SettingsPreview", unnamed);
    for (const Name &n : names)
        if (encoder == QLatin1String(n.first))
            return QCoreApplication::translate("SettingsPreview", n.second); // a name unless marked
    if (encoder.startsWith(QLatin1String("pcm_")))
        return QStringLiteral("PCM");
    return encoder;
}

// The bit rate of uncompressed sound, which has no bit rate setting of its own; 0 for
// any other encoder.
int64_t PcmBitRate(const QString &encoder, int rate, int channels)
{
    // Captures the bit depth after the sample type, so "pcm_s16le" gives 16. A-law and µ-law take
    // 8 bits per sample, and anything unmatched keeps 0.
    static const QRegularExpression pcm(QStringLiteral("^pcm_[suf](8|16|24|32|64)"));
    int bits = 0;
    if (encoder == QLatin1String("pcm_alaw") || encoder == QLatin1String("pcm_mulaw"))
        bits = 8;
    else if (const auto m = pcm.match(encoder); m.hasMatch())
        bits = m.captured(1).toInt();
    // pcm_s16le at 44,100 Hz in stereo gives 16 × 44,100 × 2 = 1,411,200 bit/s.
    return int64_t(bits) * rate * channels;
}

QString KbitText(int64_t bitsPerSecond)
{
    // 1,411,200 bit/s reads "1411 kbit/s", rounded to the nearest kbit.
    return QString::number(std::llround(bitsPerSecond / 1000.0)) +
           QCoreApplication::translate("SettingsPreview", " kbit/s");
}

QString KHzText(int hz)
{
    // The C locale keeps the decimal point whatever the user's locale; four significant digits
    // turn 44,100 into "44.1" and 48,000 into "48".
    return QLocale::c().toString(hz / 1000.0, 'g', 4) + QCoreApplication::translate("SettingsPreview", " kHz");
}

QString ChannelsText(int channels)
{
    switch (channels) {
    case 1:
        return QCoreApplication::translate("SettingsPreview", "mono");
    case 2:
        return QCoreApplication::translate("SettingsPreview", "stereo");
    case 6:
        return QStringLiteral("5.1");
    default:
        return QCoreApplication::translate("SettingsPreview", "%1 channels").arg(channels);
    }
}

QString SizeText(double bytes)
{
    // Decimal megabytes, with one decimal only under 10: 8,460,000 bytes read "about 8.5 MB", and
    // 123,456,789 read "about 123 MB".
    const double mb = bytes / 1e6;
    if (mb < 0.1)
        return QCoreApplication::translate("SettingsPreview", "under 0.1 MB");
    return QCoreApplication::translate("SettingsPreview", "about ") + QLocale::c().toString(mb, 'f', mb < 10 ? 1 : 0) +
           QCoreApplication::translate("SettingsPreview", " MB");
}

} // namespace

QString DescribeJob(const TInputOptions &in, const TOutputOptions &out, const TAVProbe &probe)
{
    QStringList parts;
    int64_t bitsPerSecond = 0;
    bool ratesKnown = true;
    QString sizeUnknown; // why the size cannot be told from bit rates
    const bool trimmed = in.StartOffset.value_or(0) > 0;

    // Each stream takes one of three paths: copied, re-encoded, or left out when the source has
    // none or NoVideo/NoAudio is set, in which case it adds no part.
    if (!out.NoVideo && probe.FirstVideoStreamIndex() >= 0 && IsCopyEncoder(out.VideoCodecName)) {
        const TVideoStreamInfo source = probe.FirstVideoStreamInfo();
        // A copy that Start would refuse ends the description with the reason, and nothing else is
        // said.
        if (const QString refusal = CopyPictureRefusal(out, source.Width, source.Height); !refusal.isEmpty())
            return QCoreApplication::translate("SettingsPreview", "Start will refuse this file: ") + refusal +
                   QLatin1Char('.');
        QString video = QCoreApplication::translate("SettingsPreview", "Picture copied (no re-encoding) %1×%2")
                            .arg(source.Width)
                            .arg(source.Height);
        if (trimmed)
            video += QCoreApplication::translate("SettingsPreview", " from the key frame before the trim start");
        // A copied stream keeps the source's bit rate, so the size estimate uses that. Without one
        // the size is unknown, with the source given as the reason.
        if (source.BitRate > 0)
            bitsPerSecond += source.BitRate;
        else
            ratesKnown = false,
            sizeUnknown = QCoreApplication::translate("SettingsPreview", "size depends on the source");
        parts.append(video);
    } else if (!out.NoVideo && probe.FirstVideoStreamIndex() >= 0) {
        const TVideoStreamInfo source = probe.FirstVideoStreamInfo();
        const QSize size = OutputPictureSize(out, source);
        QString video = Lookup(kVideoNames, out.VideoCodecName, QT_TRANSLATE_NOOP("SettingsPreview", "Video")) +
                        QLatin1Char(' ') + QString::number(size.width()) + QStringLiteral("×") +
                        QString::number(size.height());
        if (out.VideoQuality != TQualityLevel::None) {
            // Constant quality spends what each picture needs: no bit rate tells the size.
            const char *level = out.VideoQuality == TQualityLevel::High ? QT_TRANSLATE_NOOP("SettingsPreview", "high")
                                : out.VideoQuality == TQualityLevel::Medium
                                    ? QT_TRANSLATE_NOOP("SettingsPreview", "medium")
                                    : QT_TRANSLATE_NOOP("SettingsPreview", "small");
            video += QCoreApplication::translate("SettingsPreview", " quality %1")
                         .arg(QCoreApplication::translate("SettingsPreview", level));
            // The CRF number is added only when QualityValue has one for this encoder and level.
            if (const auto crf = QualityValue(out.VideoCodecName, out.VideoQuality))
                video += QCoreApplication::translate("SettingsPreview", " (CRF %1)").arg(*crf);
            ratesKnown = false;
            sizeUnknown = QCoreApplication::translate("SettingsPreview", "size depends on the picture");
        } else if (out.VideoBitsPerSec > 0) {
            video += QLatin1Char(' ') + KbitText(out.VideoBitsPerSec);
            bitsPerSecond += out.VideoBitsPerSec;
        } else {
            // With neither quality nor bit rate set, the size is left out with no reason given,
            // unless another stream supplies one.
            ratesKnown = false;
        }
        parts.append(video);
    }
    if (!out.NoAudio && probe.FirstAudioStreamIndex() >= 0 && IsCopyEncoder(out.AudioCodecName)) {
        // Checked before the source's sound is read; a refusal ends the description just as it
        // does for the picture.
        if (const QString refusal = CopySoundRefusal(out); !refusal.isEmpty())
            return QCoreApplication::translate("SettingsPreview", "Start will refuse this file: ") + refusal +
                   QLatin1Char('.');
        const TAudioStreamInfo source = probe.FirstAudioStreamInfo();
        parts.append(QCoreApplication::translate("SettingsPreview", "sound copied (no re-encoding)"));
        if (source.BitRate > 0)
            bitsPerSecond += source.BitRate;
        else
            ratesKnown = false,
            sizeUnknown = QCoreApplication::translate("SettingsPreview", "size depends on the source");
    } else if (!out.NoAudio && probe.FirstAudioStreamIndex() >= 0) {
        const TAudioStreamInfo source = probe.FirstAudioStreamInfo();
        // A rate or channel count of 0 or less in the options keeps the source's, and that is what
        // is shown.
        const int rate = out.SampleRateHz > 0 ? out.SampleRateHz : source.SampleRate;
        const int channels = out.ChannelCount > 0 ? out.ChannelCount : source.Channels;
        QString audio = Lookup(kAudioNames, out.AudioCodecName, QT_TRANSLATE_NOOP("SettingsPreview", "Sound")) +
                        QLatin1Char(' ') + KHzText(rate) + QLatin1Char(' ') + ChannelsText(channels);
        // An explicit bit rate wins; otherwise the rate of uncompressed sound is worked out, and
        // any other encoder gives 0.
        const int64_t rateBits =
            out.AudioBitsPerSec > 0 ? out.AudioBitsPerSec : PcmBitRate(out.AudioCodecName, rate, channels);
        if (out.AudioCodecName == QLatin1String("flac")) {
            audio += QCoreApplication::translate("SettingsPreview", " lossless");
            ratesKnown = false;
            // A reason already given by the picture is kept.
            if (sizeUnknown.isEmpty())
                sizeUnknown = QCoreApplication::translate("SettingsPreview", "size depends on the sound");
        } else if (rateBits > 0) {
            audio += QLatin1Char(' ') + KbitText(rateBits);
            bitsPerSecond += rateBits;
        } else {
            ratesKnown = false;
        }
        parts.append(audio);
    }
    // With NoVideo set, only sound could have been described, so an empty list means the file has
    // no sound.
    if (parts.isEmpty())
        return out.NoVideo
                   ? QCoreApplication::translate("SettingsPreview", "The file has no sound for this format.")
                   : QCoreApplication::translate("SettingsPreview", "The file has nothing this format can convert.");

    const int64_t length = ExpectedOutputLength(in, out, probe.Duration());
    // Bits per second × seconds / 8 gives bytes: 1,128,000 bit/s for 60 s is 8,460,000 bytes,
    // about 8.5 MB. A single unknown rate drops the estimate in favour of the reason.
    if (ratesKnown && length > 0)
        parts.append(SizeText(double(bitsPerSecond) * (double(length) / 1e6) / 8));
    else if (!sizeUnknown.isEmpty())
        parts.append(sizeUnknown);
    return parts.join(QStringLiteral(", "));
}

QString PreviewProblemText(const QString &error)
{
    // The job builder's messages, as Start shows them, say what went wrong inside; while
    // the user is still typing, the line says what the boxes need instead.
    // The messages in the language they were made in, the value taken out of them.
    const auto pattern = [](const char *message) {
        // Escaping the translated message turns "%1" into "\%1", which is then replaced by a
        // capture group. The whole pattern is anchored, so only the full message matches and its
        // value is captured.
        return QRegularExpression(QLatin1Char('^') +
                                  QRegularExpression::escape(QCoreApplication::translate("JobBuilder", message))
                                      .replace(QStringLiteral("\\%1"), QStringLiteral("(.*)")) +
                                  QLatin1Char('$'));
    };
    const QRegularExpression integer = pattern("'%1' is not a valid integer value");
    const QRegularExpression real = pattern("'%1' is not a valid floating point value");
    if (error == QCoreApplication::translate("JobBuilder", "Division by zero"))
        return QCoreApplication::translate("SettingsPreview",
                                           "A frame size needs a width and a height above 0, such as 640x480.");
    for (const QRegularExpression *number : {&integer, &real}) {
        const QRegularExpressionMatch match = number->match(error);
        if (!match.hasMatch())
            continue;
        // A value of only blanks is empty after trimming and reads as an empty box, while "'12a'
        // is not a valid integer value" reads as "\"12a\" is not a whole number."
        const QString value = match.captured(1).trimmed();
        if (value.isEmpty())
            return QCoreApplication::translate("SettingsPreview", "A box is empty; each one needs a value.");
        return number == &integer
                   ? QCoreApplication::translate("SettingsPreview", "\"%1\" is not a whole number.").arg(value)
                   : QCoreApplication::translate("SettingsPreview", "\"%1\" is not a number.").arg(value);
    }
    return QCoreApplication::translate("SettingsPreview", "These values cannot be converted: ") + error;
}

QString SettingsPreviewText(const TlvFilesRecord &item, const TAVProbe &probe, const TFormatChoices &choices,
                            const QString &formatCode, const QString &formatName)
{
    // The edits that shape the job, on a copy: building the job sets the zoom mode, and
    // the user's item must stay as it is until Start.
    TlvFilesRecord scratch = PlanningCopy(item);

    // UseDefaultSize is asked when the frame size cannot be read. Answering true lets the build go
    // on, and the flag then makes the preview say so instead of describing the job.
    bool sizeUnreadable = false;
    TJobSettings settings;
    settings.UseDefaultSize = [&sizeUnreadable] {
        sizeUnreadable = true;
        return true;
    };
    TInputOptions in;
    in.InFileName = item.SourceFile;
    TOutputOptions out;
    // The code as the run reads it: a number, else 1.
    int code = 1;
    ParseIniInteger(formatCode, code);
    try {
        // The values OK would write, the same list SettingsOkValues starts with, go in as pending
        // settings, so the job is built from what the dialog holds.
        settings.Pending = FormatChoiceValues(choices, formatCode, formatName);
        BuildTaskOptions(scratch, code, probe, in, out, settings);
        // The hook frames come from the user's item itself; only the planning copy is handed to
        // the builder.
        out.HookFrames = HookFrames(item.Edits());
    } catch (const EConversionError &e) {
        return PreviewProblemText(QString::fromStdString(e.what()));
    }
    if (sizeUnreadable)
        return QCoreApplication::translate("SettingsPreview",
                                           "The frame size cannot be read; Start will offer 320x240.");
    return DescribeJob(in, out, probe);
}

QString CopyTrimNoteText(int formatCode)
{
    // Reads the format's stored video encoder; a note appears only when that encoder copies the
    // picture.
    if (!IsCopyEncoder(JobSettingValue(formatCode, QStringLiteral("paraVideoEncoder"), QString(), {})))
        return QString();
    return QCoreApplication::translate("SettingsPreview", "This format copies the picture without re-encoding: the "
                                                          "converted part starts at the key frame at or before Trim "
                                                          "Start.");
}
