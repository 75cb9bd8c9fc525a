#pragma once

#include <QStringList>
#include <memory>

class TfrmCover;
class TfrmMain;
class TDialogShell;

// What program start makes, in its order: the shell of the windows, the data files in
// the data folder, the main window, the splash over it; the files named on the command
// line are added once the event loop runs. Destroying it undoes the shell.
class TProgram
{
public:
    explicit TProgram(const QStringList &files);
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    TfrmMain &MainWindow() { return *m_main; }

private:
    std::unique_ptr<TDialogShell> m_shell;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmCover> m_cover;
};

// True when a window can be shown (an X or Wayland display, or a chosen Qt platform).
bool HasDisplay();
