#pragma once

#include "gui/main/WinMain.h"

#include <QEventLoop>
#include <QTimer>
#include <functional>

// The window's Add and Start end on its event loop, and say so with a signal: these run
// one and wait for that signal with the loop running (true when it came in time).
template <typename Signal> bool RunUntil(TfrmMain &window, Signal signal, const std::function<void()> &act, int ms)
{
    bool came = false;
    QEventLoop loop;
    const auto connection = QObject::connect(&window, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    act();
    if (!came) {
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(connection);
    return came;
}

inline bool AddAndWait(TfrmMain &window, const QStringList &paths, int ms = 600000)
{
    return RunUntil(
        window, &TfrmMain::filesAdded, [&] { window.AddPaths(paths); }, ms);
}

inline bool StartAndWait(TfrmMain &window, int ms = 3600000)
{
    return RunUntil(
        window, &TfrmMain::batchEnded, [&] { window.StartBatch(); }, ms);
}
