#pragma once

struct AVFormatContext;

// avformat_find_stream_info for a file just opened, with the read-ahead held to what the
// file's kind needs. Returns what FFmpeg returns (< 0 on failure).
//
// A WAV file's header describes its stream fully, but FFmpeg still scans its samples for
// a compressed stream stored as PCM (DTS on CD rips and the like), running every
// demuxer's probe over a doubling buffer up to the whole default read-ahead: for a short
// file that is most of the file, read and scanned on each open (about 9 ms for 5 s of CD
// sound). The first 32 KiB find such a stream (FFmpeg's probe needs about 12 KiB of a DTS
// stream) at a quarter of the cost.
int FindStreamInfo(AVFormatContext *ic);
