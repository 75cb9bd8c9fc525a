/*
 * Test double for the platform shell: every call is appended to a public log, and the dialogs take
 * their answers from scripted queues. Once a queue is empty, a fixed default is used instead.
 * Tests fill the queues before they drive the code, then read the logs.
 */
#include "RecordingShell.h"

using namespace platform;

MsgAnswer RecordingShell::messageBox(const QString &text, const QString &caption, MsgButtons buttons, MsgIcon icon)
{
    messages.push_back({text, caption, buttons, icon});
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no scripted answer, a Yes/No or Yes/No/Cancel box answers Yes, and every other button
    // set answers Ok.
    return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgAnswer::Yes : MsgAnswer::Ok;
}

QStringList RecordingShell::openFiles(const FileOpenRequest &request)
{
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return {};
    QStringList files = fileAnswers.front();
    fileAnswers.pop_front();
    // A filter answer is used up only together with a file answer, even when the request has no
    // chosenFilter to write to, so the two queues stay paired.
    if (!filterAnswers.empty()) {
        if (request.chosenFilter)
            *request.chosenFilter = filterAnswers.front();
        filterAnswers.pop_front();
    }
    return files;
}

bool RecordingShell::openFolder(const QString &dir)
{
    openedFolders.push_back(dir);
    return true;
}

bool RecordingShell::openUrl(const QString &url)
{
    openedUrls.push_back(url);
    return true;
}

bool RecordingShell::shutDown()
{
    ++shutDowns;
    return true;
}

QString RecordingShell::chooseDirectory(const QString &, const QString &start)
{
    directoryRequests.push_back(start);
    if (directoryAnswers.empty())
        return QString();
    QString dir = directoryAnswers.front();
    directoryAnswers.pop_front();
    return dir;
}

bool RecordingShell::confirmShutDown(int seconds)
{
    shutDownCountdowns.push_back(seconds);
    return confirmShutDowns;
}
