/*
 * Exercises the folder chooser TfmDirectory: how Ok, Cancel, Escape and closing set or clear its
 * chosen folder, where each showing starts, the refusal of folders on an optical disc, typed
 * paths, new folders, and its use by the program's dialog shell. The fixture makes a small folder
 * tree under the test's temporary path and replaces the chooser's file system lookup. Anything
 * under the disc folder reports m_discType and everything else reports ext4. Tests pick folders
 * with SelectFolder, end the chooser through a button, a key or close(), then read SelectedDir and
 * the messages the recording shell collected.
 */
#include "GuiTest.h"
#include "gui/dialogs/DialogShell.h"
#include "gui/dialogs/WinDirectory.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

class DirectoryChooser : public TestEnv
{
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        QDir().mkpath(tempPath("videos/holiday"));
        QDir().mkpath(tempPath("disc"));
        // The lambda reads m_discType each time it is called rather than when it is installed, so
        // a test can change the type between showings.
        m_chooser.SetFileSystemType([this](const QString &folder) {
            return folder.startsWith(tempPath("disc")) ? m_discType : QStringLiteral("ext4");
        });
    }
    QPushButton *button(const char *name) { return m_chooser.findChild<QPushButton *>(name); }
    // Selects a folder and presses Ok. In a void helper a failed ASSERT_TRUE returns only from
    // this helper, so the calling test carries on.
    void confirm(const QString &folder)
    {
        ASSERT_TRUE(m_chooser.SelectFolder(folder)) << folder.toStdString();
        QTest::mouseClick(button("btnOk"), Qt::LeftButton);
    }

    TfmDirectory m_chooser;
    // The file system type the disc folder reports. It is iso9660 unless a test sets it.
    QString m_discType = QStringLiteral("iso9660");
    // Collects the messages the chooser shows, so tests can check their text, caption and icon.
    RecordingShell shell;
};

TEST_F(DirectoryChooser, OkGivesTheFolderAndAnyOtherWayOutGivesNothing)
{
    // Each entry names one way to leave the chooser without Ok, and the name is used in the
    // failure messages.
    const struct
    {
        const char *name;
        std::function<void(TfmDirectory &)> close;
    } endings[] = {
        {"Cancel", [](TfmDirectory &d) { QTest::mouseClick(d.findChild<QPushButton *>("btnCancel"), Qt::LeftButton); }},
        {"Escape", [](TfmDirectory &d) { QTest::keyClick(d.Tree(), Qt::Key_Escape); }},
        {"the title bar's close", [](TfmDirectory &d) { d.close(); }},
    };
    // Each round first confirms a folder so that SelectedDir is set, then reopens the chooser and
    // leaves another way. The result must then be empty, not the earlier choice.
    for (const auto &e : endings) {
        m_chooser.show();
        confirm(tempPath("videos/holiday"));
        EXPECT_FALSE(m_chooser.isVisible());
        EXPECT_EQ(m_chooser.SelectedDir(), tempPath("videos/holiday"));

        m_chooser.show();
        EXPECT_TRUE(m_chooser.SelectFolder(tempPath("videos")));
        e.close(m_chooser);
        EXPECT_FALSE(m_chooser.isVisible()) << e.name;
        EXPECT_EQ(m_chooser.SelectedDir(), "") << e.name << ": not the folder confirmed before";
    }
    // None of the endings may show a message.
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(DirectoryChooser, EveryShowingStartsAtTheRootAndNothingSelectedCannotBeConfirmed)
{
    m_chooser.show();
    EXPECT_EQ(m_chooser.windowTitle(), "Browse");
    EXPECT_EQ(m_chooser.size(), QSize(322, 351));
    // Every showing starts at the filesystem root, even after a folder has been confirmed.
    EXPECT_EQ(m_chooser.CurrentFolder(), "/");
    EXPECT_TRUE(button("btnOk")->isEnabled());
    confirm(tempPath("videos/holiday"));
    m_chooser.show();
    EXPECT_EQ(m_chooser.CurrentFolder(), "/");
    // SelectFolder returns false for a path that does not exist.
    EXPECT_FALSE(m_chooser.SelectFolder(tempPath("no-such-folder")));
    // With no current item in the tree, Ok is disabled.
    m_chooser.Tree()->setCurrentIndex(QModelIndex());
    EXPECT_FALSE(button("btnOk")->isEnabled());
    m_chooser.close();
}

TEST_F(DirectoryChooser, AFolderOnAnOpticalDiscIsRefusedAndTheChooserStays)
{
    // Both disc types are refused. The message list is cleared each round so that exactly one
    // message is counted per type.
    for (const QString type : {"iso9660", "udf"}) {
        m_discType = type;
        shell.messages.clear();
        m_chooser.show();
        confirm(tempPath("disc"));
        EXPECT_TRUE(m_chooser.isVisible()) << type.toStdString();
        EXPECT_EQ(m_chooser.SelectedDir(), "");
        ASSERT_EQ(shell.messages.size(), 1u);
        EXPECT_EQ(shell.messages[0].text, "Output folder cannot be located in CD-ROM.Please select another folder.");
        EXPECT_EQ(shell.messages[0].caption, QApplication::applicationName());
        EXPECT_EQ(shell.messages[0].icon, platform::MsgIcon::Information);
        // After a refusal, the same showing accepts an ordinary folder and closes.
        confirm(tempPath("videos"));
        EXPECT_FALSE(m_chooser.isVisible());
        EXPECT_EQ(m_chooser.SelectedDir(), tempPath("videos"));
    }
    // When the disc folder reports ext4 it is accepted, so the refusal depends on the reported
    // type alone.
    m_discType = "ext4";
    m_chooser.show();
    confirm(tempPath("disc"));
    EXPECT_EQ(m_chooser.SelectedDir(), tempPath("disc"));
}

TEST_F(DirectoryChooser, APathTypedInTheFieldIsChosenAndAMissingOneIsRefused)
{
    m_chooser.show();
    ASSERT_TRUE(m_chooser.SelectFolder(tempPath("videos")));
    QLineEdit *field = m_chooser.PathField();
    EXPECT_EQ(field->text(), tempPath("videos")) << "the field follows the tree";

    field->clear();
    // A typed folder that does not exist is refused on Return with a message naming it, and the
    // tree keeps its folder.
    QTest::keyClicks(field, tempPath("nowhere"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "The folder " + tempPath("nowhere") + " does not exist.");
    EXPECT_TRUE(m_chooser.isVisible());
    EXPECT_EQ(m_chooser.CurrentFolder(), tempPath("videos"));

    field->clear();
    // A trailing slash is accepted and dropped from the chosen folder.
    QTest::keyClicks(field, tempPath("videos/holiday/"));
    QTest::mouseClick(button("btnOk"), Qt::LeftButton);
    EXPECT_FALSE(m_chooser.isVisible());
    EXPECT_EQ(m_chooser.SelectedDir(), tempPath("videos/holiday"));
}

TEST_F(DirectoryChooser, NewFolderMakesAFreeNameInTheSelectedFolderToBeNamed)
{
    m_chooser.show();
    ASSERT_TRUE(m_chooser.SelectFolder(tempPath("videos")));
    // New Folder creates the directory on disk at once, selects it, and opens its name for
    // editing.
    QTest::mouseClick(button("btnNewFolder"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(tempPath("videos/New Folder")).isDir());
    EXPECT_EQ(m_chooser.CurrentFolder(), tempPath("videos/New Folder"));
    EXPECT_EQ(m_chooser.PathField()->text(), tempPath("videos/New Folder"));

    // Its name is open for typing; the field follows the new name.
    auto *editor = m_chooser.Tree()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Clips");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(m_chooser.isVisible()) << "Enter ends the naming, not the choosing";
    // The name is taken once the editor has handed it over.
    for (int i = 0; i < 500 && m_chooser.PathField()->text() != tempPath("videos/Clips"); ++i)
        QTest::qWait(10);
    // The rename happens on disk: the new name exists and the old one is gone.
    EXPECT_TRUE(QFileInfo(tempPath("videos/Clips")).isDir());
    EXPECT_FALSE(QFileInfo(tempPath("videos/New Folder")).exists());
    EXPECT_EQ(m_chooser.PathField()->text(), tempPath("videos/Clips"));

    // A name that is taken is numbered.
    QDir().mkpath(tempPath("videos/New Folder"));
    ASSERT_TRUE(m_chooser.SelectFolder(tempPath("videos")));
    QTest::mouseClick(button("btnNewFolder"), Qt::LeftButton);
    EXPECT_EQ(m_chooser.CurrentFolder(), tempPath("videos/New Folder 2"));
    QTest::mouseClick(button("btnOk"), Qt::LeftButton);
    EXPECT_EQ(m_chooser.SelectedDir(), tempPath("videos/New Folder 2"));
    EXPECT_TRUE(shell.messages.empty());
}

// The program's shell shows this chooser for every Browse, from the window active then.
TEST_F(DirectoryChooser, TheProgramsShellAsksThroughIt)
{
    TDialogShell programShell;
    QWidget owner;
    owner.show();
    owner.activateWindow();
    QWidget *first = nullptr;
    // WhenModal runs the callback on the modal widget once it is shown, and the callback's Ok
    // click decides what chooseDirectory returns.
    WhenModal([&](QWidget *modal) {
        first = modal;
        auto *chooser = qobject_cast<TfmDirectory *>(modal);
        ASSERT_NE(chooser, nullptr);
        // The chooser starts at the folder passed to chooseDirectory.
        EXPECT_EQ(chooser->CurrentFolder(), tempPath("videos"));
        chooser->SelectFolder(tempPath("videos/holiday"));
        QTest::mouseClick(chooser->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    });
    EXPECT_EQ(programShell.chooseDirectory("Browse", tempPath("videos")), tempPath("videos/holiday"));
    WhenModal([&](QWidget *modal) {
        // The second call must show the same widget, now starting at its new argument, which is
        // the root here.
        EXPECT_EQ(modal, first) << "made once and kept";
        EXPECT_EQ(qobject_cast<TfmDirectory *>(modal)->CurrentFolder(), "/");
        QTest::mouseClick(modal->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(programShell.chooseDirectory("Browse", "/"), "");
}

} // namespace
