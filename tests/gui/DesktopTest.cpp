#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "gui/dialogs/WinFileInfo.h"
#include "gui/main/Translations.h"
#include "gui/widgets/FileListModel.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/VideoSurfaceWidget.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

using media::Fixture;

class Desktop : public MainWindowEnv
{
protected:
    QString setting(const char *key) const { return GlobalObject->Settings().readString("settings", key, "<none>"); }
};

TEST_F(Desktop, TheWindowGrowsFromItsSmallestSizeWithTheListAndThePreview)
{
    Open();
    EXPECT_EQ(window().size(), QSize(920, 570));
    EXPECT_EQ(window().minimumSize(), QSize(920, 570));
    auto *preview = child<TVideoSurfaceWidget>("pan1");
    const QSize listAtMinimum = window().FileView()->size();
    const QSize previewAtMinimum = preview->size();
    EXPECT_GE(previewAtMinimum.width(), 385);
    EXPECT_GE(previewAtMinimum.height(), 278);

    window().resize(1280, 800);
    QApplication::processEvents(); // the layout's deferred pass
    EXPECT_EQ(window().size(), QSize(1280, 800));
    EXPECT_GT(window().FileView()->width(), listAtMinimum.width() + 150);
    EXPECT_GT(window().FileView()->height(), listAtMinimum.height() + 150);
    EXPECT_GT(preview->width(), previewAtMinimum.width() + 100);
    EXPECT_GT(preview->height(), previewAtMinimum.height() + 150);

    window().resize(600, 400);
    QApplication::processEvents();
    EXPECT_EQ(window().size(), QSize(920, 570)) << "never below its smallest size";
}

TEST_F(Desktop, ColumnWidthsTheUserSetsAreRememberedAndTheSourceTakesTheRest)
{
    Open();
    addThroughDialog({copyOf("clip.mp4", "a-rather-long-name-for-a-lego-clip-h264-aac.mp4")});
    TFileListView *list = window().FileView();
    QHeaderView *header = list->header();
    EXPECT_EQ(header->sectionResizeMode(TFileListModel::Destination), QHeaderView::Interactive);

    // The whole destination is under the pointer.
    const QModelIndex destination = window().FileModel().index(0, TFileListModel::Destination);
    EXPECT_EQ(destination.data(Qt::ToolTipRole).toString(), window().Files().row(0).Record->DestFile);
    EXPECT_EQ(QFileInfo(destination.data(Qt::ToolTipRole).toString()).fileName(), destination.data().toString());

    header->resizeSection(TFileListModel::Destination, 230); // as a drag of its edge does
    header->resizeSection(TFileListModel::Progress, 75);
    list->FlushColumnWidths();
    const QStringList stored = setting("ListColumnWidths").split(',');
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored[3], "230");
    EXPECT_EQ(stored[4], "75");

    // A wider window gives the room to the source; the user's widths stay.
    window().resize(1280, 800);
    QApplication::processEvents();
    EXPECT_EQ(header->length(), list->viewport()->width());
    EXPECT_GT(header->sectionSize(TFileListModel::Source), 200);
    EXPECT_EQ(header->sectionSize(TFileListModel::Destination), 230);

    // The list's columns come back with the user's widths, in this run and the next.
    click("btnClear");
    addThroughDialog({Fixture("clip.mkv")});
    EXPECT_EQ(header->sectionSize(TFileListModel::Destination), 230);
    EXPECT_EQ(header->sectionSize(TFileListModel::Progress), 75);
    TFileListModel model(window().Files());
    TFileListView another;
    another.resize(500, 300);
    another.setModel(&model);
    EXPECT_EQ(another.header()->sectionSize(TFileListModel::Destination), 230);

    // Widths stored when the lengths were whole seconds still show the times whole.
    GlobalObject->Settings().writeString(SettingsKeys::SettingsSection, SettingsKeys::ListColumnWidths,
                                         "140,30,30,230,75");
    TFileListView older;
    older.resize(700, 300);
    older.setModel(&model);
    for (const int c : {int(TFileListModel::Length), int(TFileListModel::TrimmedLength)}) {
        const QString text = model.index(0, c).data().toString();
        EXPECT_EQ(text, "0:00:03.000");
        EXPECT_GE(older.header()->sectionSize(c), older.fontMetrics().horizontalAdvance(text) + 8) << c;
    }
    EXPECT_EQ(older.header()->sectionSize(TFileListModel::Destination), 230);
}

TEST_F(Desktop, AddRemembersTheLastFolderAndFilter)
{
    Open();
    EXPECT_EQ(setting("AddFilesDir"), "<none>");
    shell.filterAnswers.push_back("*.mkv");
    addThroughDialog({copyOf("clip.mkv", "holiday/clip.mkv")});
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_EQ(shell.fileRequests[0].directory, "");
    EXPECT_EQ(shell.fileRequests[0].selectedFilter, "");
    EXPECT_EQ(setting("AddFilesDir"), tempPath("holiday"));
    EXPECT_EQ(setting("AddFilesFilter"), "*.mkv");

    // The next dialog starts there; a cancelled one changes nothing.
    addThroughDialog({});
    ASSERT_EQ(shell.fileRequests.size(), 2u);
    EXPECT_EQ(shell.fileRequests[1].directory, tempPath("holiday"));
    EXPECT_EQ(shell.fileRequests[1].selectedFilter, "*.mkv");
    EXPECT_EQ(setting("AddFilesDir"), tempPath("holiday"));
}

TEST_F(Desktop, TheMediaInformationShowsALongNameWithItsExtension)
{
    const QString path = copyOf("clip.mp4", "a folder with a long name/lego-h264-aac-with-a-very-long-name.mp4");
    TfrmFileInfo dialog;
    dialog.SetSourceFile(path);
    dialog.show();
    auto *name = dialog.findChild<QLabel *>("lblSourceName");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().endsWith(".mp4  ")) << name->text().toStdString();
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text().trimmed()))
        << "the label shows its whole text";
    EXPECT_LE(name->geometry().right(), dialog.width());
    dialog.close();
}

// In the shipped translation's locale the window speaks German; the English texts stay
// the program's own.
TEST_F(Desktop, TheWindowSpeaksTheUsersLanguage)
{
    {
        const TTranslations german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(german.Language(), "de");
        Open();
        EXPECT_EQ(child<QPushButton>("btnBrows")->text(), "Durchsuchen");
        EXPECT_EQ(child<QToolButton>("menubtnFile")->text(), "Datei");
        EXPECT_NE(action(window().EditMenu(), "Video-&Informationen"), nullptr);
        addThroughDialog({Fixture("clip.mp4")});
        EXPECT_EQ(window().FileModel().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Quelle");
        click("btnClear");
    }
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::Japanese)}) {
        const TTranslations none(locale);
        EXPECT_EQ(none.Language(), "") << locale.name().toStdString();
    }
    // A user who puts English first gets English, whatever follows.
    EXPECT_EQ(TTranslations(QLocale(QLocale::English)).Language(), "");
}

} // namespace
