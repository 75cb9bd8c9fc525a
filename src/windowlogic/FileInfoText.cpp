/*
 * Fills the media information dialog's texts for one file. ReadFileInfo clears the engine's tasks,
 * adds the file as a task and opens it with the engine's probe. It then turns the duration, the
 * container, the first video stream and the first audio stream into strings. The three small
 * helpers do the shortening and formatting.
 */
#include "windowlogic/FileInfoText.h"

#include "engine/TFFmpegVCL.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

QString ShortFileName(const QString &path)
{
    if (path.size() < 46)
        return path;
    // The extension of the file's own name: a dot in a folder's name is none.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // lastIndexOf gives -1 when there is no separator, so any dot then counts; "/my.dir/clip"
    // keeps no extension.
    const bool ownDot = dot > path.lastIndexOf(QLatin1Char('/')) && dot > path.lastIndexOf(QLatin1Char('\\'));
    const QString extension = ownDot ? path.mid(dot) : QString();
    // A 60-character path ending in ".mp4" becomes its first 40 characters, "..", ".mp4" and two
    // blanks.
    return path.left(40) + QStringLiteral("..") + extension + QStringLiteral("  ");
}

QString DurationText(int64_t us)
{
    if (us < 0)
        us = 0; // unknown
    // 83,040,000 µs reads "83.040 Second": whole seconds, then milliseconds padded to three
    // digits.
    return QCoreApplication::translate("FileInfoText", "%1.%2 Second")
        .arg(us / 1000000)
        .arg((us / 1000) % 1000, 3, 10, QLatin1Char('0'));
}

QString AudioFormatOf(const QString &description)
{
    const qsizetype at = description.indexOf(QStringLiteral("Audio:"));
    if (at < 0)
        return QString();
    const qsizetype comma = description.indexOf(QLatin1Char(','), at);
    // Skips "Audio:" and the blank after it, and searches for the comma from "Audio:" on: "Audio:
    // aac (LC), 44100 Hz" gives "aac (LC)". Without a comma, the rest of the text is taken.
    const qsizetype from = at + 7;
    return comma < 0 ? description.mid(from) : description.mid(from, comma - from);
}

TFileInfoView ReadFileInfo(const QString &sourceFile, TFFmpegVCL &engine)
{
    TFileInfoView view;
    engine.ClearTasks();
    TInputOptions in;
    in.InFileName = sourceFile;
    // A file the engine cannot take as a task, or the probe cannot open, leaves Opened false and
    // every text empty.
    if (engine.AddTask(sourceFile, in) < 0)
        return view;
    TAVProbe &probe = engine.AVProbe();
    if (!probe.Open(sourceFile))
        return view;
    view.Opened = true;
    // Audio files are described too (name, duration, format, sound); only their video
    // boxes stay empty.
    view.FileName = ShortFileName(sourceFile);
    view.Duration = DurationText(probe.Duration());
    view.Format = probe.InputFormatShortName();

    const int video = probe.FirstVideoStreamIndex();
    if (probe.IsVideoStream(video)) {
        const TVideoStreamInfo v = probe.VideoStreamInfo(video);
        view.Resolution = QStringLiteral("%1x%2").arg(v.Width).arg(v.Height);
        view.BitRate = v.BitRate > 0 ? QString::number(v.BitRate) : QString();
        // Only the numerator is shown. The frame count below is duration × numerator /
        // denominator, rounded: 83.04 s at 30000/1001 gives 2489.
        view.FrameRate = QString::number(v.FrameRateNum);
        // The number of pictures (the frame rate's denominator says little to anyone).
        if (v.FrameRateDen > 0 && probe.Duration() > 0)
            view.TotalFrame =
                QString::number(std::llround(probe.Duration() / 1e6 * v.FrameRateNum / double(v.FrameRateDen)));
    }
    const int audio = probe.FirstAudioStreamIndex();
    if (probe.IsAudioStream(audio)) {
        const TAudioStreamInfo a = probe.AudioStreamInfo(audio);
        view.AudioBitRate = a.BitRate > 0 ? QString::number(a.BitRate) : QString();
        view.SampleRate = QString::number(a.SampleRate);
        view.Channel = QString::number(a.Channels);
        view.AudioFormat = AudioFormatOf(probe.StreamDescriptions());
    }
    probe.Close();
    engine.ClearTasks();
    return view;
}
