#include "gui/main/winMain.h"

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
#include "jobs/DurationReader.h"
#include "jobs/Preferences.h"
#include "jobs/ProgressText.h"
#include "jobs/SavedList.h"
#include "jobs/Snapshot.h"
#include "jobs/WindowRules.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

using namespace SettingsKeys;

namespace {

const QString kSupportUrl = QStringLiteral("https://www.vintra.example/support/");
// The window's first size, now its smallest: everything fits at it.
constexpr QSize kMinimumSize(920, 570);
// The preview panel at the smallest window, and the track bar's inset under it. A
// larger window gives the panel all the height it gains and two fifths of the width.
constexpr QSize kPanelSize(385, 278);
constexpr int kTrackBarInset = 13;
constexpr int kPanelShareOfWidth = 5; // one part in this many, times two
// The saved list gathers the changes of this long into one write.
constexpr int kListSaveGatherMs = 500;

QToolButton *ToolButton(const char *name, const QString &text, const QString &picture, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(skin::Icon(picture));
    button->setIconSize(QSize(28, 28));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setProperty("role", QStringLiteral("tool"));
    button->setMinimumWidth(62);
    return button;
}

QToolButton *MenuButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setProperty("role", QStringLiteral("menu"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QToolButton *ImageButton(const char *name, const QString &picture, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    skin::SetupImageButton(button, picture, hint, 20);
    return button;
}

// A button whose menu or dialog took the mouse does not hear the mouse leave it, and
// would stay lit after the menu or dialog has gone: it is told, unless the pointer is
// really over it.
void ForgetHoverUnlessUnderPointer(QWidget *button)
{
    if (button->rect().contains(button->mapFromGlobal(QCursor::pos())))
        return;
    button->setAttribute(Qt::WA_UnderMouse, false);
    button->update();
}

QAction *AddAction(QMenu *menu, const QString &text, QObject *receiver, void (TfrmMain::*slot)())
{
    QAction *action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, static_cast<TfrmMain *>(receiver), slot);
    return action;
}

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

// --- building the window -------------------------------------------------------------

void TfrmMain::BuildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);

    m_lvFIles = new TFileListView(central);
    m_lvFIles->setModel(&m_model);

    // The selected row's state and why, readable without hovering over it.
    m_lblRowState = new QLabel(central);
    m_lblRowState->setObjectName(QStringLiteral("lblRowState"));
    m_lblRowState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *listColumn = new QVBoxLayout;
    listColumn->setSpacing(2);
    listColumn->addWidget(m_lvFIles, 1);
    listColumn->addWidget(m_lblRowState);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(10, 8, 10, 0);
    middle->setSpacing(10);
    // The list takes what the preview leaves; the preview grows with the window too
    // (resizeEvent).
    middle->addLayout(listColumn, 1);
    middle->addWidget(BuildPreviewArea(), 0);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(BuildMenuBar());
    layout->addWidget(BuildToolBar());
    layout->addLayout(middle, 1);
    layout->addWidget(BuildOutputArea());

    BuildMenus();

    connect(m_lvFIles, &TFileListView::filesDropped, this, &TfrmMain::AddPaths);
    connect(m_lvFIles, &TFileListView::deletePressed, this, &TfrmMain::RemoveSelected);
    connect(m_lvFIles, &TFileListView::enterPressed, this, &TfrmMain::imgbtnPlayClick);
    connect(m_lvFIles, &TFileListView::rowDoubleClicked, this, &TfrmMain::imgbtnPlayClick);
    connect(m_lvFIles, &TFileListView::listClicked, this, &TfrmMain::lvFIlesClick);
    connect(m_lvFIles->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmMain::UpdateRowState);
    connect(m_lvFIles->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmMain::UpdateRowState);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &TfrmMain::UpdateRowState);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &TfrmMain::UpdateRowState);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &TfrmMain::UpdateRowState);
    connect(m_lvFIles, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_editMenu->popup(m_lvFIles->viewport()->mapToGlobal(pos)); });

    // The list is saved as it changes, so that an unclean end never loses it: at most
    // once in kListSaveGatherMs, so that progress reports during a batch and rows added
    // one by one do not write the whole list each time.
    m_listSave = new QTimer(this);
    m_listSave->setSingleShot(true);
    m_listSave->setInterval(kListSaveGatherMs);
    connect(m_listSave, &QTimer::timeout, this, &TfrmMain::SaveListNow);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_model, signal, this, &TfrmMain::ScheduleListSave);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &TfrmMain::ScheduleListSave);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &TfrmMain::ScheduleListSave);

    setMinimumSize(kMinimumSize);
    resize(kMinimumSize);
    UpdateListButtons();
}

QWidget *TfrmMain::BuildMenuBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(2);

    m_lblAppName = new QLabel(bar);
    m_lblAppName->setObjectName(QStringLiteral("lbl_appname"));
    row->addWidget(m_lblAppName);
    row->addSpacing(16);

    m_fileMenu = new QMenu(this);
    m_fileMenu->setObjectName(QStringLiteral("suiPopupMenuFile"));
    m_editMenu = new QMenu(this);
    m_editMenu->setObjectName(QStringLiteral("suiPopupMenuEdit"));
    m_helpMenu = new QMenu(this);
    m_helpMenu->setObjectName(QStringLiteral("suiPopupMenuHelp"));

    // A menu button opens its menu below itself; a click while the menu is open closes
    // it without opening it again.
    const struct
    {
        const char *name;
        const char *text;
        QMenu *menu;
    } menus[] = {{"menubtnFile", QT_TR_NOOP("File"), m_fileMenu}, {"menubtnEdit", QT_TR_NOOP("Edit"), m_editMenu}};
    for (const auto &m : menus) {
        QToolButton *button = MenuButton(m.name, tr(m.text), bar);
        button->setMenu(m.menu);
        button->setPopupMode(QToolButton::InstantPopup);
        connect(m.menu, &QMenu::aboutToHide, button, [button] { ForgetHoverUnlessUnderPointer(button); });
        row->addWidget(button);
    }
    QToolButton *preference = MenuButton("menubtnPreference", tr("Preference"), bar);
    connect(preference, &QToolButton::clicked, this, [this, preference] {
        PreferenceClick();
        ForgetHoverUnlessUnderPointer(preference);
    });
    row->addWidget(preference);
    QToolButton *help = MenuButton("menubtnHelp", tr("Help"), bar);
    help->setMenu(m_helpMenu);
    help->setPopupMode(QToolButton::InstantPopup);
    connect(m_helpMenu, &QMenu::aboutToHide, help, [help] { ForgetHoverUnlessUnderPointer(help); });
    row->addWidget(help);
    QToolButton *website = MenuButton("menubtnWebsite", tr("Website"), bar);
    connect(website, &QToolButton::clicked, this, [this, website] {
        WebsiteClick();
        ForgetHoverUnlessUnderPointer(website);
    });
    row->addWidget(website);
    row->addStretch(1);
    return bar;
}

QWidget *TfrmMain::BuildToolBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    m_btnAdd = ToolButton("btnAdd", tr("Add"), QStringLiteral("add"), bar);
    m_btnRemove = ToolButton("btnRemove", tr("Remove"), QStringLiteral("remove"), bar);
    m_btnClear = ToolButton("btnClear", tr("Clear"), QStringLiteral("clear"), bar);
    m_btnSettings = ToolButton("btnSettings", tr("Settings"), QStringLiteral("settings"), bar);
    m_btnEdit = ToolButton("btnEdit", tr("Edit"), QStringLiteral("edit"), bar);
    m_btnStart = ToolButton("btnStart", tr("Start"), QStringLiteral("start"), bar);
    m_btnExit = ToolButton("btnExit", tr("Exit"), QStringLiteral("exit"), bar);
    m_btnAdd->setToolTip(tr("Add files (Ctrl+O)"));
    m_btnStart->setToolTip(tr("Convert every checked file"));
    m_btnEdit->setMenu(m_editMenu);
    m_btnEdit->setPopupMode(QToolButton::InstantPopup);
    connect(m_editMenu, &QMenu::aboutToHide, m_btnEdit, [this] { ForgetHoverUnlessUnderPointer(m_btnEdit); });

    auto separator = [bar, row] {
        auto *line = new QFrame(bar);
        line->setFrameShape(QFrame::VLine);
        line->setStyleSheet(QStringLiteral("color: #d5dce7;"));
        row->addWidget(line);
    };
    row->addWidget(m_btnAdd);
    row->addWidget(m_btnRemove);
    row->addWidget(m_btnClear);
    separator();
    row->addWidget(m_btnSettings);
    row->addWidget(m_btnEdit);
    separator();
    row->addWidget(m_btnStart);
    row->addStretch(1);
    row->addWidget(m_btnExit);

    connect(m_btnAdd, &QToolButton::clicked, this, &TfrmMain::AddFiles);
    connect(m_btnRemove, &QToolButton::clicked, this, &TfrmMain::RemoveSelected);
    connect(m_btnClear, &QToolButton::clicked, this, &TfrmMain::ClearList);
    connect(m_btnSettings, &QToolButton::clicked, this, &TfrmMain::btnSettingsClick);
    connect(m_btnStart, &QToolButton::clicked, this, &TfrmMain::StartBatch);
    connect(m_btnExit, &QToolButton::clicked, this, &QWidget::close);
    return bar;
}

QWidget *TfrmMain::BuildPreviewArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("previewArea"));
    m_pan1 = new TVideoSurfaceWidget(area);
    m_pan1->setObjectName(QStringLiteral("pan1"));
    m_pan1->setFixedSize(kPanelSize);

    m_trcPreview = new TTrackBar2(area);
    m_trcPreview->setObjectName(QStringLiteral("trcPreview"));
    m_trcPreview->setFixedWidth(kPanelSize.width() - kTrackBarInset);
    m_trcPreview->setEnabled(false);

    m_imgbtnPre = ImageButton("imgbtnPre", QStringLiteral("prev"), tr("Previous file"), area);
    m_imgbtnPlay = ImageButton("imgbtnPlay", QStringLiteral("play"), tr("Play (Space)"), area);
    m_imgbtnPause = ImageButton("imgbtnPause", QStringLiteral("pause"), tr("Pause (Space)"), area);
    m_imgbtnStop = ImageButton("imgbtnStop", QStringLiteral("stop"), tr("Stop"), area);
    m_imgbtnNext = ImageButton("imgbtnNext", QStringLiteral("next"), tr("Next file"), area);
    m_imgbtnSnap = ImageButton("imgbtnSnap", QStringLiteral("snapshot"), tr("Save snapshot picture"), area);
    m_imgbtnMute = ImageButton("imgbtnMute", QStringLiteral("volume"), tr("Mute"), area);
    m_trcVolume = new TTrackBar2(area);
    m_trcVolume->setObjectName(QStringLiteral("trcVolume"));
    m_trcVolume->setFixedWidth(70);
    m_trcVolume->SetThumbPicture(skin::Pixmap(QStringLiteral("thumb"), QSize(13, 13)));
    m_lblTime = new QLabel(PlayerTimeText(0), area);
    m_lblTime->setObjectName(QStringLiteral("lblTime"));
    m_lblTime->setToolTip(
        tr("The time of the picture shown.\nClick the picture, then: Space plays and pauses;\ncomma and "
           "full stop step one picture back and forward,\nand so do the arrow keys while paused"));
    m_lblPTS = new QLabel(PlayerTimeText(0), area);
    m_lblPTS->setObjectName(QStringLiteral("lblPTS"));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton *b : {m_imgbtnPre, m_imgbtnPlay, m_imgbtnPause, m_imgbtnStop, m_imgbtnNext, m_imgbtnSnap})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_imgbtnMute);
    buttons->addWidget(m_trcVolume);

    auto *times = new QHBoxLayout;
    times->setSpacing(0);
    times->addStretch(1);
    times->addWidget(m_lblTime);
    times->addWidget(new QLabel(QStringLiteral(" / "), area));
    times->addWidget(m_lblPTS);

    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_pan1);
    layout->addWidget(m_trcPreview, 0, Qt::AlignHCenter);
    layout->addLayout(times);
    layout->addLayout(buttons);
    layout->addStretch(1);

    TMainPreview::List list;
    list.count = [this] { return m_files.count(); };
    list.selected = [this] { return m_lvFIles->SelectedRow(); };
    list.select = [this](int row) { m_lvFIles->SelectRow(row); };
    list.caption = [this](int row) { return m_files.row(row).Caption; };
    list.addThenPlay = [this] {
        m_playAfterAdd = true;
        AddFiles();
    };
    m_preview = new TMainPreview({m_pan1, m_trcPreview, m_trcVolume, m_imgbtnPre, m_imgbtnPlay, m_imgbtnPause,
                                  m_imgbtnStop, m_imgbtnNext, m_imgbtnSnap, m_imgbtnMute, m_lblTime, m_lblPTS},
                                 m_player, std::move(list), this);
    return area;
}

QWidget *TfrmMain::BuildOutputArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("outputArea"));
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(10, 10, 10, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    TPickerConfig config;
    config.MemoWidth = 334;
    config.ButtonWidth = 16;
    config.OpensUpwards = true;
    config.HeightCap = 422;
    config.MainWindow = true;
    m_picker = new TFormatPicker(config, centralWidget(), area);
    connect(m_picker, &TFormatPicker::formatPicked, this,
            [](const QString &name, int code) { ReportErrors([&] { WriteCurrentFormat(name, code); }); });

    auto *btnOptions = new QPushButton(tr("Settings"), area);
    btnOptions->setObjectName(QStringLiteral("btnOptions"));
    connect(btnOptions, &QPushButton::clicked, this, &TfrmMain::btnOptionsClick);

    m_edDirectory = new QLineEdit(area);
    m_edDirectory->setObjectName(QStringLiteral("edDirectory"));
    m_edDirectory->setReadOnly(true);
    m_edDirectory->setFixedWidth(config.MemoWidth + config.ButtonWidth);
    auto *btnBrows = new QPushButton(tr("Browse"), area);
    btnBrows->setObjectName(QStringLiteral("btnBrows"));
    auto *btnOpen = new QPushButton(tr("Open"), area);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    connect(btnBrows, &QPushButton::clicked, this, &TfrmMain::btnBrowsClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmMain::btnOpenClick);

    auto *formatLabel = new QLabel(tr("Output Format:"), area);
    auto *dirLabel = new QLabel(tr("Output Directory:"), area);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(m_picker, 0, 1);
    grid->addWidget(btnOptions, 0, 2, Qt::AlignLeft);
    grid->addWidget(dirLabel, 1, 0);
    grid->addWidget(m_edDirectory, 1, 1);
    auto *dirButtons = new QHBoxLayout;
    dirButtons->setSpacing(6);
    dirButtons->addWidget(btnBrows);
    dirButtons->addWidget(btnOpen);
    grid->addLayout(dirButtons, 1, 2);
    grid->setColumnStretch(3, 1);
    return area;
}

void TfrmMain::BuildMenus()
{
    QAction *add = AddAction(m_fileMenu, tr("&Add"), this, &TfrmMain::AddFiles);
    add->setShortcut(QKeySequence::Open);
    add->setShortcutVisibleInContextMenu(true);
    // The window carries the action too, so that its shortcut works with the menu shut
    // (a second shortcut for the same keys would make both ambiguous, and neither fire).
    addAction(add);
    AddAction(m_fileMenu, tr("&Remove"), this, &TfrmMain::RemoveSelected);
    AddAction(m_fileMenu, tr("&Clear"), this, &TfrmMain::ClearList);
    AddAction(m_fileMenu, tr("&Start"), this, &TfrmMain::StartBatch);
    m_fileMenu->addSeparator();
    AddAction(m_fileMenu, tr("Se&ttings"), this, &TfrmMain::btnSettingsClick);
    QAction *exit = m_fileMenu->addAction(tr("&Exit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    AddAction(m_editMenu, tr("&Crop"), this, &TfrmMain::Crop2Click);
    AddAction(m_editMenu, tr("&Trim"), this, &TfrmMain::Trim1Click);
    AddAction(m_editMenu, tr("&Video Effect && Water Mark"), this, &TfrmMain::WaterMark1Click);
    m_editMenu->addSeparator();
    AddAction(m_editMenu, tr("&Add"), this, &TfrmMain::AddFiles);
    AddAction(m_editMenu, tr("&Remove"), this, &TfrmMain::RemoveSelected);
    AddAction(m_editMenu, tr("&Clear"), this, &TfrmMain::ClearList);
    AddAction(m_editMenu, tr("&Start"), this, &TfrmMain::StartBatch);
    m_editMenu->addSeparator();
    AddAction(m_editMenu, tr("Video &Infomation"), this, &TfrmMain::FileInfoClick);
    connect(m_editMenu, &QMenu::aboutToShow, this, &TfrmMain::EditMenuPopup);

    AddAction(m_helpMenu, tr("&Help"), this, &TfrmMain::HelpClick);
    m_helpMenu->addSeparator();
    AddAction(m_helpMenu, tr("&Support and Contact"), this, &TfrmMain::SupportClick);
    AddAction(m_helpMenu, tr("&About"), this, &TfrmMain::AboutClick);
}

// --- showing and closing -------------------------------------------------------------

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const QSize grown = (size() - kMinimumSize).expandedTo(QSize(0, 0));
    const QSize panel(kPanelSize.width() + grown.width() * 2 / kPanelShareOfWidth,
                      kPanelSize.height() + grown.height());
    m_pan1->setFixedSize(panel);
    m_trcPreview->setFixedWidth(panel.width() - kTrackBarInset);
}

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
    m_edDirectory->setText(
        GlobalObject->Settings().readString(SettingsSection, OutPutDir, platform::DefaultOutputDir()));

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
        if (m_lvFIles->SelectedRow() < 0)
            m_lvFIles->SelectRow(0);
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
    if (m_adding) {
        // Adding runs its own loop on this thread: let it end first, then close.
        event->ignore();
        m_closeAfterAdding = true;
        return;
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
    if (m_adding || !m_engine.LoadAVLib(QStringLiteral("LibAV")))
        return;
    // The dialog opens where the last Add left it, with the filter chosen then.
    IniFile settings = GlobalObject->Settings();
    platform::FileOpenRequest request;
    request.caption = tr("Open");
    request.filter = AddFilesFilter();
    request.multiple = true;
    request.directory = settings.readString(SettingsSection, SettingsKeys::LastAddDir, QString());
    request.selectedFilter = settings.readString(SettingsSection, SettingsKeys::LastAddFilter, QString());
    QString chosenFilter = request.selectedFilter;
    request.chosenFilter = &chosenFilter;
    const QStringList paths = platform::CurrentShell().openFiles(request);
    if (paths.isEmpty())
        return;
    ReportErrors([&] {
        settings.writeString(SettingsSection, SettingsKeys::LastAddDir, QFileInfo(paths.first()).absolutePath());
        settings.writeString(SettingsSection, SettingsKeys::LastAddFilter, chosenFilter);
    });
    AddCandidates(CandidatePaths(m_files, paths), UnreadablePaths(paths));
    if (m_playAfterAdd) {
        m_playAfterAdd = false;
        imgbtnPlayClick();
    }
}

void TfrmMain::AddPaths(const QStringList &paths)
{
    if (m_adding || !m_engine.LoadAVLib(QStringLiteral("LibAV")))
        return;
    const QStringList expanded = ExpandDroppedPaths(paths);
    AddCandidates(CandidatePaths(m_files, expanded), UnreadablePaths(expanded));
}

void TfrmMain::AddCandidates(const QStringList &candidates, QStringList notAdded)
{
    m_engine.ClearTasks();
    // The files that cannot be read are said once, after the others are in.
    auto tellNotAdded = [&notAdded, this] {
        if (!notAdded.isEmpty())
            platform::MessageBox(NotAddedText(notAdded), tr("Warning"), platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
        notAdded.clear();
    };
    if (candidates.isEmpty()) {
        tellNotAdded();
        return;
    }
    const TAddSettings settings = ReadAddSettings();
    m_adding = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);

    // The files are opened on worker threads, several at once; rows are added here in
    // the order of the selection as soon as the files before them are known. A box with
    // Cancel shows up only when this takes longer than half a second.
    QEventLoop loop;
    TDurationReader reader(candidates, DurationReaderThreads());
    QProgressDialog progress(tr("Adding files..."), tr("Cancel"), 0, int(candidates.size()), this);
    progress.setObjectName(QStringLiteral("addProgress"));
    progress.setWindowTitle(tr("Add"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    int next = 0;
    bool draining = false;
    auto drain = [&] {
        if (draining)
            return; // the progress box may handle events while it updates
        draining = true;
        const int before = next;
        // A slice at a time, so that the window answers between slices.
        QElapsedTimer slice;
        slice.start();
        while (next < reader.Count() && slice.elapsed() < 20) {
            const TDurationReader::Result result = reader.At(next);
            if (!result.Ready)
                break;
            if (result.Opened) {
                m_model.AppendRow(MakeFileRow(reader.Path(next), result.Duration, settings));
                UpdateListButtons();
            } else {
                notAdded << reader.Path(next) + QStringLiteral(": ") + NotMediaReason();
            }
            ++next;
        }
        if (next != before)
            progress.setValue(next);
        if (progress.wasCanceled() || m_closeAfterAdding)
            reader.Cancel();
        if (next == reader.Count() || (reader.Cancelled() && reader.Finished() && !reader.At(next).Ready))
            loop.quit();
        draining = false;
    };
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, drain);
    poll.start(15);
    drain();
    if (next < reader.Count())
        loop.exec();
    poll.stop();
    progress.close();

    m_engine.ClearTasks();
    if (m_files.count() > 0 && m_lvFIles->SelectedRow() < 0)
        m_lvFIles->SelectRow(0);
    m_lvFIles->viewport()->update();
    lvFIlesClick();
    QApplication::restoreOverrideCursor();
    m_adding = false;
    tellNotAdded();
    if (std::exchange(m_closeAfterAdding, false))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmMain::RemoveSelected()
{
    if (m_adding)
        return;
    const int i = m_lvFIles->SelectedRow();
    if (i < 0)
        return;
    m_model.RemoveRowAt(i);
    if (m_files.count() == 0)
        StopPreview();
    else
        m_lvFIles->SelectRow(std::min(i, m_files.count() - 1));
    UpdateListButtons();
    lvFIlesClick();
    m_lvFIles->viewport()->update();
}

void TfrmMain::ClearList()
{
    if (m_adding || m_files.count() == 0)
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
    const bool row = m_files.count() > 0 && m_lvFIles->SelectedRow() >= 0;
    for (QAction *action : m_editMenu->actions()) {
        if (action->isSeparator())
            continue;
        action->setEnabled(row || action->text() == tr("&Add"));
    }
}

// --- the batch -----------------------------------------------------------------------

void TfrmMain::StartBatch()
{
    if (m_adding || m_engine.Working())
        return;
    // Problems that change a row's output (a watermark picture that is gone) are said
    // per row before anything starts; the user decides whether to go on.
    const std::vector<TRowProblem> problems = PreBatchProblems(m_files);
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
    ReportErrors([&] {
        built = BuildBatch(
            m_files, m_engine, m_taskRows, [this] { StopPreview(); }, &failed);
    });
    if (!built)
        return;
    m_batchRows.clear();
    m_preWarnings.clear();
    for (int row = 0; row < m_files.count(); ++row)
        if (m_files.row(row).Checked) {
            m_batchRows.push_back(row);
            m_files.row(row).Outcome = TRowOutcome{};
        }
    for (const TRowProblem &p : problems)
        m_preWarnings.insert(p.Row, p.Reason);
    for (const TRowProblem &f : failed)
        SetRowOutcome(f.Row, {TRowState::Error, f.Reason});
    if (m_taskRows.empty()) {
        ShowBatchSummary();
        return;
    }
    ConnectFrameHook(m_engine, m_files, m_taskRows);
    if (!m_progress) {
        m_progress = new TfrmProgress(m_engine, m_previewBitmap, this);
        connect(m_progress, &TfrmProgress::snapshotClicked, this, &TfrmMain::ProgressSnapshot);
        // Another running file is shown: only its pictures are painted from now on.
        connect(m_progress, &TfrmProgress::shownTaskChanged, this, [this] { m_previewBitmap = QImage(); });
    }
    m_progress->BeginBatch(ExpectedTaskLengths(m_engine), FilesAtOnceForBatch(m_engine));
    m_anyFinished = false;
    m_previewBitmap = QImage();
    for (QToolButton *b : {m_btnAdd, m_btnRemove, m_btnClear, m_btnStart})
        b->setEnabled(false);
    m_progress->exec();
    // A cancelled run ends while the window closes; its end notification may still be
    // on its way to this thread: take it now, so the batch is over when Start returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TfrmMain::CCAVCProgress(const TProgressInfo &info)
{
    if (!m_progress || info.TaskIndex < 0 || size_t(info.TaskIndex) >= m_taskRows.size())
        return;
    const int row = m_taskRows[size_t(info.TaskIndex)];
    const TProgressTexts texts = ProgressTextsFor(info, int(m_taskRows.size()), m_files.row(row).Caption);
    m_model.SetSubItem(row, TFileListModel::Progress, QString::number(texts.Percent) + QLatin1Char('%'));
    m_progress->ShowTaskProgress(info, texts, QFileInfo(m_files.row(row).Caption).fileName());
}

void TfrmMain::CCAVCTerminate(const TTerminateInfo &info)
{
    if (info.TaskIndex < 0) {
        RunEnded();
        return;
    }
    if (size_t(info.TaskIndex) >= m_taskRows.size())
        return;
    // Each task marks its own row: several may end in any order.
    const int row = m_taskRows[size_t(info.TaskIndex)];
    const bool cancelled = m_progress && m_progress->Cancelled();
    const TRowOutcome outcome =
        OutcomeOfEnd(info, cancelled, StatedOutputLength(*m_files.row(row).Record), m_preWarnings.value(row));
    if (info.Finished)
        m_anyFinished = true;
    SetRowOutcome(row, outcome);
    if (m_progress && (info.Finished || info.Exception))
        m_progress->TaskEnded(info.TaskIndex, info.Finished);
}

void TfrmMain::SetRowOutcome(int row, const TRowOutcome &outcome)
{
    m_files.row(row).Outcome = outcome;
    m_model.SetSubItem(row, TFileListModel::Progress, OutcomeColumnText(outcome), outcome.Reason);
}

void TfrmMain::RunEnded()
{
    // The end notification comes before the engine's own thread has quite finished.
    m_engine.Stop(true);
    UpdateListButtons();
    m_btnAdd->setEnabled(true);
    m_engine.ClearTasks();
    const bool cancelled = m_progress && m_progress->Cancelled();
    const bool openFolder = m_progress && m_progress->OpenFolderWhenDone();
    const bool shutDown = m_progress && m_progress->ShutDownWhenDone();
    // Tasks a cancel kept from starting say so too.
    for (const int row : m_taskRows)
        if (m_files.row(row).Outcome.State == TRowState::None)
            SetRowOutcome(row, StoppedOutcome(cancelled));
    if (m_progress)
        m_progress->close();
    ShowBatchSummary();
    if (cancelled)
        return;
    if (openFolder && m_anyFinished)
        btnOpenClick();
    if (shutDown)
        ShutDownComputer();
}

void TfrmMain::ShowBatchSummary()
{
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
    const int row = m_lvFIles->SelectedRow();
    if (row < 0 || row >= m_files.count() || m_files.row(row).Outcome.State == TRowState::None) {
        m_lblRowState->clear();
        m_lblRowState->setToolTip(QString());
        return;
    }
    const TFileRow &r = m_files.row(row);
    const QString line = QFileInfo(r.Caption).fileName() + QStringLiteral(": ") + OutcomeLine(r.Outcome);
    m_lblRowState->setToolTip(line);
    m_lblRowState->setText(m_lblRowState->fontMetrics().elidedText(line, Qt::ElideRight, m_lvFIles->width()));
}

void TfrmMain::ShutDownComputer()
{
    if (platform::CurrentShell().confirmShutDown(30))
        platform::CurrentShell().shutDown();
}

void TfrmMain::CCAVCPreviewBitmap(const TPreviewInfo &info)
{
    if (info.Bitmap.width() <= 0 || info.Bitmap.height() <= 0 || !m_previewBitmapExists)
        return;
    if (m_progress && m_progress->ShownTask() >= 0 && info.TaskIndex != m_progress->ShownTask())
        return;
    m_previewBitmap = info.Bitmap;
}

// --- output folder -------------------------------------------------------------------

void TfrmMain::btnOpenClick()
{
    const QString dir = GlobalObject->Settings().readString(SettingsSection, OutPutDir, platform::DefaultOutputDir());
    if (m_edDirectory->text().size() > 2)
        platform::CurrentShell().openFolder(dir);
}

void TfrmMain::btnBrowsClick()
{
    ReportErrors([this] {
        if (const auto dir = BrowseForFolder(m_edDirectory->text(), QString::fromLatin1(OutPutDir)))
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
    const int row = m_lvFIles->SelectedRow();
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
    const int row = m_lvFIles->SelectedRow();
    m_fileInfo->SetSourceFile(row >= 0 && row < m_files.count() ? m_files.row(row).Record->SourceFile : QString());
    m_fileInfo->exec();
}

void TfrmMain::Crop2Click()
{
    StopPreview();
    const int row = m_lvFIles->SelectedRow();
    if (m_adding || row < 0)
        return;
    // A new editor each time: every opening starts from the window's own first state.
    delete m_crop;
    m_crop = new TfrmCrop(*m_files.row(row).Record, this);
    m_crop->exec();
    SaveListNow();
    // The editor may have changed the stored volume and mute.
    m_preview->ReloadVolume();
}

void TfrmMain::Trim1Click()
{
    StopPreview();
    const int row = m_lvFIles->SelectedRow();
    if (m_adding || row < 0)
        return;
    if (!m_trim)
        m_trim = new TfrmTrim(this);
    m_trim->EditRow(m_model, row);
    SaveListNow();
}

void TfrmMain::WaterMark1Click()
{
    StopPreview();
    const int row = m_lvFIles->SelectedRow();
    if (row < 0 || row >= m_files.count())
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
    if (!m_adding)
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
