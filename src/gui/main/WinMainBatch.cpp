// The main window's batch: Start, the engine's reports, the end of the run.
#include "gui/main/WinMain.h"

#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "editing/PlaybackRules.h"
#include "gui/dialogs/WinAbout.h"
#include "gui/dialogs/WinFileInfo.h"
#include "gui/dialogs/WinPreference.h"
#include "gui/dialogs/WinSettings.h"
#include "gui/editors/WinCrop.h"
#include "gui/editors/WinTrim.h"
#include "gui/editors/WinWaterMark.h"
#include "gui/main/MainPreview.h"
#include "gui/main/WinBatchSummary.h"
#include "gui/main/WinProgress.h"
#include "gui/widgets/ErrorBox.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/FormatPicker.h"
#include "gui/widgets/Skin.h"
#include "gui/widgets/TrackBar2.h"
#include "gui/widgets/VideoSurfaceWidget.h"
#include "jobs/SavedList.h"
#include "jobs/Snapshot.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "windowlogic/Preferences.h"
#include "windowlogic/ProgressText.h"
#include "windowlogic/WindowRules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

// --- the batch -----------------------------------------------------------------------

void TfrmMain::StartBatch()
{
    // Start does nothing while files are still being added, while a batch is already marked under
    // way, or while the engine reports work. m_batchUnderWay stays true from just before the
    // progress window opens until RunEnded clears it.
    if (m_adder || m_batchUnderWay || m_engine.Working())
        return;
    // Problems that change a row's output (a watermark picture that is gone) are said
    // per row before anything starts; the user decides whether to go on.
    const std::vector<TRowProblem> problems = PreBatchProblems(m_files);
    // All problems are asked about at once, as one list of "caption: reason" lines. Any answer but
    // Yes returns before the list, the rows or the engine are touched.
    if (!problems.empty()) {
        QStringList lines;
        for (const TRowProblem &p : problems)
            lines << m_files.row(p.Row).Caption + QStringLiteral(": ") + p.Reason;
        if (platform::MessageBox(PreBatchQuestion(lines), tr("Warning"), platform::MsgButtons::YesNo,
                                 platform::MsgIcon::Warning) != platform::MsgAnswer::Yes)
            return;
    }
    // A file that went away or that the job builder refuses is left out with its reason
    // in its row; the others are converted.
    bool built = false;
    std::vector<TRowProblem> failed;
    // ReportErrors wraps the build, so a thrown error leaves built false and the method returns
    // with nothing changed. After a build, m_taskRows maps each engine task index to its list row;
    // every later report is translated through it.
    ReportErrors([&] {
        built = BuildBatch(
            m_files, m_engine, m_taskRows, [this] { StopPreview(); }, &failed);
    });
    if (!built)
        return;
    // m_batchRows keeps every checked row, including rows whose build failed, so the summary
    // counts them all. Their outcomes are reset before the failed rows are marked below; in the
    // other order, the new errors would be wiped.
    m_batchRows.clear();
    m_preWarnings.clear();
    for (int row = 0; row < m_files.count(); ++row)
        if (m_files.row(row).Checked) {
            m_batchRows.push_back(row);
            m_files.row(row).Outcome = TRowOutcome{};
        }
    // Each pre-batch reason is kept by row and handed to OutcomeOfEnd when that row's task ends.
    for (const TRowProblem &p : problems)
        m_preWarnings.insert(p.Row, p.Reason);
    for (const TRowProblem &f : failed)
        SetRowOutcome(f.Row, {TRowState::Error, f.Reason});
    // When every checked row failed to build, there is nothing to run. The summary is shown and
    // batchEnded is emitted at once, without opening the progress window.
    if (m_taskRows.empty()) {
        ShowBatchSummary();
        emit batchEnded();
        return;
    }
    ConnectFrameHook(m_engine, m_files, m_taskRows);
    // The progress window is made on the first batch and reused by later ones, so its two
    // connections are made only once.
    if (!m_progress) {
        m_progress = new TfrmProgress(m_engine, m_previewBitmap, this);
        connect(m_progress, &TfrmProgress::snapshotClicked, this, &TfrmMain::ProgressSnapshot);
        // Another running file is shown: only its pictures are painted from now on.
        connect(m_progress, &TfrmProgress::shownTaskChanged, this, [this] { m_previewBitmap = QImage(); });
    }
    // BeginBatch must run before exec, because the window's showEvent starts the engine with the
    // files-at-once count set here.
    m_progress->BeginBatch(ExpectedTaskLengths(m_engine), FilesAtOnceForBatch(m_engine));
    m_anyFinished = false;
    m_previewBitmap = QImage();
    // These stay disabled until RunEnded enables Add and lets UpdateListButtons decide the rest.
    for (QToolButton *b : {m_btnAdd, m_btnRemove, m_btnClear, m_btnStart})
        b->setEnabled(false);
    // The run's end (finished or cancelled) reaches RunEnded, which closes the window.
    m_batchUnderWay = true;
    // exec runs a nested event loop; the engine's progress and end reports arrive through it while
    // the modal window is up.
    m_progress->exec();
}

void TfrmMain::CCAVCProgress(const TProgressInfo &info)
{
    // Reports are dropped when there is no progress window, or when the task index falls outside
    // m_taskRows; with three task rows, a TaskIndex of 3 is ignored.
    if (!m_progress || info.TaskIndex < 0 || size_t(info.TaskIndex) >= m_taskRows.size())
        return;
    const int row = m_taskRows[size_t(info.TaskIndex)];
    const TProgressTexts texts = ProgressTextsFor(info, int(m_taskRows.size()), m_files.row(row).Caption);
    // The list's Progress column shows only the percent, such as "42%"; the window gets the fuller
    // texts.
    m_model.SetSubItem(row, TFileListModel::Progress, QString::number(texts.Percent) + QLatin1Char('%'));
    m_progress->ShowTaskProgress(info, texts, QFileInfo(m_files.row(row).Caption).fileName());
}

void TfrmMain::CCAVCTerminate(const TTerminateInfo &info)
{
    // A negative TaskIndex stands for the end of the whole run, not of one task.
    if (info.TaskIndex < 0) {
        RunEnded();
        return;
    }
    if (size_t(info.TaskIndex) >= m_taskRows.size())
        return;
    // Each task marks its own row: several may end in any order.
    const int row = m_taskRows[size_t(info.TaskIndex)];
    // A task that ends after the user cancelled is judged as cancelled. OutcomeOfEnd also weighs
    // the row's stated output length and any warning kept from before the batch.
    const bool cancelled = m_progress && m_progress->Cancelled();
    const TRowOutcome outcome =
        OutcomeOfEnd(info, cancelled, StatedOutputLength(*m_files.row(row).Record), m_preWarnings.value(row));
    if (info.Finished)
        m_anyFinished = true;
    SetRowOutcome(row, outcome);
    // Only a task that finished or raised an exception is taken off the window's running list and
    // out of its estimate.
    if (m_progress && (info.Finished || info.Exception))
        m_progress->TaskEnded(info.TaskIndex, info.Finished);
}

void TfrmMain::SetRowOutcome(int row, const TRowOutcome &outcome)
{
    // The stored outcome and the list cell change together; the cell's second text, the reason,
    // goes with it.
    m_files.row(row).Outcome = outcome;
    m_model.SetSubItem(row, TFileListModel::Progress, OutcomeColumnText(outcome), outcome.Reason);
}

void TfrmMain::RunEnded()
{
    // Cleared first, so a Start reached from anything run below is not refused as a batch still
    // under way.
    m_batchUnderWay = false;
    // The end notification comes before the engine's own thread has quite finished.
    m_engine.Stop(true);
    UpdateListButtons();
    m_btnAdd->setEnabled(true);
    m_engine.ClearTasks();
    // The three choices are read here, before the window is closed below.
    const bool cancelled = m_progress && m_progress->Cancelled();
    const bool openFolder = m_progress && m_progress->OpenFolderWhenDone();
    const bool shutDown = m_progress && m_progress->ShutDownWhenDone();
    // Tasks a cancel kept from starting say so too.
    for (const int row : m_taskRows)
        if (m_files.row(row).Outcome.State == TRowState::None)
            SetRowOutcome(row, StoppedOutcome(cancelled));
    // With the engine stopped and its tasks cleared, the window's close is no longer held back.
    if (m_progress)
        m_progress->close();
    ShowBatchSummary();
    emit batchEnded();
    // After a cancel, the folder is not opened and the computer is not shut down. The folder opens
    // only if at least one task finished.
    if (cancelled)
        return;
    if (openFolder && m_anyFinished)
        btnOpenClick();
    if (shutDown)
        ShutDownComputer();
}

void TfrmMain::ShowBatchSummary()
{
    // The summary appears only when some batch row failed; otherwise an earlier summary is hidden.
    // It is made once and reused.
    const std::vector<TFailedFile> files = FailedFiles(m_files, m_batchRows);
    if (files.empty()) {
        if (m_summary)
            m_summary->hide();
        return;
    }
    if (!m_summary)
        m_summary = new TfrmBatchSummary(this);
    m_summary->ShowFiles(files, int(m_batchRows.size()));
}

QString TfrmMain::RowStateText() const
{
    return m_lblRowState->text();
}

void TfrmMain::UpdateRowState()
{
    const int row = m_fileList->SelectedRow();
    // The label is emptied when no row is selected, when the row is out of range, or when the row
    // has no outcome yet.
    if (row < 0 || row >= m_files.count() || m_files.row(row).Outcome.State == TRowState::None) {
        m_lblRowState->clear();
        m_lblRowState->setToolTip(QString());
        return;
    }
    const TFileRow &r = m_files.row(row);
    const QString line = QFileInfo(r.Caption).fileName() + QStringLiteral(": ") + OutcomeLine(r.Outcome);
    m_lblRowState->setToolTip(line);
    // The full line is kept as the tooltip, while the text is cut at the right to the list's
    // width.
    m_lblRowState->setText(m_lblRowState->fontMetrics().elidedText(line, Qt::ElideRight, m_fileList->width()));
}

void TfrmMain::ShutDownComputer()
{
    // The shutdown goes ahead only when confirmShutDown returns true.
    if (platform::CurrentShell().confirmShutDown(30))
        platform::CurrentShell().shutDown();
}

void TfrmMain::CCAVCPreviewBitmap(const TPreviewInfo &info)
{
    // Empty pictures are dropped, and so is every picture while m_previewBitmapExists is false.
    if (info.Bitmap.width() <= 0 || info.Bitmap.height() <= 0 || !m_previewBitmapExists)
        return;
    // Once the window shows a task, pictures from other tasks are ignored. Before that (ShownTask
    // below 0), a picture from any task is kept.
    if (m_progress && m_progress->ShownTask() >= 0 && info.TaskIndex != m_progress->ShownTask())
        return;
    m_previewBitmap = info.Bitmap;
}
