#pragma once

#include <QDialog>
#include <QFileIconProvider>
#include <functional>

class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

// The folder chooser of Browse: a tree of the folders from "/", a field with the chosen
// folder's path (a path typed there and confirmed with Enter or OK is chosen), New
// Folder, OK and Cancel. The caller shows it modally and reads SelectedDir afterwards:
// the folder confirmed with OK, empty however else it closed. A folder on an optical
// disc is refused and the chooser stays open. Every showing starts again at the start
// folder.
class TfmDirectory : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDirectory(QWidget *parent = nullptr);

    const QString &SelectedDir() const { return m_selectedDir; }
    // Where each showing starts; "/" unless set.
    void SetStartFolder(const QString &folder) { m_startFolder = folder; }
    // The file system type of a folder ("iso9660", "ext4", …): the platform's own test
    // unless replaced.
    void SetFileSystemType(std::function<QString(const QString &)> fileSystemType);

    // Selects a folder in the tree, opening the tree down to it; false when it is none.
    bool SelectFolder(const QString &folder);
    // The selected folder, empty when none.
    QString CurrentFolder() const;
    QTreeView *Tree() const { return m_stview_selectdir; }

    void stview_selectdirClick();
    void btnOkClick();
    void btnCancelClick();
    // Makes a folder "New Folder" (numbered when taken) in the selected one, selects it
    // and opens its name for editing.
    void btnNewFolderClick();
    QLineEdit *PathField() const { return m_edtPath; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFileIconProvider m_icons; // the style's folder pictures
    QFileSystemModel *m_model;
    QTreeView *m_stview_selectdir;
    bool TakeTypedPath();
    void KeepRenamedFolderSelected();

    QLineEdit *m_edtPath;
    QPushButton *m_btnNewFolder;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;
    QString m_selectedDir;
    QString m_renamedFolder; // a new folder just named, until the user chooses another
    QString m_startFolder = QStringLiteral("/");
    std::function<QString(const QString &)> m_fileSystemType;
};
