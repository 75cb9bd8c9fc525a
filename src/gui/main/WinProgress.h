#pragma once

#include "windowlogic/BatchEstimate.h"
#include "windowlogic/ProgressText.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFFmpegVCL;

// The modal window of a running batch: the files being converted (their names and
// percentages), one of them shown with a picture, its time, length, size and percentage
// (the user picks which by clicking it in the list), the whole batch's files done, bar
// and time left, and pause, resume and cancel for every running file. Showing it starts
// the engine's tasks, several at once when the batch asks; closing it (Cancel or the
// title bar) stops them and waits until they have ended.
//
// Everything here runs on the user-interface thread; the main window feeds it the
// engine's reports.
class TfrmProgress : public QDialog
{
    Q_OBJECT
public:
    // previewBitmap: the main window's picture of the frame being converted.
    TfrmProgress(TFFmpegVCL &engine, const QImage &previewBitmap, QWidget *parent = nullptr);

    // Before each showing: the expected output length of each task (µs, -1 unknown), and
    // how many tasks run at once.
    void BeginBatch(std::vector<int64_t> lengths, int filesAtOnce = 1);
    // A running task's report; fileName names it in the list of running files.
    void ShowTaskProgress(const TProgressInfo &info, const TProgressTexts &texts, const QString &fileName = {});
    // A task ended (finished or failed): it leaves the running files; the bar is full for
    // a finished one that was shown.
    void TaskEnded(int task, bool finished);
    // The running task whose picture and facts are shown; -1 before any has reported.
    int ShownTask() const { return m_shownTask; }
    // Shows another running task (as clicking it in the list does).
    void ShowTask(int task);
    // The running files as listed: "name" and "42%" per row, in the order they started.
    QList<QPair<QString, QString>> RunningFiles() const;
    int BatchPercent() const;

    bool OpenFolderWhenDone() const;
    bool ShutDownWhenDone() const;
    // The user cancelled this showing.
    bool Cancelled() const { return m_cancelled; }
    // The picture box as last painted (372 × 210).
    const QImage &PreviewImage() const { return m_previewImage; }
    QString BatchText() const;

signals:
    void snapshotClicked();
    // Another task is shown now: its pictures are the ones to paint.
    void shownTaskChanged(int task);

public slots:
    void btnPauseClick();
    void btnResumeClick();
    void btnCancelClick();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void PaintPreview(bool withBitmap);
    void ShowBatch();
    QTreeWidgetItem *RunningItem(int task) const;
    void RunningItemClicked(QTreeWidgetItem *item);
    int64_t Now() const { return m_clock.nsecsElapsed() / 1000; }

    TFFmpegVCL &m_engine;
    const QImage &m_previewBitmap;
    QImage m_previewImage;
    // The engine's picture last drawn into m_previewImage (its cacheKey; 0: none). The
    // timer draws again only when a new one has come: fitting a full-size frame into
    // the panel ten times a second cost as much as a few per cent of a core.
    qint64 m_paintedBitmap = 0;
    TBatchEstimate m_estimate;
    QElapsedTimer m_clock;
    bool m_cancelled = false;
    int m_filesAtOnce = 1;
    int m_shownTask = -1;

    QLabel *m_imgPreview;
    QLabel *m_lblTime;
    QLabel *m_lblLength;
    QLabel *m_lblSize;
    QLabel *m_lblProgress;
    QLabel *m_lblOutput;
    QLabel *m_lblBatch;
    QProgressBar *m_progbarFile;
    QTreeWidget *m_lvRunning;
    QProgressBar *m_progbarBatch;
    QCheckBox *m_ckShutDown;
    QCheckBox *m_ckOpen;
    QPushButton *m_btnPause;
    QPushButton *m_btnResume;
    QPushButton *m_btnCancel;
    QToolButton *m_imgbtnSnap;
    QTimer m_timer1;
};
