#pragma once

#include "jobs/BatchEstimate.h"
#include "jobs/ProgressText.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class TFFmpegVCL;

// The modal window of a running batch: the task being converted with a picture of it,
// its time, length, size and percentage, the whole batch's count and time left, and
// pause, resume and cancel. Showing it starts the engine's tasks; closing it (Cancel or
// the title bar) stops them and waits until they have ended.
//
// Everything here runs on the user-interface thread; the main window feeds it the
// engine's reports.
class TfrmProgress : public QDialog
{
    Q_OBJECT
public:
    // previewBitmap: the main window's picture of the frame being converted.
    TfrmProgress(TFFmpegVCL &engine, const QImage &previewBitmap, QWidget *parent = nullptr);

    // Before each showing: the expected output length of each task (µs, -1 unknown).
    void BeginBatch(std::vector<int64_t> lengths);
    void ShowTaskProgress(const TProgressInfo &info, const TProgressTexts &texts);
    // A task ended (finished or failed): the bar is full for a finished one.
    void TaskEnded(int task, bool finished);

    bool OpenFolderWhenDone() const;
    bool ShutDownWhenDone() const;
    // The user cancelled this showing.
    bool Cancelled() const { return m_cancelled; }
    // The picture box as last painted (372 × 210).
    const QImage &PreviewImage() const { return m_previewImage; }
    QString BatchText() const;

signals:
    void snapshotClicked();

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
    int64_t Now() const { return m_clock.nsecsElapsed() / 1000; }

    TFFmpegVCL &m_engine;
    const QImage &m_previewBitmap;
    QImage m_previewImage;
    TBatchEstimate m_estimate;
    QElapsedTimer m_clock;
    bool m_cancelled = false;

    QLabel *m_imgPreview;
    QLabel *m_lblTime;
    QLabel *m_lblLength;
    QLabel *m_lblSize;
    QLabel *m_lblProgress;
    QLabel *m_lblOutput;
    QLabel *m_lblBatch;
    QProgressBar *m_progbarFile;
    QCheckBox *m_ckShutDown;
    QCheckBox *m_ckOpen;
    QPushButton *m_btnPause;
    QPushButton *m_btnResume;
    QPushButton *m_btnCancel;
    QToolButton *m_imgbtnSnap;
    QTimer m_timer1;
};
