/*
 * Routes the engine's messages and FFmpeg's error messages through one replaceable handler, and
 * turns FFmpeg error codes into words. A process-wide handler, guarded by a mutex, receives each
 * message sent to EngineLog; when no handler is set, qWarning gets it. After InstallFFmpegLog,
 * FFmpeg's callback formats each message at error level or more severe, strips the context
 * address, and remembers it per thread before passing it on. FFmpegWords then appends that last
 * message to a code's text on the same thread, so callers clear it before the FFmpeg calls they
 * report on.
 */
#include "engine/EngineLog.h"

#include "engine/FFmpegPtr.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>
#include <cerrno>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace {

std::mutex g_mutex;
std::function<void(const QString &)> g_handler;
// Thread-local, so that each thread quotes only what FFmpeg logged during its own calls.
thread_local QString t_lastError;

void FFmpegLogCallback(void *avcl, int level, const char *fmt, va_list args)
{
    // In FFmpeg's scale larger levels are less severe, so warnings, info and debug output stop
    // here.
    if (level > AV_LOG_ERROR)
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(avcl, level, fmt, args, line, sizeof line, &prefix);
    QString text = QString::fromUtf8(line).trimmed();
    // "[mp4 @ 0x55d1c0e1a2c0] message": the address means nothing to a reader.
    static const QRegularExpression address(QStringLiteral(" @ 0x[0-9a-fA-F]+\\]"));
    text.replace(address, QStringLiteral("]"));
    if (text.isEmpty())
        return;
    t_lastError = text;
    EngineLog(text);
}

} // namespace

void EngineLog(const QString &message)
{
    // The handler is copied under the lock and called outside it, so a handler that logs or
    // replaces the handler does not deadlock, and a concurrent SetEngineLogHandler cannot destroy
    // it mid-call.
    std::function<void(const QString &)> handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (handler)
        handler(message);
    else
        qWarning().noquote() << message;
}

std::function<void(const QString &)> SetEngineLogHandler(std::function<void(const QString &)> handler)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_handler, handler);
    return handler;
}

void InstallFFmpegLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(FFmpegLogCallback);
    });
}

QString LastFFmpegError()
{
    return t_lastError;
}

void ClearLastFFmpegError()
{
    t_lastError.clear();
}

QString FFmpegWords(int code)
{
    QString words = AVErrorText(code);
    const QString detail = LastFFmpegError();
    if (!detail.isEmpty())
        words += QStringLiteral("; ") + detail;
    return QStringLiteral(" (FFmpeg: ") + words + QLatin1Char(')');
}

QString PlainSystemReason(int code)
{
    switch (code) {
    case AVERROR(ENOSPC):
    case AVERROR(EDQUOT):
        return QCoreApplication::translate("EngineLog", "the disk is full: free some space and convert it again");
    case AVERROR(EACCES):
    case AVERROR(EPERM):
    case AVERROR(EROFS):
        return QCoreApplication::translate("EngineLog", "the folder cannot be written: choose another output folder");
    case AVERROR(ENOENT):
    case AVERROR(ENOTDIR):
        return QCoreApplication::translate("EngineLog", "the folder does not exist: choose another output folder");
    default:
        return QString();
    }
}
