#include "Media.h"
#include "TestEnv.h"
#include "engine/TaskControl.h"
#include "engine/Transcoder.h"

#include <QDir>
#include <csignal>
#include <functional>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

using media::Fixture;

// Lets files of this process grow to a limit only (a disc that fills up), for its lifetime.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

struct StageFailure
{
    const char *name;
    // Sets the task up to fail or be cancelled; runs before Transcode.
    std::function<void(TranscodeHooks &, TaskControl &)> arrange;
    bool fullDisc;
    bool aborted;            // else failed
    const char *messagePart; // a failed task's message says this
};

// A failure or a cancel on either side of the task (the reading, decoding and filtering
// thread, the picture encoder's thread) ends the task: it returns, says why, and leaves
// no file behind. A deadlock shows as the test's time-out.
class EnginePipeline : public TestEnv
{};

TEST_F(EnginePipeline, FailuresAndCancelsInEachStageEndTheTaskCleanly)
{
    const QString source = Fixture("long.mkv");
    const std::vector<StageFailure> cases = {
        {"the frame hook throws",
         [](TranscodeHooks &hooks, TaskControl &) {
             hooks.videoFrame = [](AVFrame *, int64_t number, int64_t) {
                 if (number == 40)
                     throw std::runtime_error("the watermark is gone");
             };
         },
         false, false, "the watermark is gone"},
        {"cancelled while pictures are being encoded",
         [](TranscodeHooks &hooks, TaskControl &control) {
             hooks.videoFrame = [&control](AVFrame *, int64_t number, int64_t) {
                 if (number == 40)
                     control.abort();
             };
         },
         false, true, ""},
        {"cancelled while paused",
         [](TranscodeHooks &hooks, TaskControl &control) {
             hooks.videoFrame = [&control](AVFrame *, int64_t number, int64_t) {
                 if (number == 40) {
                     control.pause();
                     control.abort();
                 }
             };
         },
         false, true, ""},
        {"the disc fills up", [](TranscodeHooks &, TaskControl &) {}, true, false, "Cannot write"},
    };
    for (const StageFailure &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = tempPath(QString::fromLatin1(c.name).replace(' ', '-'));
        QDir().mkpath(folder);
        TOutputOptions out;
        out.VideoCodecName = "mpeg4";
        out.VideoBitsPerSec = 4000000;
        out.AudioCodecName = "aac";
        TInputOptions in;
        in.InFileName = source;
        out.OutFileName = folder + "/out.mp4";
        TranscodeHooks hooks;
        TaskControl control;
        c.arrange(hooks, control);
        TranscodeResult result;
        {
            std::optional<FileSizeLimit> limit;
            if (c.fullDisc)
                limit.emplace(256 * 1024);
            result = Transcode(0, in, out, control, hooks);
        }
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.aborted, c.aborted);
        if (!c.aborted) {
            EXPECT_TRUE(result.error.contains(c.messagePart)) << result.error.toStdString();
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

} // namespace
