/*
 * Shared helpers for the GUI tests: waiting for modal windows by polling, picking combo box
 * entries, and the MainWindowEnv fixture that prepares a data folder, opens the main window and
 * drives it. Adding files and running a batch finish asynchronously, so they run under a
 * QSignalSpy on the window's filesAdded or batchEnded signal, and callers return only once the
 * work has ended. The progress window is caught through an application-wide event filter that is
 * installed just for the Start click.
 */
#include "GuiTest.h"
#include "Media.h"

#include "core/DataFiles.h"
#include "core/GlobalUnit.h"
#include "gui/main/WinProgress.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>

void WhenModal(std::function<void(QWidget *)> act)
{
    // Polls every 10 ms from a timer owned by qApp; the elapsed timer lives on the heap so the
    // lambda can share it, and both are released on either way out.
    auto *poll = new QTimer(qApp);
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, act = std::move(act)] {
        QWidget *modal = QApplication::activeModalWidget();
        // A visible modal widget means its exec() loop is running, so act can drive it; polling
        // stops first, so act runs only once even if act enters another event loop.
        if (modal && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            delete waited;
            act(modal);
        } else if (waited->elapsed() > 10000) {
            poll->stop();
            poll->deleteLater();
            delete waited;
            ADD_FAILURE() << "no modal window showed up";
        }
    });
    poll->start(10);
}

void PickEntry(QComboBox *box, int index)
{
    ASSERT_NE(box, nullptr);
    box->showPopup();
    QAbstractItemView *list = box->view();
    ASSERT_TRUE(list->isVisible()) << box->objectName().toStdString();
    // An index past the end gives an invalid rect, which fails the assertion instead of clicking
    // on nothing.
    const QRect row = list->visualRect(box->model()->index(index, 0));
    ASSERT_TRUE(row.isValid()) << box->objectName().toStdString() << " " << index;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // Clicking a row should close the popup, as a real pick does.
    EXPECT_FALSE(list->isVisible());
}

void MainWindowEnv::SetUp()
{
    GlobalEnv::SetUp();
    // The shipped INI files go into this test's data folder before anything reads the settings.
    ASSERT_TRUE(InstallDataFiles(dataFolder()));
    QDir().mkpath(outDir());
    QDir().mkpath(tempPath("snap"));
    // Output and snapshot paths point under the test's temporary folder, so outputFiles sees only
    // this test's output.
    GlobalObject->Settings().writeString("settings", "OutPutDir", outDir());
    GlobalObject->Settings().writeString("settings", "SnapOutPutDir", tempPath("snap"));
}

void MainWindowEnv::TearDown()
{
    // The window is destroyed before GlobalEnv::TearDown runs, while what that base class set up
    // is still in place.
    m_window.reset();
    GlobalEnv::TearDown();
}

TfrmMain &MainWindowEnv::Open()
{
    // Each call replaces any earlier window and destroys it.
    m_window = std::make_unique<TfrmMain>();
    m_window->show();
    return *m_window;
}

QAction *MainWindowEnv::action(QMenu *menu, const QString &text)
{
    // Matches the item text exactly, ampersand included; with no match, it records a non-fatal
    // failure and returns null.
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

QStringList MainWindowEnv::outputFiles() const
{
    return QDir(outDir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString MainWindowEnv::copyOf(const QString &fixture, const QString &name)
{
    const QString path = tempPath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so copying twice to one name fails this check; the
    // permissions then make the copy writable by its owner.
    EXPECT_TRUE(QFile::copy(media::Fixture(fixture), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void MainWindowEnv::click(const char *buttonName)
{
    QWidget *button = m_window->findChild<QWidget *>(QString::fromLatin1(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

namespace {

// Runs act, then waits until the window sends the signal (it may come within act).
template <typename Signal> void RunUntil(TfrmMain &window, Signal signal, const std::function<void()> &act)
{
    // The spy exists before act runs, so a signal sent from within act is counted and no wait
    // follows; otherwise it waits up to two minutes.
    QSignalSpy spy(&window, signal);
    act();
    if (spy.isEmpty()) {
        EXPECT_TRUE(spy.wait(120000)) << "the window never said it was done";
    }
}

} // namespace

void MainWindowEnv::addThroughDialog(const QStringList &paths)
{
    // Queued before the click, so the shell answers the file dialog with these paths.
    shell.fileAnswers.push_back(paths);
    if (paths.isEmpty()) {
        // No filesAdded signal is expected in this case, so waiting for one would only time out.
        click("btnAdd"); // the dialog is cancelled: nothing is added, nothing follows
        return;
    }
    untilAdded([this] { click("btnAdd"); });
}

void MainWindowEnv::addPaths(const QStringList &paths)
{
    untilAdded([&] { m_window->AddPaths(paths); });
}

void MainWindowEnv::untilAdded(const std::function<void()> &act)
{
    RunUntil(*m_window, &TfrmMain::filesAdded, act);
}

void MainWindowEnv::clickStart()
{
    RunUntil(*m_window, &TfrmMain::batchEnded, [this] { click("btnStart"); });
}

namespace {

// Runs a function when a watched window is first shown.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(std::function<void(QWidget *)> onShow)
        : m_onShow(std::move(onShow))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a progress window counts; exchange clears the callback before running it, so it
        // fires on the first show alone, and returning false lets the event go on.
        if (event->type() == QEvent::Show && qobject_cast<TfrmProgress *>(watched) && m_onShow) {
            auto run = std::exchange(m_onShow, nullptr);
            run(static_cast<QWidget *>(watched));
        }
        return false;
    }

private:
    std::function<void(QWidget *)> m_onShow;
};

} // namespace

void MainWindowEnv::startBatch(const std::function<void()> &onShow)
{
    // onShow is captured by reference, and the watcher exists only for the length of this call.
    ShowWatcher watcher([&](QWidget *progress) {
        if (onShow)
            onShow();
        // However the test goes, no batch may hang the suite.
        QTimer::singleShot(120000, progress, [progress] { progress->close(); });
    });
    // Installed on qApp so that Show events of every object pass through the watcher, and removed
    // once the batch has ended.
    qApp->installEventFilter(&watcher);
    clickStart();
    qApp->removeEventFilter(&watcher);
}

QString MainWindowEnv::progressText(int row) const
{
    // Column 3 of the row's sub-items; value gives an empty string when the row has fewer columns.
    return m_window->Files().row(row).SubItems.value(3);
}

void MainWindowEnv::onModal(const std::function<void(QWidget *)> &act)
{
    // Unlike WhenModal, this timer has no parent and no time limit; it keeps polling until a modal
    // window is visible.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(10);
}
