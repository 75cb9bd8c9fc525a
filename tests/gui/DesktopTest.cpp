/*
 * Checks the main window as a desktop user meets it: its smallest and grown sizes, the file list's
 * column widths and tooltips, the add dialog's remembered folder and filter, the media information
 * dialog, and the texts in German. The Desktop fixture extends MainWindowEnv with one helper that
 * reads a key from the settings' "settings" section. Most tests call Open() before touching
 * window(), then drive it through addThroughDialog, click and the recording shell. The text tests
 * build a TTranslations object first, and every text checked while that object exists is expected
 * in German.
 */
#include "GuiTest.h"
#include "Media.h"
#include "core/GlobalUnit.h"
#include "core/SettingsKeys.h"
#include "gui/dialogs/WinFileInfo.h"
#include "gui/main/Translations.h"
#include "gui/main/WinBatchSummary.h"
#include "gui/widgets/FileListModel.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/VideoSurfaceWidget.h"
#include "jobs/BatchOutcome.h"
#include "jobs/FileList.h"
#include "jobs/JobBuilder.h"
#include "jobs/SavedList.h"
#include "windowlogic/SettingsPreview.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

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
    // The preview panel is found by its object name, and its size at the smallest window is the
    // base for the growth checks below.
    auto *preview = child<TVideoSurfaceWidget>("pan1");
    const QSize listAtMinimum = window().FileView()->size();
    const QSize previewAtMinimum = preview->size();
    EXPECT_GE(previewAtMinimum.width(), 385);
    EXPECT_GE(previewAtMinimum.height(), 278);

    window().resize(1280, 800);
    QApplication::processEvents(); // the layout's deferred pass
    EXPECT_EQ(window().size(), QSize(1280, 800));
    // Growing from 920 × 570 to 1280 × 800 adds 360 × 230 pixels, and both the list and the
    // preview must take a share of them.
    EXPECT_GT(window().FileView()->width(), listAtMinimum.width() + 150);
    EXPECT_GT(window().FileView()->height(), listAtMinimum.height() + 150);
    EXPECT_GT(preview->width(), previewAtMinimum.width() + 100);
    EXPECT_GT(preview->height(), previewAtMinimum.height() + 150);

    // A resize below the minimum is held at the minimum size.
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
    // The tooltip carries the record's full destination path, while the cell shows only its file
    // name.
    EXPECT_EQ(destination.data(Qt::ToolTipRole).toString(), window().Files().row(0).Record->DestFile);
    EXPECT_EQ(QFileInfo(destination.data(Qt::ToolTipRole).toString()).fileName(), destination.data().toString());

    header->resizeSection(TFileListModel::Destination, 230); // as a drag of its edge does
    header->resizeSection(TFileListModel::Progress, 75);
    // FlushColumnWidths writes one comma-separated width per column, and the fourth and fifth
    // entries hold the destination and progress widths set just above.
    list->FlushColumnWidths();
    const QStringList stored = setting("ListColumnWidths").split(',');
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored[3], "230");
    EXPECT_EQ(stored[4], "75");

    // A wider window gives the room to the source; the user's widths stay.
    window().resize(1280, 800);
    QApplication::processEvents();
    // The sections fill the viewport exactly, so the added width must land in some column, and the
    // checks below show that it goes to the source.
    EXPECT_EQ(header->length(), list->viewport()->width());
    EXPECT_GT(header->sectionSize(TFileListModel::Source), 200);
    EXPECT_EQ(header->sectionSize(TFileListModel::Destination), 230);

    // The list's columns come back with the user's widths, in this run and the next.
    click("btnClear");
    // Clearing the list and adding again rebuilds the rows, and the user's widths must survive
    // that.
    addThroughDialog({Fixture("clip.mkv")});
    EXPECT_EQ(header->sectionSize(TFileListModel::Destination), 230);
    EXPECT_EQ(header->sectionSize(TFileListModel::Progress), 75);
    TFileListModel model(window().Files());
    // A second view built from scratch reads the stored widths when its model is set, as a view in
    // a later run would.
    TFileListView another;
    another.resize(500, 300);
    another.setModel(&model);
    EXPECT_EQ(another.header()->sectionSize(TFileListModel::Destination), 230);

    // Widths stored when the lengths were whole seconds still show the times whole.
    GlobalObject->Settings().writeString(SettingsKeys::SettingsSection, SettingsKeys::ListColumnWidths,
                                         "140,30,30,230,75");
    // The stored 30 for each length column is too narrow for a millisecond time, so the view must
    // widen both columns to the text plus 8 pixels while the destination keeps its stored 230.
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
    // This queues the filter that the recording shell reports as chosen in the next file dialog.
    shell.filterAnswers.push_back("*.mkv");
    addThroughDialog({copyOf("clip.mkv", "holiday/clip.mkv")});
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    // The first dialog gets no starting folder and no filter because nothing is stored yet.
    EXPECT_EQ(shell.fileRequests[0].directory, "");
    EXPECT_EQ(shell.fileRequests[0].selectedFilter, "");
    // The folder of the picked file is stored, not the file path itself.
    EXPECT_EQ(setting("AddFilesDir"), tempPath("holiday"));
    EXPECT_EQ(setting("AddFilesFilter"), "*.mkv");

    // The next dialog starts there; a cancelled one changes nothing.
    addThroughDialog({});
    // An empty answer list stands for a cancelled dialog, which must still have been asked for.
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
    // The label's text ends in two spaces after the extension, so the width check below measures
    // the trimmed text.
    EXPECT_TRUE(name->text().endsWith(".mp4  ")) << name->text().toStdString();
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text().trimmed()))
        << "the label shows its whole text";
    // The label must also end inside the dialog, so its width cannot come from spilling past the
    // right edge.
    EXPECT_LE(name->geometry().right(), dialog.width());
    dialog.close();
}

// In the shipped translation's locale the window speaks German; the English texts stay
// the program's own.
TEST_F(Desktop, TheWindowSpeaksTheUsersLanguage)
{
    {
        // A German locale maps to the language code "de". The object lives only in this block, so
        // it is destroyed before the other locales are tried.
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
    // English and Japanese locales both report an empty language, which leaves the texts in the
    // program's own English.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::Japanese)}) {
        const TTranslations none(locale);
        EXPECT_EQ(none.Language(), "") << locale.name().toStdString();
    }
    // A user who puts English first gets English, whatever follows.
    EXPECT_EQ(TTranslations(QLocale(QLocale::English)).Language(), "");
}

// Texts that count files or pictures: whole English sentences without any catalogue (the
// program's own language), and the German plural form for each number.
TEST_F(Desktop, CountedTextsAreWholeSentencesInEitherLanguage)
{
    // Each case pairs a call that builds a counted text with its expected English and German
    // forms. The call is a lambda so that it can run a second time after the German object exists.
    struct Case
    {
        std::function<QString()> text;
        QString english, german;
    };
    const std::vector<Case> cases = {
        {[] { return BatchSummaryHeading(1, 0, 1); }, "1 of 1 file could not be converted.",
         "Nicht umgewandelt: 1 von 1 Datei."},
        {[] { return BatchSummaryHeading(2, 1, 5); },
         "2 of 5 files could not be converted; 1 was converted with a warning.",
         "Nicht umgewandelt: 2 von 5 Dateien; 1 wurde mit einer Warnung umgewandelt."},
        {[] { return BatchSummaryHeading(0, 3, 3); }, "3 were converted with a warning.",
         "3 wurden mit einer Warnung umgewandelt."},
        {[] { return NotAddedText({"/a.mp4: x"}); }, "This file could not be read and was not added:\n\n/a.mp4: x",
         "Diese Datei konnte nicht gelesen werden und wurde nicht hinzugefügt:\n\n/a.mp4: x"},
        {[] {
             return NotAddedText({"/a: x", "/b: y"});
         },
         "These 2 files could not be read and were not added:\n\n/a: x\n/b: y",
         "Diese 2 Dateien konnten nicht gelesen werden und wurden nicht hinzugefügt:\n\n/a: x\n/b: y"},
        {[] {
             return PreBatchQuestion({"/a", "/b", "/c"});
         },
         "These 3 files will not come out as set:\n\n/a\n/b\n/c\n\nConvert anyway?",
         "Diese 3 Dateien werden nicht wie eingestellt umgewandelt:\n\n/a\n/b\n/c\n\nTrotzdem umwandeln?"},
        {[] { return RestoreQuestion(12); },
         "Vintra did not close properly last time. Restore the list it had (12 files, with their crop, effects, "
         "trim and watermarks)?",
         "Vintra wurde beim letzten Mal nicht richtig beendet. Die Liste von damals wiederherstellen (12 Dateien, "
         "mit Zuschnitt, Effekten, Kürzung und Wasserzeichen)?"},
    };
    // No TTranslations object exists yet, so every text must come out as its English sentence.
    for (const Case &c : cases)
        EXPECT_EQ(c.text(), c.english);
    const TTranslations german(QLocale(QLocale::German, QLocale::Germany));
    // With the German object alive, the same calls must give the German texts, including Datei for
    // 1 and Dateien for 5.
    for (const Case &c : cases)
        EXPECT_EQ(c.text(), c.german);

    // The summary window in German: its caption and buttons too.
    TfrmBatchSummary summary;
    // One failed row out of two files gives the "1 von 2 Dateien" heading, and the row's reason
    // comes from a stopped outcome built with false.
    summary.ShowFiles({{"/videos/a.mp4", {TRowState::Error, StoppedOutcome(false).Reason}}}, 2);
    EXPECT_EQ(summary.windowTitle(), "Umwandlung mit Problemen beendet");
    EXPECT_EQ(summary.Heading(), "Nicht umgewandelt: 1 von 2 Dateien.");
    EXPECT_EQ(summary.findChild<QPushButton *>("btnCopy")->text(), "Kopieren");
    EXPECT_EQ(summary.findChild<QPlainTextEdit *>("memFiles")->toPlainText(),
              "/videos/a.mp4\n    Fehler: vor dem Ende angehalten");
}

// The settings' summary line reads the job builder's messages in the language they were
// made in: in German too it says what the box needs instead of the builder's words.
TEST_F(Desktop, TheSummaryLineReadsTheBuildersMessagesInGerman)
{
    const TTranslations german(QLocale(QLocale::German, QLocale::Germany));
    // Feeds the typed text to ToInteger and passes the exception's message through
    // PreviewProblemText. Text that converts without throwing gives an empty line.
    const auto lineFor = [](const QString &typed) {
        try {
            ToInteger(typed);
        } catch (const EConversionError &e) {
            return PreviewProblemText(QString::fromUtf8(e.what()));
        }
        return QString();
    };
    EXPECT_EQ(lineFor("abc"), "„abc“ ist keine ganze Zahl.");
    EXPECT_EQ(lineFor(" "), "Ein Feld ist leer; jedes braucht einen Wert.");
    // A message passed in directly, rather than thrown by ToInteger, is also turned into what the
    // size box needs.
    EXPECT_EQ(PreviewProblemText("Division durch null"),
              "Eine Bildgröße braucht eine Breite und eine Höhe über 0, etwa 640x480.");
}

} // namespace
