/*
 * Builds a modal folder chooser over a QFileSystemModel rooted at "/" that lists only directories
 * and drives, with a tree, a path field and New Folder, OK and Cancel buttons. Any change of the
 * current tree item runs stview_selectdirClick, which copies the native path into the field and
 * enables or disables OK and New Folder. OK first commits an open name editor, then takes a typed
 * path through TakeTypedPath and refuses optical-disc file systems through the replaceable
 * m_fileSystemType test; only then does it store m_selectedDir and accept. m_renamedFolder pins a
 * just-named new folder so that model reloads and re-sorts reselect it.
 */
#include "gui/dialogs/WinDirectory.h"

#include "platform/Shell.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr QSize kDialogSize(322, 351);

} // namespace

TfmDirectory::TfmDirectory(QWidget *parent)
    : QDialog(parent)
    , m_model(new QFileSystemModel(this))
    , m_stview_selectdir(new QTreeView(this))
    , m_edtPath(new QLineEdit(this))
    , m_fileSystemType(platform::FileSystemType)
{
    setObjectName(QStringLiteral("fmDirectory"));
    setWindowTitle(tr("Browse"));
    setModal(true);

    // Folders only, as they are when the chooser opens: no watching for changes. Not
    // read only, so that New Folder can make one and name it; nothing else edits.
    m_model->setOption(QFileSystemModel::DontWatchForChanges);
    m_model->setReadOnly(false);
    m_model->setIconProvider(&m_icons);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QStringLiteral("/"));

    m_stview_selectdir->setObjectName(QStringLiteral("stview_selectdir"));
    m_stview_selectdir->setModel(m_model);
    m_stview_selectdir->setHeaderHidden(true);
    // Column 0 holds the name; the model's other columns are hidden, so the tree shows names only.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_stview_selectdir->hideColumn(column);
    m_stview_selectdir->setRootIsDecorated(false);
    m_stview_selectdir->setSortingEnabled(true);
    m_stview_selectdir->sortByColumn(0, Qt::AscendingOrder);
    m_stview_selectdir->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers, a name becomes editable only through the explicit edit() call in
    // btnNewFolderClick.
    m_stview_selectdir->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stview_selectdir->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column is sized to its content without stretching, so long names widen it and the
    // horizontal scroll bar appears instead of cutting them.
    m_stview_selectdir->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_stview_selectdir->header()->setStretchLastSection(false);

    auto *label = new QLabel(tr("Please select an output directory:"), this);
    label->setBuddy(m_stview_selectdir);
    m_edtPath->setObjectName(QStringLiteral("edtPath"));
    m_btnNewFolder = new QPushButton(tr("New Folder"), this);
    m_btnNewFolder->setObjectName(QStringLiteral("btnNewFolder"));
    // Not auto-default, so a focused New Folder does not take Enter away from OK.
    m_btnNewFolder->setAutoDefault(false);
    m_btnOk = new QPushButton(tr("Ok"), this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    // Enter in the path field runs btnOkClick, which is how a typed path gets confirmed.
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnNewFolder);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(label);
    layout->addWidget(m_edtPath);
    layout->addWidget(m_stview_selectdir, 1);
    layout->addLayout(buttons);

    // currentChanged also fires for programmatic setCurrentIndex, so the field follows the
    // keyboard and the model as well as clicks.
    connect(m_stview_selectdir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfmDirectory::stview_selectdirClick);
    // A double-click only refreshes the field; it does not confirm.
    connect(m_stview_selectdir, &QTreeView::doubleClicked, this, [this] { stview_selectdirClick(); });
    connect(m_btnOk, &QPushButton::clicked, this, &TfmDirectory::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfmDirectory::btnCancelClick);
    connect(m_btnNewFolder, &QPushButton::clicked, this, &TfmDirectory::btnNewFolderClick);
    // A new folder named in the tree stays chosen under its new name, also when the
    // model sorts or reloads its folder afterwards (which moves the selection away).
    connect(m_model, &QFileSystemModel::fileRenamed, this,
            [this](const QString &path, const QString &, const QString &newName) {
                // The model reports the parent folder and the new name; joining them gives the
                // full path, e.g. "/data" and "Clips" give "/data/Clips".
                m_renamedFolder = QDir(path).filePath(newName);
                KeepRenamedFolderSelected();
            });
    // Each of these model changes can move the current item away from the renamed folder.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &TfmDirectory::KeepRenamedFolderSelected);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TfmDirectory::KeepRenamedFolderSelected);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TfmDirectory::KeepRenamedFolderSelected);
    // A press in the tree is the user choosing, so the renamed folder stops being pinned.
    connect(m_stview_selectdir, &QTreeView::pressed, this, [this] { m_renamedFolder.clear(); });
    // textEdited fires only for typing, not for setText; OK is enabled for any text, and whether
    // the path exists is checked only on OK.
    connect(m_edtPath, &QLineEdit::textEdited, this, [this] { m_btnOk->setEnabled(!m_edtPath->text().isEmpty()); });
    setFixedSize(kDialogSize);
}

void TfmDirectory::SetFileSystemType(std::function<QString(const QString &)> fileSystemType)
{
    m_fileSystemType = std::move(fileSystemType);
}

bool TfmDirectory::SelectFolder(const QString &folder)
{
    // cleanPath drops doubled and trailing separators, e.g. "/data//clips/" becomes "/data/clips",
    // so the path matches the model's.
    const QModelIndex index = m_model->index(QDir::cleanPath(folder));
    // A missing path or a non-folder returns false and leaves the selection untouched.
    if (!index.isValid() || !m_model->isDir(index))
        return false;
    // Expanding every ancestor first makes the row visible before it becomes current and is
    // scrolled to.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        m_stview_selectdir->expand(up);
    m_stview_selectdir->expand(index);
    m_stview_selectdir->setCurrentIndex(index);
    m_stview_selectdir->scrollTo(index);
    // Called directly because setCurrentIndex emits nothing when the folder is already current,
    // yet the field must still follow.
    stview_selectdirClick();
    return true;
}

QString TfmDirectory::CurrentFolder() const
{
    const QModelIndex index = m_stview_selectdir->currentIndex();
    return index.isValid() ? m_model->filePath(index) : QString();
}

void TfmDirectory::showEvent(QShowEvent *event)
{
    // Reset on every showing: an earlier result must not read as this one's, and a leftover pin
    // would pull the selection away from the start folder.
    setFixedSize(kDialogSize);
    m_selectedDir.clear();
    m_renamedFolder.clear();
    m_stview_selectdir->collapseAll();
    // Falls back to the root when the start folder is gone or is not a folder.
    if (!SelectFolder(m_startFolder))
        SelectFolder(QStringLiteral("/"));
    QDialog::showEvent(event);
    m_stview_selectdir->setFocus(Qt::OtherFocusReason);
}

void TfmDirectory::stview_selectdirClick()
{
    // Every node of this tree is a folder: only "nothing selected" cannot be confirmed.
    const QString folder = CurrentFolder();
    m_btnOk->setEnabled(!folder.isEmpty());
    m_btnNewFolder->setEnabled(!folder.isEmpty());
    m_edtPath->setText(QDir::toNativeSeparators(folder));
}

bool TfmDirectory::TakeTypedPath()
{
    // A typed path confirmed with OK is a choice of its own, so the pin is dropped.
    m_renamedFolder.clear();
    // Separators become '/' and the path is cleaned so it compares with model paths; e.g.
    // "C:\Videos\" becomes "C:/Videos".
    const QString typed = QDir::cleanPath(QDir::fromNativeSeparators(m_edtPath->text().trimmed()));
    // An unchanged field needs no lookup. This also covers both being empty, which btnOkClick then
    // stops at.
    if (typed == CurrentFolder())
        return true;
    // absoluteFilePath resolves a relative entry against the working directory before the model
    // looks it up.
    if (!typed.isEmpty() && QFileInfo(typed).isDir() && SelectFolder(QFileInfo(typed).absoluteFilePath()))
        return true;
    // The warning quotes the text as typed, not the cleaned path.
    platform::MessageBox(tr("The folder %1 does not exist.").arg(m_edtPath->text().trimmed()), windowTitle(),
                         platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    return false;
}

void TfmDirectory::KeepRenamedFolderSelected()
{
    if (m_renamedFolder.isEmpty())
        return;
    // The selection has moved away from the named folder, so it is selected again by path.
    if (CurrentFolder() != m_renamedFolder)
        SelectFolder(m_renamedFolder);
    else if (m_edtPath->text() != QDir::toNativeSeparators(m_renamedFolder))
        stview_selectdirClick(); // renamed in place: the selection stayed, the field did not follow
}

void TfmDirectory::btnNewFolderClick()
{
    // The pin is cleared here; the fileRenamed handler sets it again once the new folder is named.
    m_renamedFolder.clear();
    const QModelIndex parent = m_stview_selectdir->currentIndex();
    if (!parent.isValid())
        return;
    const QString name = platform::FreeFolderName(m_model->filePath(parent), tr("New Folder"));
    // mkdir creates the folder on disk; an invalid index means it could not be made.
    const QModelIndex made = m_model->mkdir(parent, name);
    if (!made.isValid()) {
        platform::MessageBox(tr("A folder cannot be made in %1.").arg(m_model->filePath(parent)), windowTitle(),
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    m_stview_selectdir->expand(parent);
    m_stview_selectdir->setCurrentIndex(made);
    m_stview_selectdir->scrollTo(made);
    stview_selectdirClick();
    // The model is not read-only, so the typed name renames the folder on disk and fileRenamed
    // fires.
    m_stview_selectdir->edit(made);
}

void TfmDirectory::btnOkClick()
{
    // Enter while a new folder's name is typed ends the naming; the next one confirms.
    if (QWidget *editor = m_stview_selectdir->indexWidget(m_stview_selectdir->currentIndex())) {
        emit m_stview_selectdir->itemDelegate()->commitData(editor);
        emit m_stview_selectdir->itemDelegate()->closeEditor(editor);
        return;
    }
    // A missing typed folder has already been reported; the dialog stays open.
    if (!TakeTypedPath())
        return;
    const QString folder = CurrentFolder();
    if (folder.isEmpty())
        return;
    // The file-system name of the folder decides this, so replacing m_fileSystemType changes which
    // folders are refused.
    if (platform::IsOpticalDiscFileSystem(m_fileSystemType(folder))) {
        m_selectedDir.clear();
        platform::MessageBox(tr("Output folder cannot be located in CD-ROM.Please select another folder."),
                             QApplication::applicationName(), platform::MsgButtons::Ok, platform::MsgIcon::Information);
        return;
    }
    // Set only here, right before accept, so SelectedDir is non-empty only after a confirmed OK.
    m_selectedDir = folder;
    accept();
}

void TfmDirectory::btnCancelClick()
{
    // Goes through the overridden reject, so the result is cleared just as for Escape.
    reject();
}

void TfmDirectory::reject()
{
    // Cancel, Escape and the title bar's close button alike.
    m_selectedDir.clear();
    QDialog::reject();
}
