// libFuzzer target: opening any bytes as a media file and converting its first seconds,
// the way a task of the engine does (the whole pipeline: demuxer, decoders, the sound
// timeline, filters, encoders, muxer). The task may fail; it must not crash, leak or
// leave anything behind.

#include "engine/EngineLog.h"
#include "engine/TaskControl.h"
#include "engine/Transcoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// Outputs that take different paths through the engine: a small picture with sound,
// sound alone, and DV with its per-picture sound.
TOutputOptions OutputFor(uint8_t choice, const QString &dir)
{
    TOutputOptions o;
    o.FrameSizeText = QStringLiteral("96x64");
    o.VideoBitsPerSec = 200000;
    switch (choice % 3) {
    case 0:
        o.OutFileName = dir + QStringLiteral("/out.avi");
        o.VideoCodecName = QStringLiteral("mpeg4");
        o.AudioCodecName = QStringLiteral("libmp3lame");
        break;
    case 1:
        o.OutFileName = dir + QStringLiteral("/out.wav");
        o.NoVideo = true;
        o.SampleRateHz = 8000;
        break;
    default:
        o.OutFileName = dir + QStringLiteral("/out.dv");
        o.FrameSizeText = QStringLiteral("720x576");
        break;
    }
    o.DurationLimit = 2'000'000; // the first seconds are enough to reach every stage
    return o;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    SetEngineLogHandler([](const QString &) {}); // FFmpeg's complaints about the input are expected
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("input"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    TInputOptions in;
    in.InFileName = source;
    const TOutputOptions out = OutputFor(data[0], dir.path());
    TaskControl control;
    const TranscodeResult result = Transcode(0, in, out, control, TranscodeHooks());
    // A failed task leaves nothing; a good one leaves exactly its output.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (left.size() != (result.ok ? 2 : 1))
        std::abort();
    if (result.ok)
        QFile::remove(out.OutFileName);
    return 0;
}
