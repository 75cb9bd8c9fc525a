/*
 * Runs FFmpeg's stream scan on an opened input, first capping a WAV file's read-ahead at 32 KiB
 * when it is unset or larger.
 */
#include "engine/StreamInfo.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstring>

namespace {
constexpr int64_t kWavSampleScanBytes = 32 * 1024;
}

int FindStreamInfo(AVFormatContext *ic)
{
    if (std::strcmp(ic->iformat->name, "wav") == 0 && (ic->probesize <= 0 || ic->probesize > kWavSampleScanBytes))
        ic->probesize = kWavSampleScanBytes;
    return avformat_find_stream_info(ic, nullptr);
}
