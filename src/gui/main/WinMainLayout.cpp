// The main window's controls, menus and layout.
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

namespace {

// The window's first size, now its smallest: everything fits at it.
constexpr QSize kMinimumSize(920, 570);
// The preview panel at the smallest window, and the track bar's inset under it. A
// larger window gives the panel all the height it gains and two fifths of the width.
constexpr QSize kPanelSize(385, 278);
// The track bar is this much narrower than the panel: 385 - 13 = 372 at the smallest window.
constexpr int kTrackBarInset = 13;
// With 5, the panel gains two fifths of the extra width: a window 100 wider makes the panel 100 *
// 2 / 5 = 40 wider.
constexpr int kPanelShareOfWidth = 5; // one part in this many, times two
// The saved list gathers the changes of this long into one write.
constexpr int kListSaveGatherMs = 500;

QToolButton *ToolButton(const char *name, const QString &text, const QString &picture, QWidget *parent)
{
    // The toolbar's buttons show a 28-pixel icon over their text, and the text doubles as the
    // tooltip. The "role" property of "tool" can be matched by style rules, and the minimum width
    // of 62 keeps short labels from making narrow buttons.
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
    // A text-only button, marked with the role "menu" for style rules.
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setProperty("role", QStringLiteral("menu"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QToolButton *ImageButton(const char *name, const QString &picture, const QString &hint, QWidget *parent)
{
    // The skin sets the picture and the hint, at size 20.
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
    // The global pointer position is mapped into the button's own coordinates. Only when it lies
    // outside the button is WA_UnderMouse cleared and a repaint asked for.
    if (button->rect().contains(button->mapFromGlobal(QCursor::pos())))
        return;
    button->setAttribute(Qt::WA_UnderMouse, false);
    button->update();
}

QAction *AddAction(QMenu *menu, const QString &text, QObject *receiver, void (TfrmMain::*slot)())
{
    // The receiver is cast to TfrmMain, so it must be the main window. The action is returned so
    // that a caller may set more on it.
    QAction *action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, static_cast<TfrmMain *>(receiver), slot);
    return action;
}

} // namespace

// --- building the window -------------------------------------------------------------

void TfrmMain::BuildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);

    m_fileList = new TFileListView(central);
    // The model is set before the selection model is connected below, because a view gets its
    // selection model from setModel.
    m_fileList->setModel(&m_model);

    // The selected row's state and why, readable without hovering over it.
    m_lblRowState = new QLabel(central);
    m_lblRowState->setObjectName(QStringLiteral("lblRowState"));
    m_lblRowState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The list takes all spare height in its column, and the state label sits under it.
    auto *listColumn = new QVBoxLayout;
    listColumn->setSpacing(2);
    listColumn->addWidget(m_fileList, 1);
    listColumn->addWidget(m_lblRowState);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(10, 8, 10, 0);
    middle->setSpacing(10);
    // The list takes what the preview leaves; the preview grows with the window too
    // (resizeEvent).
    middle->addLayout(listColumn, 1);
    middle->addWidget(BuildPreviewArea(), 0);

    // Stacked top to bottom are the menu bar, the toolbar, the list and preview row, and the
    // output area. Only the middle row has a stretch, so it alone takes the height a larger window
    // gains.
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(BuildMenuBar());
    layout->addWidget(BuildToolBar());
    layout->addLayout(middle, 1);
    layout->addWidget(BuildOutputArea());

    // BuildMenus must come after BuildMenuBar, which creates the three menus it fills.
    BuildMenus();

    connect(m_fileList, &TFileListView::filesDropped, this, &TfrmMain::AddPaths);
    connect(m_fileList, &TFileListView::deletePressed, this, &TfrmMain::RemoveSelected);
    connect(m_fileList, &TFileListView::enterPressed, this, &TfrmMain::imgbtnPlayClick);
    connect(m_fileList, &TFileListView::rowDoubleClicked, this, &TfrmMain::imgbtnPlayClick);
    connect(m_fileList, &TFileListView::listClicked, this, &TfrmMain::lvFIlesClick);
    // The label follows both a new selection and model changes, so a selected row's outcome shows
    // as soon as a batch report changes it.
    connect(m_fileList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmMain::UpdateRowState);
    connect(m_fileList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmMain::UpdateRowState);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &TfrmMain::UpdateRowState);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &TfrmMain::UpdateRowState);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &TfrmMain::UpdateRowState);
    // A right click on the list opens the same Edit menu, at the click mapped from the viewport to
    // screen coordinates.
    connect(m_fileList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_editMenu->popup(m_fileList->viewport()->mapToGlobal(pos)); });

    // The list is saved as it changes, so that an unclean end never loses it: at most
    // once in kListSaveGatherMs, so that progress reports during a batch and rows added
    // one by one do not write the whole list each time.
    m_listSave = new QTimer(this);
    // Each model change calls ScheduleListSave, and SaveListNow runs when this single-shot timer
    // times out.
    m_listSave->setSingleShot(true);
    m_listSave->setInterval(kListSaveGatherMs);
    connect(m_listSave, &QTimer::timeout, this, &TfrmMain::SaveListNow);
    // rowsRemoved also reaches UpdateRowState through the connection above; both receivers run.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_model, signal, this, &TfrmMain::ScheduleListSave);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &TfrmMain::ScheduleListSave);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &TfrmMain::ScheduleListSave);

    // The window opens at its minimum size, so resizeEvent first finds no growth and the panel
    // keeps kPanelSize.
    setMinimumSize(kMinimumSize);
    resize(kMinimumSize);
    UpdateListButtons();
}

QWidget *TfrmMain::BuildMenuBar()
{
    // The menu bar holds the application name label, a gap, then File, Edit, Preference, Help and
    // Website, with a stretch after them that keeps them at the left.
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
        // InstantPopup opens the menu on press, with no separate arrow part.
        button->setPopupMode(QToolButton::InstantPopup);
        connect(m.menu, &QMenu::aboutToHide, button, [button] { ForgetHoverUnlessUnderPointer(button); });
        row->addWidget(button);
    }
    QToolButton *preference = MenuButton("menubtnPreference", tr("Preference"), bar);
    // Preference has no menu: it runs its handler on click and clears the hover once the handler
    // returns.
    connect(preference, &QToolButton::clicked, this, [this, preference] {
        PreferenceClick();
        ForgetHoverUnlessUnderPointer(preference);
    });
    row->addWidget(preference);
    // Help opens its menu like File and Edit, but it is set up apart from the loop because it
    // comes after Preference.
    QToolButton *help = MenuButton("menubtnHelp", tr("Help"), bar);
    help->setMenu(m_helpMenu);
    help->setPopupMode(QToolButton::InstantPopup);
    connect(m_helpMenu, &QMenu::aboutToHide, help, [help] { ForgetHoverUnlessUnderPointer(help); });
    row->addWidget(help);
    QToolButton *website = MenuButton("menubtnWebsite", tr("Website"), bar);
    // Website, like Preference, runs its handler and then clears the hover.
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
    // The toolbar groups Add, Remove and Clear, then Settings and Edit, then Start, each group
    // split by a line. A stretch pushes Exit to the far right.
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
    // These tooltips replace the plain text that ToolButton set, adding the shortcut and what
    // Start acts on.
    m_btnAdd->setToolTip(tr("Add files (Ctrl+O)"));
    m_btnStart->setToolTip(tr("Convert every checked file"));
    // The Edit button opens the same m_editMenu as the menu bar's Edit and the list's right click,
    // so EditMenuPopup runs whichever of them opens it.
    m_btnEdit->setMenu(m_editMenu);
    m_btnEdit->setPopupMode(QToolButton::InstantPopup);
    connect(m_editMenu, &QMenu::aboutToHide, m_btnEdit, [this] { ForgetHoverUnlessUnderPointer(m_btnEdit); });

    // Each call adds a vertical line to the row at the point reached so far, so the order of the
    // calls below sets where the lines fall.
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
    // Exit goes through QWidget::close, the same path as the window's own close button.
    connect(m_btnExit, &QToolButton::clicked, this, &QWidget::close);
    return bar;
}

QWidget *TfrmMain::BuildPreviewArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("previewArea"));
    m_previewSurface = new TVideoSurfaceWidget(area);
    m_previewSurface->setObjectName(QStringLiteral("pan1"));
    // The surface starts at the smallest window's size; resizeEvent changes it later.
    m_previewSurface->setFixedSize(kPanelSize);

    m_trcPreview = new TTrackBar2(area);
    m_trcPreview->setObjectName(QStringLiteral("trcPreview"));
    // The track bar width stays kTrackBarInset under the panel width here and in resizeEvent.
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
    layout->addWidget(m_previewSurface);
    layout->addWidget(m_trcPreview, 0, Qt::AlignHCenter);
    layout->addLayout(times);
    layout->addLayout(buttons);
    layout->addStretch(1);

    TMainPreview::List list;
    // TMainPreview reaches the file list only through these callbacks.
    list.count = [this] { return m_files.count(); };
    list.selected = [this] { return m_fileList->SelectedRow(); };
    list.select = [this](int row) { m_fileList->SelectRow(row); };
    list.caption = [this](int row) { return m_files.row(row).Caption; };
    list.addThenPlay = [this] {
        // addThenPlay sets m_playAfterAdd before AddFiles runs.
        m_playAfterAdd = true;
        AddFiles();
    };
    // The preview takes over the panel's widgets together with m_player and the list callbacks.
    m_preview = new TMainPreview({m_previewSurface, m_trcPreview, m_trcVolume, m_imgbtnPre, m_imgbtnPlay, m_imgbtnPause,
                                  m_imgbtnStop, m_imgbtnNext, m_imgbtnSnap, m_imgbtnMute, m_lblTime, m_lblPTS},
                                 m_player, std::move(list), this);
    return area;
}

QWidget *TfrmMain::BuildOutputArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("outputArea"));
    // In this grid, row 0 holds the format label, the picker and Settings. Row 1 holds the
    // directory label, the directory field, Browse and Open. The empty column 3 takes all spare
    // width, so the used columns stay at their natural widths at the left.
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
    // A picked format is written at once, and ReportErrors reports any failure.
    connect(m_picker, &TFormatPicker::formatPicked, this,
            [](const QString &name, int code) { ReportErrors([&] { WriteCurrentFormat(name, code); }); });

    auto *btnOptions = new QPushButton(tr("Settings"), area);
    btnOptions->setObjectName(QStringLiteral("btnOptions"));
    connect(btnOptions, &QPushButton::clicked, this, &TfrmMain::btnOptionsClick);

    m_edDirectory = new QLineEdit(area);
    m_edDirectory->setObjectName(QStringLiteral("edDirectory"));
    // The field is read-only, so the directory cannot be typed in.
    m_edDirectory->setReadOnly(true);
    // The field is given the picker's width, 334 + 16 = 350, so the two line up one above the
    // other.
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
    // Add, Remove, Clear and Start are one action each, shown in both menus: the File
    // menu offers them always, the Edit menu only with a row selected (Add always).
    auto listAction = [this](const QString &text, void (TfrmMain::*slot)()) {
        // Unlike AddAction, this makes an action that no menu owns yet, so the same action can be
        // put in both menus.
        auto *action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_addAction = listAction(tr("&Add"), &TfrmMain::AddFiles);
    m_addAction->setShortcut(QKeySequence::Open);
    m_addAction->setShortcutVisibleInContextMenu(true);
    // The window carries the action too, so that its shortcut works with the menu shut
    // (a second shortcut for the same keys would make both ambiguous, and neither fire).
    addAction(m_addAction);
    m_listActions = {m_addAction, listAction(tr("&Remove"), &TfrmMain::RemoveSelected),
                     listAction(tr("&Clear"), &TfrmMain::ClearList), listAction(tr("&Start"), &TfrmMain::StartBatch)};
    m_fileMenu->addActions(m_listActions);
    // Opening File enables all four shared actions again, since opening Edit may have disabled
    // some of them.
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction *action : std::as_const(m_listActions))
            action->setEnabled(true);
    });
    m_fileMenu->addSeparator();
    AddAction(m_fileMenu, tr("Se&ttings"), this, &TfrmMain::btnSettingsClick);
    QAction *exit = m_fileMenu->addAction(tr("&Exit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    AddAction(m_editMenu, tr("&Crop"), this, &TfrmMain::OpenCropEditor);
    AddAction(m_editMenu, tr("&Trim"), this, &TfrmMain::OpenTrimEditor);
    // "&&" shows one literal ampersand instead of marking a shortcut letter.
    AddAction(m_editMenu, tr("&Video Effect && Water Mark"), this, &TfrmMain::OpenWatermarkEditor);
    m_editMenu->addSeparator();
    m_editMenu->addActions(m_listActions);
    m_editMenu->addSeparator();
    AddAction(m_editMenu, tr("Video &Infomation"), this, &TfrmMain::FileInfoClick);
    // EditMenuPopup runs each time the Edit menu opens, from the menu bar, the toolbar or a right
    // click.
    connect(m_editMenu, &QMenu::aboutToShow, this, &TfrmMain::EditMenuPopup);

    AddAction(m_helpMenu, tr("&Help"), this, &TfrmMain::HelpClick);
    m_helpMenu->addSeparator();
    AddAction(m_helpMenu, tr("&Support and Contact"), this, &TfrmMain::SupportClick);
    AddAction(m_helpMenu, tr("&About"), this, &TfrmMain::AboutClick);
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The growth is clamped at zero, so a window under the minimum never shrinks the panel below
    // kPanelSize.
    const QSize grown = (size() - kMinimumSize).expandedTo(QSize(0, 0));
    // For a 1120 x 670 window, the growth is 200 x 100 and the panel is 385 + 200 * 2 / 5 = 465
    // wide and 278 + 100 = 378 high; the track bar is 452.
    const QSize panel(kPanelSize.width() + grown.width() * 2 / kPanelShareOfWidth,
                      kPanelSize.height() + grown.height());
    m_previewSurface->setFixedSize(panel);
    m_trcPreview->setFixedWidth(panel.width() - kTrackBarInset);
}
