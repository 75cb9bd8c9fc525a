#include "Launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace launcher {

namespace {

// The helper's end of the conversation is g_helper; -1 when there is no helper. Requests
// from several test threads are taken one at a time (g_mutex).
int g_helper = -1;
std::mutex g_mutex;

// ---- what both sides run: starting a program and waiting for it ----

// A program to start: argv[0] is the program, env the whole environment ("NAME=value").
struct Spawn
{
    std::vector<std::string> argv, env;
    std::string in = "/dev/null"; // the file it reads as its input
    std::string out, err;         // files for its output
};

// Starts it; the pid, or -errno when it cannot be started.
pid_t SpawnHere(const Spawn &s)
{
    // The exec's failure comes back through a pipe that closes on success.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return -errno;
    std::vector<char *> argv, env;
    for (const std::string &a : s.argv)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &e : s.env)
        env.push_back(const_cast<char *>(e.c_str()));
    env.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return -error;
    }
    if (pid == 0) {
        const int in = open(s.in.c_str(), O_RDONLY);
        const int out = open(s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            _exit(127);
        }
        signal(SIGINT, SIG_DFL);
        execvpe(argv[0], argv.data(), env.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    ssize_t got;
    do
        got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == sizeof error) {
        waitpid(pid, nullptr, 0);
        return -error;
    }
    return pid;
}

// Waits up to timeoutMs for the program's end: true and its exit code (128 + signal when
// a signal ended it), or false while it still runs.
bool WaitHere(pid_t pid, int timeoutMs, int *code)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        if (r < 0 && errno != EINTR) {
            *code = -1;
            return true; // not ours, or gone already
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
        usleep(2000);
    }
}

// ---- the conversation: plain length-prefixed fields over a socket pair ----

// Moves all size bytes with read or write, which may move fewer at a time.
template <typename Byte, typename Io> bool Whole(Io io, int fd, Byte *p, size_t size)
{
    while (size > 0) {
        const ssize_t n = io(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const void *data, size_t size)
{
    return Whole(::write, fd, static_cast<const char *>(data), size);
}

bool ReadAll(int fd, void *data, size_t size)
{
    return Whole(::read, fd, static_cast<char *>(data), size);
}

bool WriteInt(int fd, int64_t v)
{
    return WriteAll(fd, &v, sizeof v);
}

bool ReadInt(int fd, int64_t &v)
{
    return ReadAll(fd, &v, sizeof v);
}

bool WriteText(int fd, const std::string &s)
{
    return WriteInt(fd, int64_t(s.size())) && WriteAll(fd, s.data(), s.size());
}

bool ReadText(int fd, std::string &s)
{
    int64_t size = 0;
    if (!ReadInt(fd, size) || size < 0 || size > (64 << 20))
        return false;
    s.resize(size_t(size));
    return ReadAll(fd, s.data(), s.size());
}

bool WriteList(int fd, const std::vector<std::string> &list)
{
    if (!WriteInt(fd, int64_t(list.size())))
        return false;
    for (const std::string &s : list)
        if (!WriteText(fd, s))
            return false;
    return true;
}

bool ReadList(int fd, std::vector<std::string> &list)
{
    int64_t n = 0;
    if (!ReadInt(fd, n) || n < 0 || n > 100000)
        return false;
    list.resize(size_t(n));
    for (std::string &s : list)
        if (!ReadText(fd, s))
            return false;
    return true;
}

enum Request : int64_t { kSpawn = 1, kWait = 2 };

// The helper: answers requests until the test program goes away. Single-threaded.
[[noreturn]] void Serve(int fd)
{
    for (;;) {
        int64_t request = 0;
        if (!ReadInt(fd, request))
            _exit(0);
        if (request == kSpawn) {
            Spawn s;
            if (!ReadList(fd, s.argv) || !ReadList(fd, s.env) || !ReadText(fd, s.in) || !ReadText(fd, s.out) ||
                !ReadText(fd, s.err))
                _exit(1);
            if (!WriteInt(fd, s.argv.empty() ? -EINVAL : SpawnHere(s)))
                _exit(1);
        } else if (request == kWait) {
            int64_t pid = 0, timeout = 0;
            if (!ReadInt(fd, pid) || !ReadInt(fd, timeout))
                _exit(1);
            int code = -1;
            const bool ended = WaitHere(pid_t(pid), int(timeout), &code);
            if (!WriteInt(fd, ended ? 1 : 0) || !WriteInt(fd, code))
                _exit(1);
        } else {
            _exit(1);
        }
    }
}

pid_t SpawnThere(const Spawn &s)
{
    std::lock_guard lock(g_mutex);
    int64_t pid = -EPIPE;
    if (!(WriteInt(g_helper, kSpawn) && WriteList(g_helper, s.argv) && WriteList(g_helper, s.env) &&
          WriteText(g_helper, s.in) && WriteText(g_helper, s.out) && WriteText(g_helper, s.err) &&
          ReadInt(g_helper, pid)))
        return -EPIPE;
    return pid_t(pid);
}

bool WaitThere(pid_t pid, int timeoutMs, int *code)
{
    std::lock_guard lock(g_mutex);
    int64_t ended = 1, c = -1;
    if (!(WriteInt(g_helper, kWait) && WriteInt(g_helper, pid) && WriteInt(g_helper, timeoutMs) &&
          ReadInt(g_helper, ended) && ReadInt(g_helper, c)))
        return true; // the helper is gone: nothing more to wait for
    *code = int(c);
    return ended != 0;
}

} // namespace

void Start()
{
    if (g_helper >= 0)
        return;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL); // a crashed test program takes its helper along
        if (getppid() != parent)
            _exit(0);
        signal(SIGINT, SIG_IGN); // Ctrl+C is for the test program to handle
        Serve(fds[1]);
    }
    close(fds[1]);
    g_helper = fds[0];
}

Process::~Process()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        wait(10000);
    }
}

bool Process::start(const QString &program, const QStringList &args, const std::map<QString, QString> &env,
                    const QByteArray &input)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vintra-run-XXXXXX"));
    if (!dir.isValid())
        return false;
    dir.setAutoRemove(false);
    m_dir = dir.path();

    Spawn s;
    s.argv.push_back(QFile::encodeName(program).toStdString());
    for (const QString &a : args)
        s.argv.push_back(a.toLocal8Bit().toStdString());
    // The environment as it is now (tests change HOME and the like), with the additions.
    std::map<std::string, std::string> vars;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto &[name, value] : env)
        vars[name.toStdString()] = value.toLocal8Bit().toStdString();
    for (const auto &[name, value] : vars)
        s.env.push_back(name + "=" + value);
    if (!input.isEmpty()) {
        QFile in(m_dir + "/in");
        if (!in.open(QIODevice::WriteOnly) || in.write(input) != input.size())
            return false;
        s.in = QFile::encodeName(in.fileName()).toStdString();
    }
    s.out = QFile::encodeName(m_dir + "/out").toStdString();
    s.err = QFile::encodeName(m_dir + "/err").toStdString();

    m_pid = g_helper >= 0 ? SpawnThere(s) : SpawnHere(s);
    if (m_pid <= 0) {
        m_pid = -1;
        QDir(m_dir).removeRecursively();
        return false;
    }
    return true;
}

Result Process::wait(int timeoutMs)
{
    Result r;
    if (m_pid <= 0)
        return r;
    int code = -1;
    if (!(g_helper >= 0 ? WaitThere(m_pid, timeoutMs, &code) : WaitHere(m_pid, timeoutMs, &code)))
        return r;
    m_pid = -1;
    r.finished = true;
    r.exitCode = code;
    QFile out(m_dir + "/out"), err(m_dir + "/err");
    if (out.open(QIODevice::ReadOnly))
        r.out = out.readAll();
    if (err.open(QIODevice::ReadOnly))
        r.err = err.readAll();
    QDir(m_dir).removeRecursively();
    return r;
}

Result Run(const QString &program, const QStringList &args, const std::map<QString, QString> &env, int timeoutMs,
           const QByteArray &input)
{
    Process p;
    if (!p.start(program, args, env, input))
        return Result{};
    Result r = p.wait(timeoutMs);
    return r;
}

} // namespace launcher
