#pragma once

#include "engine/EngineTypes.h"

#include <QString>
#include <cstdint>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// Streams passed from the source to the output untouched (remuxing): the packets keep
// their bytes and only get new time stamps. A conversion task copies a stream when its
// encoder is "copy", and copies the text subtitles it keeps.
//
// A copied picture can only start at a key frame: with a start offset the stream starts
// at the key frame at or before it (the engine seeks there), and the output begins with
// the pictures before the offset.
struct TCopiedStream
{
    AVStream *in = nullptr;
    AVStream *out = nullptr;
    bool fromKeyFrame = false;   // pictures: drop packets until the first key frame
    int64_t startTs = 0;         // source ticks of output time 0
    bool trimmed = false;        // a start offset: nothing wholly before startTs is copied
    int64_t limitTs = INT64_MAX; // source ticks where the output ends
    bool started = false;        // a packet was copied
    bool done = false;
};

// A subtitle stream of text (SubRip, ASS, WebVTT, MP4 text), not of pictures.
bool IsTextSubtitle(const AVStream *st);

// Why the task's picture cannot be copied, or empty: crop, picture adjustments,
// watermarks, filters and a new picture size all need the pictures decoded.
QString CopyPictureRefusal(const TOutputOptions &options, int sourceWidth, int sourceHeight);

// Why the task's sound cannot be copied (a volume change), or empty.
QString CopySoundRefusal(const TOutputOptions &options);

// Why the container cannot hold the stream as it is ("copy: MP4 cannot hold Vorbis sound;
// choose AAC or another format"), or empty.
QString CopyContainerRefusal(const AVOutputFormat *container, const AVCodecParameters *par);

// Adds the output stream for a copied stream. Throws std::bad_alloc.
void OpenCopiedStream(TCopiedStream &copy, AVFormatContext *oc);

// Moves one packet of the copied stream to the output's time line; false when the packet
// is not to be written (before the start, past the limit, before the first key frame).
bool TakeCopiedPacket(TCopiedStream &copy, AVPacket *pkt);

// The time (µs, as the file counts) of the key frame of the picture stream at or before
// the given time, found by seeking there and reading; nothing when none is found. The
// read position is left anywhere: seek before reading on.
std::optional<int64_t> KeyFrameAtOrBefore(AVFormatContext *ic, const AVStream *video, int64_t us);

// What the row says after a copy that started earlyUs before the trim start; empty when
// it started where asked.
QString KeyFrameStartNote(int64_t earlyUs);
