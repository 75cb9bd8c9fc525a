#include "gui/main/WinMain.h"

#include "core/AppSettings.h"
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
#include "gui/main/FileAdder.h"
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

namespace {

const QString kSupportUrl = QStringLiteral("https://www.vintra.example/support/");

} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
    , m_model(m_files)
{
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
    BuildControls();
}

TfrmMain::~TfrmMain()
{
    delete m_adder; // an Add under way ends here: the files not read yet are left out
    // The preview and the progress window use the player and the engine, which are
    // members and go before the child objects would.
    delete m_preview;
    delete m_progress;
    delete m_crop;
    delete m_trim;
    delete m_waterMark;
    // The engine's handlers point into this window; nothing may reach them once it goes.
    m_engine.SetOnProgress({});
    m_engine.SetOnTerminate({});
    m_engine.SetOnCustomHook({});
    m_engine.SetOnPreviewBitmap({});
    m_engine.Stop(true);
}

void TfrmMain::FormCreate()
{
    CreateGlobalObject();
    setWindowTitle(GlobalObject->ProductTitle());
    if (!m_player.AVLibLoaded() && !m_player.LoadAVLib(QStringLiteral("LibAV")))
        m_log.append(m_player.LastErrorText());

    m_engine.SetPreviewBitmap(true);
    m_engine.SetOnProgress([this](TFFmpegVCL *, const TProgressInfo &info) { CCAVCProgress(info); });
    m_engine.SetOnTerminate([this](TFFmpegVCL *, const TTerminateInfo &info) {
        // On an engine thread: the window's part runs on the user-interface thread.
        QMetaObject::invokeMethod(
            this, [this, info] { CCAVCTerminate(info); }, Qt::QueuedConnection);
    });
    m_engine.SetOnPreviewBitmap([this](TFFmpegVCL *, const TPreviewInfo &info) { CCAVCPreviewBitmap(info); });
}

// --- showing and closing -------------------------------------------------------------

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    m_preview->ShowIdle();
    m_playAfterAdd = false;

    m_previewBitmap = QImage();
    m_previewBitmapExists = true;

    GlobalObject->CheckStartupDirs();
    m_edDirectory->setText(ReadSetting(GlobalObject->Settings(), Setting::OutputDir));

    GlobalObject->SetVersionText(GlobalObject->FileVersionText());
    m_lblAppName->setText(GlobalObject->ProductTitle() + GlobalObject->VersionText());
    setWindowTitle((GlobalObject->ProductTitle() + GlobalObject->VersionText()).trimmed());
    m_picker->BuildList();
    // After the window is up, so that the question has it behind it.
    QTimer::singleShot(0, this, &TfrmMain::OfferSavedList);
}

void TfrmMain::OfferSavedList()
{
    m_listLock = std::make_unique<QLockFile>(SavedListPath() + QStringLiteral(".lock"));
    m_listLock->setStaleLockTime(0);
    if (!m_listLock->tryLock(0)) {
        m_listLock.reset(); // another copy of the program keeps the list
        return;
    }
    TFileList saved;
    if (LoadSavedList(saved) && saved.count() > 0 &&
        platform::MessageBox(RestoreQuestion(saved.count()), tr("Restore"), platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question) == platform::MsgAnswer::Yes) {
        // Files added meanwhile (named on the command line) come after the restored ones.
        std::vector<TFileRow> added;
        for (int i = 0; i < m_files.count(); ++i)
            if (!saved.contains(m_files.row(i).Caption))
                added.push_back(std::move(m_files.row(i)));
        m_model.Clear();
        for (int i = 0; i < saved.count(); ++i)
            m_model.AppendRow(std::move(saved.row(i)));
        for (TFileRow &row : added)
            m_model.AppendRow(std::move(row));
        if (m_fileList->SelectedRow() < 0)
            m_fileList->SelectRow(0);
        UpdateListButtons();
        lvFIlesClick();
    }
    SaveListNow();
}

void TfrmMain::ScheduleListSave()
{
    if (m_listLock && !m_listSave->isActive())
        m_listSave->start();
}

void TfrmMain::SaveListNow()
{
    m_listSave->stop();
    if (!m_listLock)
        return;
    QString reason;
    const bool saved = SaveList(m_files, SavedListPath(), &reason);
    // Said once, when saving first fails (a full disc, a folder made read-only); said
    // again only after it worked in between.
    if (!saved && !m_listSaveFailed)
        platform::MessageBox(ListNotSavedText(SavedListPath(), reason), tr("Warning"), platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning);
    m_listSaveFailed = !saved;
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (platform::MessageBox(tr("Do you really want to exit?"), tr("Warning"), platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question) != platform::MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    if (m_adder) {
        // The files not read yet are not added; the ones in the list stay in it.
        delete m_adder;
        m_adder = nullptr;
        QApplication::restoreOverrideCursor();
    }
    // A settings file that cannot be written is said, and the program still ends.
    ReportErrors([this] { SaveCategoryState(m_picker->Rows()); });
    m_engine.SetOnCustomHook({});
    m_engine.SetOnProgress({});
    m_engine.SetOnTerminate({});
    m_engine.Stop(true);
    m_player.Close(false);
    m_previewBitmap = QImage();
    m_previewBitmapExists = false;
    m_taskRows.clear();
    // A clean end: the next start begins with an empty list.
    m_listSave->stop();
    if (m_listLock) {
        RemoveSavedList();
        m_listLock.reset();
    }
    FreeGlobalObject();
    event->accept();
}

// --- the list ------------------------------------------------------------------------

void TfrmMain::UpdateListButtons()
{
    const bool rows = m_files.count() > 0;
    m_btnRemove->setEnabled(rows);
    m_btnClear->setEnabled(rows);
    m_btnStart->setEnabled(rows);
}

void TfrmMain::AddFiles()
{
    if (m_adder || !m_engine.LoadAVLib(QStringLiteral("LibAV")))
        return;
    // The dialog opens where the last Add left it, with the filter chosen then.
    IniFile settings = GlobalObject->Settings();
    platform::FileOpenRequest request;
    request.caption = tr("Open");
    request.filter = AddFilesFilter();
    request.multiple = true;
    request.directory = ReadSetting(settings, Setting::LastAddDir);
    request.selectedFilter = ReadSetting(settings, Setting::LastAddFilter);
    QString chosenFilter = request.selectedFilter;
    request.chosenFilter = &chosenFilter;
    const QStringList paths = platform::CurrentShell().openFiles(request);
    if (paths.isEmpty())
        return;
    ReportErrors([&] {
        WriteSetting(settings, Setting::LastAddDir, QFileInfo(paths.first()).absolutePath());
        WriteSetting(settings, Setting::LastAddFilter, chosenFilter);
    });
    AddCandidates(CandidatePaths(m_files, paths), UnreadablePaths(paths), std::exchange(m_playAfterAdd, false));
}

void TfrmMain::AddPaths(const QStringList &paths)
{
    if (m_adder || !m_engine.LoadAVLib(QStringLiteral("LibAV")))
        return;
    const QStringList expanded = ExpandDroppedPaths(paths);
    AddCandidates(CandidatePaths(m_files, expanded), UnreadablePaths(expanded));
}

void TfrmMain::AddCandidates(const QStringList &candidates, QStringList notAdded, bool playWhenAdded)
{
    m_engine.ClearTasks();
    m_notAdded = std::move(notAdded);
    m_playWhenAdded = playWhenAdded;
    if (candidates.isEmpty()) {
        FilesAdded();
        return;
    }
    m_addSettings = ReadAddSettings();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_adder = new TFileAdder(candidates, this);
    connect(m_adder, &TFileAdder::fileOpened, this, [this](const QString &path, int64_t duration) {
        m_model.AppendRow(MakeFileRow(path, duration, m_addSettings));
        UpdateListButtons();
    });
    connect(m_adder, &TFileAdder::fileNotOpened, this,
            [this](const QString &path) { m_notAdded << path + QStringLiteral(": ") + NotMediaReason(); });
    connect(m_adder, &TFileAdder::finished, this, [this] {
        m_adder->deleteLater();
        m_adder = nullptr;
        QApplication::restoreOverrideCursor();
        FilesAdded();
    });
    m_adder->Start();
}

void TfrmMain::FilesAdded()
{
    m_engine.ClearTasks();
    if (m_files.count() > 0 && m_fileList->SelectedRow() < 0)
        m_fileList->SelectRow(0);
    m_fileList->viewport()->update();
    lvFIlesClick();
    // The files that cannot be read are said once, after the others are in.
    if (!m_notAdded.isEmpty())
        platform::MessageBox(NotAddedText(std::exchange(m_notAdded, {})), tr("Warning"), platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning);
    if (std::exchange(m_playWhenAdded, false))
        imgbtnPlayClick();
    emit filesAdded();
}

void TfrmMain::RemoveSelected()
{
    if (m_adder)
        return;
    const int i = m_fileList->SelectedRow();
    if (i < 0)
        return;
    m_model.RemoveRowAt(i);
    if (m_files.count() == 0)
        StopPreview();
    else
        m_fileList->SelectRow(std::min(i, m_files.count() - 1));
    UpdateListButtons();
    lvFIlesClick();
    m_fileList->viewport()->update();
}

void TfrmMain::ClearList()
{
    if (m_adder || m_files.count() == 0)
        return;
    m_engine.ClearTasks();
    m_model.Clear();
    StopPreview();
    UpdateListButtons();
    lvFIlesClick();
}

void TfrmMain::lvFIlesClick()
{
    m_preview->UpdateStepButtons();
    UpdateRowState();
}

void TfrmMain::EditMenuPopup()
{
    const bool row = m_files.count() > 0 && m_fileList->SelectedRow() >= 0;
    for (QAction *action : m_editMenu->actions()) {
        if (action->isSeparator())
            continue;
        action->setEnabled(row || action == m_addAction);
    }
}

// --- output folder -------------------------------------------------------------------

void TfrmMain::btnOpenClick()
{
    const QString dir = ReadSetting(GlobalObject->Settings(), Setting::OutputDir);
    if (m_edDirectory->text().size() > 2)
        platform::CurrentShell().openFolder(dir);
}

void TfrmMain::btnBrowsClick()
{
    ReportErrors([this] {
        if (const auto dir = BrowseForFolder(m_edDirectory->text(), Setting::OutputDir))
            m_edDirectory->setText(*dir);
    });
}

// --- dialogs and editors -------------------------------------------------------------

void TfrmMain::btnOptionsClick()
{
    ReportErrors([this] { SaveCategoryState(m_picker->Rows()); });
    btnSettingsClick();
}

void TfrmMain::btnSettingsClick()
{
    if (!m_settings)
        m_settings = new TfrmSettings(this);
    // The summary line describes the selected file; the list cannot change while the
    // dialog is up.
    const int row = m_fileList->SelectedRow();
    m_settings->SetPreviewItem(row >= 0 && row < m_files.count() ? m_files.row(row).Record.get() : nullptr);
    const int result = m_settings->exec();
    m_settings->SetPreviewItem(nullptr);
    if (result == QDialog::Accepted)
        m_picker->BuildList();
}

void TfrmMain::PreferenceClick()
{
    if (!m_preference)
        m_preference = new TfrmPreference(this);
    m_preference->exec();
}

void TfrmMain::FileInfoClick()
{
    if (!m_fileInfo)
        m_fileInfo = new TfrmFileInfo(this);
    const int row = m_fileList->SelectedRow();
    m_fileInfo->SetSourceFile(row >= 0 && row < m_files.count() ? m_files.row(row).Record->SourceFile : QString());
    m_fileInfo->exec();
}

void TfrmMain::OpenCropEditor()
{
    StopPreview();
    const int row = m_fileList->SelectedRow();
    if (m_adder || row < 0)
        return;
    // A new editor each time: every opening starts from the window's own first state.
    delete m_crop;
    m_crop = new TfrmCrop(*m_files.row(row).Record, this);
    m_crop->exec();
    SaveListNow();
    // The editor may have changed the stored volume and mute.
    m_preview->ReloadVolume();
}

void TfrmMain::OpenTrimEditor()
{
    StopPreview();
    const int row = m_fileList->SelectedRow();
    if (m_adder || row < 0)
        return;
    if (!m_trim)
        m_trim = new TfrmTrim(this);
    m_trim->EditRow(m_model, row);
    SaveListNow();
}

void TfrmMain::OpenWatermarkEditor()
{
    StopPreview();
    const int row = m_fileList->SelectedRow();
    if (m_adder || row < 0 || row >= m_files.count())
        return;
    // A fresh editor for every use: the old one goes first.
    delete m_waterMark;
    m_waterMark = new TfrmWaterMark(*m_files.row(row).Record, this);
    m_waterMark->exec();
    SaveListNow();
}

void TfrmMain::HelpClick()
{
    platform::CurrentShell().openUrl(GlobalObject->HelpUrl());
}

void TfrmMain::SupportClick()
{
    platform::CurrentShell().openUrl(kSupportUrl);
}

void TfrmMain::WebsiteClick()
{
    platform::CurrentShell().openUrl(GlobalObject->WebsiteUrl());
}

void TfrmMain::AboutClick()
{
    if (!m_about)
        m_about = new TfrmAbout(this);
    m_about->exec();
}

// --- preview -------------------------------------------------------------------------

void TfrmMain::imgbtnPlayClick()
{
    if (!m_adder)
        m_preview->imgbtnPlayClick();
}

void TfrmMain::StopPreview()
{
    m_preview->imgbtnStopClick();
}

void TfrmMain::ProgressSnapshot()
{
    // Before the engine has shown anything there is nothing to save.
    if (m_previewBitmap.isNull() || !m_progress)
        return;
    ReportErrors([this] { WriteSnapshot(m_previewBitmap.copy(), m_progress->PreviewImage().copy()); });
}
