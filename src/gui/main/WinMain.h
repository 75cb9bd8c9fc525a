#pragma once

#include "engine/TFFPlayer.h"
#include "engine/TFFmpegVCL.h"
#include "gui/widgets/FileListModel.h"
#include "jobs/ConversionRun.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QLockFile;
class QTimer;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TFileAdder;
class TFileListView;
class TFormatPicker;
class TMainPreview;
class TTrackBar2;
class TVideoSurfaceWidget;
class TfrmAbout;
class TfrmBatchSummary;
class TfrmCrop;
class TfrmTrim;
class TfrmFileInfo;
class TfrmPreference;
class TfrmProgress;
class TfrmSettings;
class TfrmWaterMark;

// The application's window: the batch list, the output format and folder, the preview
// area, the menus and the toolbar, and the conversion engine and preview player it owns.
//
// Threads: everything here runs on the user-interface thread. The engine's end
// notification arrives on an engine thread and is carried over with a queued call; the
// frame hook reads the items on the engine's threads while the modal progress window
// keeps them from changing.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    TFileList &Files() { return m_files; }
    TFileListModel &FileModel() { return m_model; }
    TFileListView *FileView() const { return m_fileList; }
    TFormatPicker *Picker() const { return m_picker; }
    TFFmpegVCL &Engine() { return m_engine; }
    TFFPlayer &Player() { return m_player; }
    TfrmProgress *ProgressWindow() const { return m_progress; }
    TMainPreview &Preview() const { return *m_preview; }
    TfrmTrim *TrimEditor() const { return m_trim; }
    TfrmWaterMark *WaterMarkEditor() const { return m_waterMark; }
    QMenu *FileMenu() const { return m_fileMenu; }
    QMenu *EditMenu() const { return m_editMenu; }
    QMenu *HelpMenu() const { return m_helpMenu; }
    const TTaskRows &TaskRows() const { return m_taskRows; }
    bool PlayAfterAdd() const { return m_playAfterAdd; }
    const QImage &PreviewBitmap() const { return m_previewBitmap; }
    // The summary of the last batch that had failed or warned files (null before one).
    TfrmBatchSummary *BatchSummary() const { return m_summary; }
    // The selected row's state and reason, as the line under the list shows it.
    QString RowStateText() const;

    // Adds files as Add does, without the file dialog: for files dropped on the list
    // and named on the command line. Folders bring the media files directly inside.
    // Returns at once: the files are read on worker threads and filesAdded() follows.
    void AddPaths(const QStringList &paths);

signals:
    // An Add (through the dialog, a drop or the command line) has ended: its rows are in
    // the list and any files that could not be read have been said.
    void filesAdded();
    // A batch started by Start has ended (or had nothing to convert): every row shows
    // its outcome and the summary is up to date.
    void batchEnded();

public slots:
    void AddFiles();
    void RemoveSelected();
    void ClearList();
    void StartBatch();
    void btnOpenClick();
    void btnBrowsClick();
    void btnOptionsClick();
    void btnSettingsClick();
    void lvFIlesClick();
    void OpenCropEditor();
    void OpenTrimEditor();
    void OpenWatermarkEditor();
    void FileInfoClick();
    void PreferenceClick();
    void HelpClick();
    void SupportClick();
    void AboutClick();
    void WebsiteClick();
    void EditMenuPopup();
    // The preview's call points.
    void imgbtnPlayClick();
    void StopPreview();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void BuildControls();
    QWidget *BuildMenuBar();
    QWidget *BuildToolBar();
    QWidget *BuildPreviewArea();
    QWidget *BuildOutputArea();
    void BuildMenus();
    void UpdateListButtons();
    void ProgressSnapshot();
    void AddCandidates(const QStringList &candidates, QStringList notAdded, bool playWhenAdded = false);
    void FilesAdded();
    void SetRowOutcome(int row, const TRowOutcome &outcome);
    void UpdateRowState();
    void ShowBatchSummary();
    void ScheduleListSave();
    void SaveListNow();
    void OfferSavedList();

    void CCAVCProgress(const TProgressInfo &info);
    void CCAVCTerminate(const TTerminateInfo &info);
    void CCAVCPreviewBitmap(const TPreviewInfo &info);
    void RunEnded();
    void ShutDownComputer();

    TFileList m_files;
    TFileListModel m_model;
    TFFmpegVCL m_engine;
    TFFPlayer m_player;
    TTaskRows m_taskRows;
    QImage m_previewBitmap;
    bool m_previewBitmapExists = false;
    bool m_playAfterAdd = false;
    // The Add under way (null when none): the list does not change otherwise meanwhile.
    TFileAdder *m_adder = nullptr;
    TAddSettings m_addSettings;   // for the rows of the Add under way
    QStringList m_notAdded;       // its files that cannot be read, said when it ends
    bool m_playWhenAdded = false; // it came from the preview's Play on an empty list
    // From Start until the run's end notification is handled (which may come after the
    // progress window has closed): no other batch starts meanwhile.
    bool m_batchUnderWay = false;
    bool m_shown = false;
    bool m_anyFinished = false;
    QStringList m_log;                 // what a failed library load or an opened file reports; not shown
    std::vector<int> m_batchRows;      // the checked rows of the batch that ran last
    QHash<int, QString> m_preWarnings; // row → a problem found before its batch, gone past
    // This window keeps the saved list while it holds the lock (another running copy of
    // the program leaves it to the first).
    std::unique_ptr<QLockFile> m_listLock;
    QTimer *m_listSave = nullptr;  // gathers the changes of one moment into one save
    bool m_listSaveFailed = false; // the last save failed (and the user was told)

    QLabel *m_lblAppName = nullptr;
    TFileListView *m_fileList = nullptr;
    TFormatPicker *m_picker = nullptr;
    QLineEdit *m_edDirectory = nullptr;
    QToolButton *m_btnAdd = nullptr;
    QToolButton *m_btnRemove = nullptr;
    QToolButton *m_btnClear = nullptr;
    QToolButton *m_btnSettings = nullptr;
    QToolButton *m_btnEdit = nullptr;
    QToolButton *m_btnStart = nullptr;
    QToolButton *m_btnExit = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QAction *m_addAction = nullptr;
    QList<QAction *> m_listActions; // Add, Remove, Clear, Start: in the File and the Edit menu
    QMenu *m_helpMenu = nullptr;

    TVideoSurfaceWidget *m_previewSurface = nullptr;
    TTrackBar2 *m_trcPreview = nullptr;
    TTrackBar2 *m_trcVolume = nullptr;
    QToolButton *m_imgbtnPre = nullptr;
    QToolButton *m_imgbtnPlay = nullptr;
    QToolButton *m_imgbtnPause = nullptr;
    QToolButton *m_imgbtnStop = nullptr;
    QToolButton *m_imgbtnNext = nullptr;
    QToolButton *m_imgbtnSnap = nullptr;
    QToolButton *m_imgbtnMute = nullptr;
    QLabel *m_lblTime = nullptr;
    QLabel *m_lblPTS = nullptr;
    QLabel *m_lblRowState = nullptr;
    TfrmBatchSummary *m_summary = nullptr;

    TMainPreview *m_preview = nullptr;
    TfrmProgress *m_progress = nullptr;
    TfrmAbout *m_about = nullptr;
    TfrmCrop *m_crop = nullptr;
    TfrmTrim *m_trim = nullptr;
    TfrmSettings *m_settings = nullptr;
    TfrmPreference *m_preference = nullptr;
    TfrmFileInfo *m_fileInfo = nullptr;
    TfrmWaterMark *m_waterMark = nullptr;
};
