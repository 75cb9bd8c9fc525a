/*
 * Turns the checked rows of the file list into engine tasks and decides how a batch runs: thread
 * priority, each task's duration cap, how many tasks run at once and how long each output should
 * be. BuildBatch probes each source, picks a destination, builds the options through
 * BuildTaskOptions and queues the task, recording the task's row in taskRows. ConnectFrameHook
 * reads that table and the list from inside the engine's frame callback, so both must outlive the
 * run. ExpectedTaskLengths and FilesAtOnceForBatch read the queued tasks back, so they come after
 * BuildBatch.
 */
#include "jobs/ConversionRun.h"

#include <QCoreApplication>

#include "core/AppSettings.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "core/ProfileStore.h"
#include "core/SettingsKeys.h"
#include "engine/OptionText.h"
#include "engine/PartFile.h"
#include "engine/TFFmpegVCL.h"
#include "jobs/FormatChoices.h"
#include "jobs/JobBuilder.h"
#include "platform/Shell.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

std::optional<TThreadPriority> PriorityForSetting(int value)
{
    // The stored numbers are not in priority order: 0 is Idle and 1 Normal, then 2 and 3 go down
    // again.
    switch (value) {
    case 0:
        return TThreadPriority::Idle;
    case 1:
        return TThreadPriority::Normal;
    case 2:
        return TThreadPriority::Lower;
    case 3:
        return TThreadPriority::Lowest;
    default:
        return std::nullopt;
    }
}

std::optional<int64_t> DurationLimitFor(int64_t duration, int64_t trimLength)
{
    // Example: a 40-minute source with a 10-minute trim gives 10 minutes; with no trim, or with a
    // trim over 30 minutes, it gives kDurationCap.
    if (duration > kDurationCap)
        return trimLength > 0 && trimLength <= kDurationCap ? trimLength : kDurationCap;
    // A source no longer than the cap is limited only by a positive trim; nullopt leaves the
    // output length open.
    if (trimLength > 0)
        return trimLength;
    return std::nullopt;
}

void BuildTaskOptions(TlvFilesRecord &item, int formatCode, const TAVProbe &probe, TInputOptions &in,
                      TOutputOptions &out, const TJobSettings &settings)
{
    // Values still pending (the settings dialog's) win over the defaults of a format the
    // settings file has no section for.
    TJobSettings effective = settings;
    // The defaults go into a local copy, so the caller's settings are never changed by a batch.
    std::vector<IniValue> defaults = UnconfirmedFormatDefaults(formatCode);
    effective.Pending.insert(effective.Pending.begin(), defaults.begin(), defaults.end());
    in.InFormat = probe.FormatName();
    if (item.TrimStart >= 0)
        in.StartOffset = item.TrimStart;
    // Whatever zoom mode the item held is overwritten with this format's current setting ("lbox"
    // when unset) before BuildJob reads the item.
    item.ZoomMode = JobSettingValue(formatCode, QStringLiteral("parazoom"), QStringLiteral("lbox"), effective);
    // The crop is copied only when some margin is positive; otherwise out keeps its own crop
    // values.
    if (item.CropTop > 0 || item.CropBottom > 0 || item.CropLeft > 0 || item.CropRight > 0) {
        out.CropTopRows = item.CropTop;
        out.CropBottomRows = item.CropBottom;
        out.CropLeftCols = item.CropLeft;
        out.CropRightCols = item.CropRight;
    }
    out.DurationLimit = DurationLimitFor(probe.Duration(), item.TrimLength);
    BuildJob(item, formatCode, out, probe, in, effective);
}

bool BuildBatch(TFileList &list, TFFmpegVCL &engine, TTaskRows &taskRows, const std::function<void()> &stopPreview,
                std::vector<TRowProblem> *failed)
{
    const IniFile settings = GlobalObject->Settings();
    if (const auto priority = PriorityForSetting(ReadSetting(settings, Setting::Priority)))
        engine.SetThreadPriority(*priority);

    // With no row checked, this returns before anything is cleared, so the previous taskRows and
    // engine tasks stay as they were.
    if (list.checkedCount() == 0) {
        platform::MessageBox(
            QCoreApplication::translate("ConversionRun", "Please select a file by clicking the check box!"),
            QCoreApplication::translate("ConversionRun", "Warning"), platform::MsgButtons::Ok,
            platform::MsgIcon::Warning);
        return false;
    }

    taskRows.clear();
    taskRows.reserve(size_t(list.checkedCount()));
    if (stopPreview)
        stopPreview();
    engine.ClearTasks();

    const QString noLongerMedia =
        QCoreApplication::translate("ConversionRun", "it is no longer a media file that can be read");
    QSet<QString> taken;   // destinations of this batch
    QSet<QString> cleaned; // output folders rid of dead writers' temporary files
    // taskRows gains an entry only for a row whose task was added; a row that fails at any step
    // adds nothing.
    for (int row = 0; row < list.count(); ++row) {
        TFileRow &r = list.row(row);
        if (!r.Checked)
            continue;
        TlvFilesRecord &item = *r.Record;
        // fail records the row and its reason only when the caller passed a list; the row is
        // skipped either way.
        auto fail = [&](const QString &reason) {
            if (failed)
                failed->push_back({row, reason});
        };

        TInputOptions in;
        in.InFileName = r.Caption;
        // The task keeps this probe: the file is opened once here, not once more by the
        // engine (which counts in batches of many files).
        auto probe = std::make_unique<TAVProbe>();
        if (!probe->Open(r.Caption)) {
            // SourceProblem names a cause such as a missing file; when it finds none, the generic
            // noLongerMedia text is used.
            const QString problem = SourceProblem(r.Caption);
            fail(problem.isEmpty() ? noLongerMedia : problem);
            continue;
        }

        const int code = ReadFormatCode();
        // The extension comes from the format's profile, "mp4" when FileExt is absent, with a dot
        // put in front.
        const QString ext = QLatin1Char('.') + FormatProfile(code).readString(FormatSection(code), "FileExt", "mp4");
        const QString dest = BuildOutputName(probe->FileName(), ext, &taken);
        const QString folder = QFileInfo(dest).absolutePath();
        // Each output folder is cleaned once per batch, before the first task that writes into it
        // is queued.
        if (!cleaned.contains(folder)) {
            cleaned.insert(folder);
            RemoveStalePartFiles(folder);
        }

        TOutputOptions out;
        out.OutFileName = dest;
        try {
            BuildTaskOptions(item, code, *probe, in, out);
        } catch (const EConversionError &e) {
            fail(QString::fromUtf8(e.what()));
            continue;
        }
        // The probe is handed over with std::move, so from here on the task's probe is reached
        // through TaskProbe(task), as the Close below does.
        const int task = engine.AddTask(in.InFileName, in, std::move(probe));
        if (task < 0) {
            fail(noLongerMedia);
            continue;
        }
        taskRows.push_back(row);
        out.HookFrames = HookFrames(item.Edits());
        engine.SetOutputFile(task, dest, out);
        // Let go of the file until its task runs: a batch of thousands of files must not
        // hold thousands of files (and their decoders) open, past the usual limit of 1024.
        engine.TaskProbe(task)->Close();
    }
    // Returns true even when every row failed; the caller learns that from an empty taskRows and
    // from failed.
    return true;
}

std::vector<int64_t> ExpectedTaskLengths(TFFmpegVCL &engine)
{
    std::vector<int64_t> lengths;
    for (int t = 0; t < engine.TaskCount(); ++t) {
        const std::optional<TOutputOptions> out = engine.TaskOutputOptions(t);
        const std::optional<TInputOptions> in = engine.TaskInputOptions(t);
        // A task whose options cannot be read is measured with default-constructed options.
        lengths.push_back(ExpectedOutputLength(in.value_or(TInputOptions{}), out.value_or(TOutputOptions{}),
                                               engine.TaskSourceDuration(t)));
    }
    return lengths;
}

int64_t ExpectedOutputLength(const TInputOptions &in, const TOutputOptions &out, int64_t sourceDuration)
{
    // Example: a 90 s source with StartOffset 20 s and no limit gives 70 s; a start past the end
    // gives 0, not a negative length.
    if (out.DurationLimit)
        return *out.DurationLimit;
    const int64_t start = in.StartOffset ? *in.StartOffset : 0;
    return sourceDuration < 0 ? -1 : std::max<int64_t>(sourceDuration - start, 0);
}

int FilesAtOnceFor(int setting, int cores, const std::vector<int64_t> &taskPixels)
{
    // At least one core is assumed, so the automatic count is never 0.
    cores = std::max(1, cores);
    // A positive setting wins outright, even when it is above the core count.
    if (setting > 0)
        return setting;
    for (const int64_t pixels : taskPixels)
        if (pixels >= kWholeMachinePixels)
            return 1;
    return cores;
}

std::vector<int64_t> TaskOutputPixels(TFFmpegVCL &engine)
{
    std::vector<int64_t> pixels;
    for (int t = 0; t < engine.TaskCount(); ++t) {
        const std::optional<TOutputOptions> out = engine.TaskOutputOptions(t);
        int64_t count = engine.TaskSourcePixels(t);
        // Sound-only tasks, and tasks whose options cannot be read, count 0. A parsed frame size
        // replaces the source's pixel count only when that count is positive.
        if (!out || out->NoVideo)
            count = 0;
        else if (const auto size = ParseFrameSizeText(out->FrameSizeText); size && count > 0)
            count = int64_t(size->width) * size->height;
        pixels.push_back(count);
    }
    return pixels;
}

int FilesAtOnceSetting(int stored)
{
    // Example: 0, -1 and 65 all give 0 (automatic), while 8 stays 8.
    return stored >= 1 && stored <= kMaxFilesAtOnce ? stored : 0;
}

int FilesAtOnceForBatch(TFFmpegVCL &engine)
{
    const int setting = FilesAtOnceSetting(ReadSetting(GlobalObject->Settings(), Setting::FilesAtOnce));
    return FilesAtOnceFor(setting, QThread::idealThreadCount(), TaskOutputPixels(engine));
}

void ConnectFrameHook(TFFmpegVCL &engine, const TFileList &list, const TTaskRows &taskRows)
{
    // The lambda holds references to list and taskRows, not copies.
    engine.SetOnCustomHook([&list, &taskRows](TFFmpegVCL *, TCustomHookInfo &info) {
        // Task indexes outside taskRows are ignored, and their frames are passed on without edits.
        if (info.TaskIndex < 0 || size_t(info.TaskIndex) >= taskRows.size())
            return;
        const TlvFilesRecord &item = *list.row(taskRows[size_t(info.TaskIndex)]).Record;
        ProcessHookedFrame(item.Edits(), *info.Bitmap, info.PTS);
    });
}
