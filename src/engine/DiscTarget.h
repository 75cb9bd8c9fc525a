#pragma once

#include "engine/EngineTypes.h"

#include <optional>

extern "C" {
#include <libavcodec/codec.h>
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

// Video CD, Super Video CD and DVD, as FFmpeg's own tool sets them up:
//
//   VCD   container "vcd", mpeg1video + mp2, PAL 352x288 / NTSC 352x240; video 1150000 bit/s
//         (max 1150000, min 1150000, buffer 327680 bits); audio 224000 bit/s, 44100 Hz, 2 ch
//   SVCD  container "svcd", mpeg2video + mp2, 480x576 / 480x480; video 2040000 bit/s (max
//         2516000, min 0, buffer 1835008 bits), scan offset; audio 224000 bit/s, 44100 Hz
//   DVD   container "dvd", mpeg2video + ac3, 720x576 / 720x480; video 6000000 bit/s (max
//         9000000, min 0, buffer 1835008 bits); audio 448000 bit/s, 48000 Hz
//
// PAL runs at 25 frames/s with a GOP of 15, NTSC at 30000/1001 with a GOP of 18. Packets
// are 2324 bytes (VCD, SVCD) or 2048 (DVD); the multiplex rate is 1411200 bit/s for VCD
// (3528 units of 50 bytes/s) and 10080000 for DVD; VCD preloads 0.44 s.
//
// The disc's settings come first; every field the task set itself wins over them, except
// the picture's bit rates: a VCD always gets its constant 1150 kbit/s, and SVCD and DVD
// cap the task's rate (and maximum) at the standard's maximum, so that no disc fails
// because its task asked for a rate the standard does not allow.

enum class TDiscNorm { Pal, Ntsc };

// Norm 0 (automatic) follows the source's frame rate: 25 or 50 is PAL, 29.97, 30, 23.976
// and 59.94 are NTSC, anything else (or no video) PAL.
TDiscNorm DiscNorm(int targetNorm, AVRational sourceRate);

// The options with the disc standard's settings filled in where the task left the
// engine's defaults. Without a target (kind 0) the options come back unchanged.
TOutputOptions ApplyDiscTarget(const TOutputOptions &options, AVRational sourceRate);

// DV takes one pixel format per picture size and rate (NTSC 4:1:1, PAL 4:2:0) and two
// channels of 48 kHz sound with every picture.
//
// The first of the encoder's pixel formats that DV takes at this size and rate, when the
// chosen one is not taken; nothing when it is, or when none is.
std::optional<AVPixelFormat> DvPixelFormatFor(const AVCodec *encoder, int width, int height, AVPixelFormat chosen,
                                              AVRational rate);
// Samples of 48 kHz sound that DV carries with picture n: 1920 at 25 frames a second;
// at 29.97 the five-picture pattern 1600, 1602, 1602, 1602, 1602 (8008 in 5 pictures).
int DvSoundSamples(AVRational pictureRate, int64_t n);
