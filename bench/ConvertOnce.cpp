// vintra-bench-convert SOURCE DEST VIDEO-ENCODER AUDIO-ENCODER: one task of the engine,
// whole (vintra-convert caps its outputs at 30 minutes, as the program does); prints
// the time it took, or the reason it failed.

#include "engine/TaskControl.h"
#include "engine/Transcoder.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: vintra-bench-convert SOURCE DEST VIDEO-ENCODER AUDIO-ENCODER\n");
        return 2;
    }
    TInputOptions in;
    in.InFileName = QString::fromLocal8Bit(argv[1]);
    TOutputOptions out;
    out.OutFileName = QString::fromLocal8Bit(argv[2]);
    out.VideoCodecName = QString::fromLocal8Bit(argv[3]);
    out.AudioCodecName = QString::fromLocal8Bit(argv[4]);
    TaskControl control;
    QElapsedTimer timer;
    timer.start();
    const TranscodeResult r = Transcode(0, in, out, control, TranscodeHooks());
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%.1f\n", timer.elapsed() / 1000.0);
    return 0;
}
