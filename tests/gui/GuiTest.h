#pragma once

#include "RecordingShell.h"
#include "TestEnv.h"
#include "gui/main/WinMain.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

// Runs act on the next modal window once the event loop of its exec() runs, so that a
// test can drive a dialog a handler shows modally. Gives up after ten seconds, closing
// whatever modal window is up.
void WhenModal(std::function<void(QWidget *)> act);

// Picks an entry of a combo box as the user does: opens its list and clicks the row.
void PickEntry(QComboBox *box, int index);

// A private data folder with the shipped INI files, output and snapshot folders of the
// test, every box answered through the recording shell, and the real main window.
class MainWindowEnv : public GlobalEnv
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the main window (its first show reads the settings).
    TfrmMain &Open();
    TfrmMain &window() { return *m_window; }

    template <typename W> W *child(const char *name) const
    {
        W *found = m_window->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QAction *action(QMenu *menu, const QString &text);
    void click(const char *buttonName);

    // Add through the toolbar with the dialog answering these paths; returns once the
    // files are in the list (and the box about unreadable ones, if any, is answered).
    void addThroughDialog(const QStringList &paths);
    // Adds as a drop does, and returns once the files are in the list.
    void addPaths(const QStringList &paths);
    // Runs act, which begins an Add, and returns once that Add has ended.
    void untilAdded(const std::function<void()> &act);
    // Start with the progress window shown; onShow runs when it appears, before the
    // engine starts. Returns when the batch has ended and the window closed.
    void startBatch(const std::function<void()> &onShow = {});
    // Presses Start and returns once the batch has ended (a cancelled batch ends after
    // its progress window has closed).
    void clickStart();
    QString progressText(int row) const;
    // Acts on the next modal window once it is up (the caller then runs what shows it).
    static void onModal(const std::function<void(QWidget *)> &act);

    QString outDir() const { return tempPath("out"); }
    // The names in the output folder, hidden ones (part files) included.
    QStringList outputFiles() const;
    // A writable copy of a media fixture at a path under the test's folder.
    QString copyOf(const QString &fixture, const QString &name);

    RecordingShell shell;

private:
    std::unique_ptr<TfrmMain> m_window;
};
