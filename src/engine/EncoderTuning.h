#pragma once

#include "engine/EngineTypes.h"

#include <QString>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// What the engine sets on the newer encoders beyond size, rate and format: constant
// quality on each encoder's own scale, and a speed preset that keeps them within a few
// times the time of H.264.

// The encoder's constant-quality value for a level (lower is better on every scale
// here), or nothing for an encoder without a constant-quality mode known to us.
std::optional<int> QualityValue(const QString &encoder, TQualityLevel level);

// The speed preset given to the encoder, empty for encoders left at their own.
QString SpeedPreset(const QString &encoder);

// Sets constant quality (when asked for) and the speed preset on an encoder about to be
// opened: fields of the context and entries of its options.
void ApplyEncoderTuning(const AVCodec *codec, TQualityLevel level, AVCodecContext *enc, AVDictionary **options);

// The pixel format for the encoders of today: 4:2:0, 8 or 10 bits, what hardware and
// browser players decode; the encoders themselves would also take 4:4:4 and 4:2:2.
AVPixelFormat PlayablePixelFormat(const AVCodec *codec, AVPixelFormat chosen);

// SVT-AV1 writes its own banner to the standard error for every file, past FFmpeg's log;
// only its errors are wanted. Called where the engine is made, before its tasks run (it
// sets SVT_LOG unless the user has).
void QuietEncoderLogs();

// HEVC in MP4 and MOV tagged "hvc1" (parameter sets in the sample description), the form
// Apple's players and the browsers accept; FFmpeg's own default, "hev1", they refuse.
void TagForPlayers(AVCodecParameters *par, const AVOutputFormat *container);
