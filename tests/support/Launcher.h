#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <sys/types.h>

// Starts programs (ffmpeg, ffprobe, vintra-convert) for the tests from a helper process
// that is forked once, before the test program starts any thread, and never starts one
// itself. A multi-threaded process that forks cannot be followed by ThreadSanitizer; the
// helper forks in our place, so every test can start programs at any time and still run
// under it. Without the helper (a program that did not start it) programs are started
// directly.
namespace launcher {

// Forks the helper. Call first thing in main(), before anything can start a thread.
void Start();

struct Result
{
    bool finished = false; // false: it could not be started, or it did not end in time
    int exitCode = -1;     // the exit status, or 128 + the signal that ended it
    QByteArray out, err;
};

// A program started for a test: its output goes to files that are read when it ends.
class Process
{
public:
    Process() = default;
    ~Process(); // kills it if it still runs
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // Starts the program with these variables added to (or replacing those of) the
    // environment, reading the input (nothing when empty). False when it cannot be started.
    bool start(const QString &program, const QStringList &args, const std::map<QString, QString> &env = {},
               const QByteArray &input = QByteArray());
    pid_t pid() const { return m_pid; }
    // Waits for the end; finished is false when it was not over in time.
    Result wait(int timeoutMs);

private:
    pid_t m_pid = -1;
    QString m_dir; // where its output goes
};

// Starts a program and waits for it.
Result Run(const QString &program, const QStringList &args, const std::map<QString, QString> &env = {},
           int timeoutMs = 600000, const QByteArray &input = QByteArray());

} // namespace launcher
