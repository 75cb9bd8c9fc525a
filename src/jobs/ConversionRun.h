#pragma once

#include "engine/EngineTypes.h"
#include "jobs/BatchOutcome.h"
#include "jobs/FileList.h"
#include "jobs/JobBuilder.h"
#include "platform/ThreadPriority.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TAVProbe;
class TFFmpegVCL;

// Task index → file list row, rebuilt at each batch start.
using TTaskRows = std::vector<int32_t>;

// The longest output of any task: 30 minutes.
inline constexpr int64_t kDurationCap = int64_t(30) * 60000 * 1000;

// The thread priority for the settings key "priority": 0 idle, 1 normal, 2 lower,
// 3 lowest; anything else leaves the engine's own (nothing).
std::optional<TThreadPriority> PriorityForSetting(int value);

// The output length for a source of duration D with trim length L (both µs, 0 or less
// for none): capped at 30 minutes when the source is longer than that.
std::optional<int64_t> DurationLimitFor(int64_t duration, int64_t trimLength);

// The options of one row's task as Start builds them, all but the destination: the
// source and its trim, the crop, the zoom mode re-read into the item from "parazoom",
// the 30-minute cap, then the job builder. The probe is open on the item's source.
// Throws EConversionError.
void BuildTaskOptions(TlvFilesRecord &item, int formatCode, const TAVProbe &probe, TInputOptions &in,
                      TOutputOptions &out, const TJobSettings &settings = {});

// What "Start" does before the progress window opens: sets the engine's priority, warns
// and returns false when no row is checked, and otherwise turns every checked row into
// an engine task (probe, trim, destination, zoom mode, crop, duration cap, job, hook
// decision, output), filling taskRows. Destinations are unique within the batch as
// well as against existing files. stopPreview is called before the engine's tasks are
// cleared. A row that cannot become a task (its source is gone, unreadable or no
// longer media, or the job builder refuses it) is left out with its reason in failed,
// and the others go on; taskRows may then be empty. The temporary files that dead
// writers left in the output folders are removed first.
bool BuildBatch(TFileList &list, TFFmpegVCL &engine, TTaskRows &taskRows, const std::function<void()> &stopPreview = {},
                std::vector<TRowProblem> *failed = nullptr);

// The expected output length of each queued task in µs, as the engine will count it
// (the duration limit, else the source's duration less the start offset); -1 when the
// source's length is unknown. Read before the run starts.
std::vector<int64_t> ExpectedTaskLengths(TFFmpegVCL &engine);
// The same for one task from its options and its source's duration (µs, -1 unknown).
int64_t ExpectedOutputLength(const TInputOptions &in, const TOutputOptions &out, int64_t sourceDuration);

// Output pictures of at least this many pixels (720p) keep both cores of a small machine
// busy within one task (the encoder's own threads and the engine's encode stage).
inline constexpr int64_t kWholeMachinePixels = int64_t(1280) * 720;

// "Files converted at once" as stored: 0 (automatic) for a missing, unreadable or
// out-of-range value. The dialog offers 1 to the number of cores; a larger number (a
// settings file from a bigger machine, or edited by hand) is kept as it is, up to
// kMaxFilesAtOnce.
inline constexpr int kMaxFilesAtOnce = 64;
int FilesAtOnceSetting(int stored);

// How many tasks of a batch run at once. setting: the preference "Files converted at
// once" (0 automatic, else that many); taskPixels: each task's output
// picture in pixels (0: sound only). Automatic runs one task per core, but one at a
// time when any task's picture has kWholeMachinePixels or more: such a task uses the
// whole machine alone, and two of them only compete for it.
int FilesAtOnceFor(int setting, int cores, const std::vector<int64_t> &taskPixels);
// Each queued task's output picture in pixels: its frame size, else its source's; 0 when
// it converts no picture.
std::vector<int64_t> TaskOutputPixels(TFFmpegVCL &engine);
// FilesAtOnceFor the queued tasks, with the preference of the settings file and this
// machine's cores.
int FilesAtOnceForBatch(TFFmpegVCL &engine);

// Connects the engine's frame hook to the items: for task t, the item of row
// taskRows[t] gets its picture adjustments and watermarks drawn into every frame. The
// list and the table must not change while tasks run.
void ConnectFrameHook(TFFmpegVCL &engine, const TFileList &list, const TTaskRows &taskRows);
