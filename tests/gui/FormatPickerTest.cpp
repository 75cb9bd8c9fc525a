/*
 * Drives the main window's format picker: a memo that shows the chosen format, and a list that
 * opens above it with collapsible category rows and their formats. Each test first stores in the
 * lstformat section which categories are collapsed, then opens the window so the picker reads
 * them. It then checks row texts, list height and position, expanding, hot tracking and closing.
 * Picks are checked both on the memo and in the settings file, where FormatName and FormatCode are
 * written at once.
 */
#include "gui/widgets/FormatPicker.h"
#include "GuiTest.h"
#include "core/GlobalUnit.h"
#include "gui/widgets/FileListView.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

namespace {

// The main window's picker over the shipped settings, with the categories as the test
// stores them.
class Picker : public MainWindowEnv
{
protected:
    // Writes keys 0 to 2 of lstformat before Open, because the window reads the settings on its
    // first show; the row counts in the tests show that "1" leaves a category collapsed and "0"
    // leaves it open.
    TFormatPicker &open(const char *video = "1", const char *audio = "1", const char *mov = "1")
    {
        IniFile settings = GlobalObject->Settings();
        settings.writeString("lstformat", "0", mov);
        settings.writeString("lstformat", "1", video);
        settings.writeString("lstformat", "2", audio);
        Open();
        return *window().Picker();
    }
    // Row texts in list order, categories and formats alike, so that whole lists can be compared.
    QStringList rows(const TFormatPicker &p) const
    {
        QStringList texts;
        for (int i = 0; i < p.Rows().count(); ++i)
            texts.append(p.Rows().text(i));
        return texts;
    }
    // The vertical centre of a row at an x the caller chooses: the tests use 8 to hit the expander
    // and 60 for the text to its right.
    QPoint rowPoint(TFormatPicker &p, int row, int x) const
    {
        return QPoint(x, p.List()->visualRect(p.List()->model()->index(row, 0)).center().y());
    }
};

TEST_F(Picker, WithoutAStoredFormatTheMemoShowsTheDefaultAndNoRowIsCurrent)
{
    QByteArray text = readAll(GlobalObject->SettingsFile());
    // Removes the stored format line from the settings file, so the picker has no stored format.
    text.replace("FormatName=H.264/MPEG-4 AVC Video (*.mp4)\n", "");
    writeAll(GlobalObject->SettingsFile(), text);
    // Every category is open, so the list has format rows, yet none of them is current.
    TFormatPicker &p = open("0", "0", "0");
    EXPECT_EQ(p.Memo()->text(), "Apple iPod Video MPEG-4 Movie (*.mp4)");
    p.imgbtn1Click();
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(p.CurrentRow(), -1);
}

TEST_F(Picker, TheListOpensUpwardsOnTheMemo)
{
    TFormatPicker &p = open("0");
    QTest::mouseClick(p.Memo(), Qt::LeftButton);
    ASSERT_TRUE(p.IsOpen());
    // Four categories and the ten video formats, one spare row.
    EXPECT_EQ(p.Rows().count(), 14);
    // Fourteen rows plus the spare one, at 20 pixels each: 15 * 20 = 300.
    EXPECT_EQ(p.List()->height(), 15 * 20);
    const QPoint memoTop = p.Memo()->mapTo(window().centralWidget(), QPoint(0, 0));
    // geometry().bottom() is the last pixel row of the list, so adding one gives the edge that the
    // memo's top must meet.
    EXPECT_EQ(p.List()->geometry().bottom() + 1, memoTop.y());
    EXPECT_EQ(p.List()->width(), 334);
    // The chosen format's row is current, and the pointer was put on it.
    EXPECT_EQ(p.Rows().text(p.CurrentRow()), "H.264/MPEG-4 AVC Video (*.mp4)");
    // A second click closes it.
    QTest::mouseClick(p.Memo(), Qt::LeftButton);
    EXPECT_FALSE(p.IsOpen());
}

// 21 rows (the video and audio categories open) still get their spare row, which makes
// the list taller than the cap that holds for longer lists, such as every category open.
TEST_F(Picker, TwentyOneRowsMakeTheListTallerThanTheCap)
{
    TFormatPicker &p = open("0", "0", "1");
    p.imgbtn1Click();
    EXPECT_EQ(p.Rows().count(), 21);
    // Twenty-one rows plus the spare row, at 20 pixels each: 22 * 20 = 440.
    EXPECT_EQ(p.List()->height(), 440);
}

TEST_F(Picker, EveryCategoryOpenIsCappedWithTheModernFormatsAtTheEnd)
{
    // Key 3 is not written by open, so the modern category is opened here.
    GlobalObject->Settings().writeString("lstformat", "3", "0");
    TFormatPicker &p = open("0", "0", "0");
    p.imgbtn1Click();
    ASSERT_EQ(p.Rows().count(), 28);
    EXPECT_EQ(p.List()->height(), 422);
    // The other three open categories fill rows 0 to 20, so the modern category is row 21 and its
    // last format is row 27.
    EXPECT_EQ(p.Rows().text(21), "Modern formats");
    EXPECT_EQ(p.Rows().info(27).Code, 305);
}

TEST_F(Picker, TheExpanderInsertsAndRemovesExactlyItsFormats)
{
    TFormatPicker &p = open("1", "1", "1");
    p.imgbtn1Click();
    ASSERT_EQ(rows(p), (QStringList{"Quick Time Video - MOV", "General Video formates", "General Audio formates",
                                    "Modern formats"}));
    // An x of 8 lands on row 1's expander, so a single click expands the video category.
    QTest::mouseClick(p.List()->viewport(), Qt::LeftButton, {}, rowPoint(p, 1, 8));
    ASSERT_EQ(p.Rows().count(), 14);
    // Rows 2 to 11 are the ten video formats, between their category and the audio category.
    EXPECT_EQ(p.Rows().text(2), "MPEG-1 Video (*.mpg)");
    EXPECT_EQ(p.Rows().text(11), "DV - PAL -Digital Video Format (*.dv)");
    EXPECT_EQ(p.Rows().text(12), "General Audio formates");
    EXPECT_FALSE(p.Rows().info(1).Collapsed);
    EXPECT_TRUE(p.IsOpen()) << "expanding leaves the list open";
    EXPECT_EQ(p.List()->height(), 15 * 20) << "the click after the press sizes the list again";
    // The same click on the same point collapses the category again, back to the four category
    // rows.
    QTest::mouseClick(p.List()->viewport(), Qt::LeftButton, {}, rowPoint(p, 1, 8));
    EXPECT_EQ(rows(p), (QStringList{"Quick Time Video - MOV", "General Video formates", "General Audio formates",
                                    "Modern formats"}));
    EXPECT_TRUE(p.Rows().info(1).Collapsed);
}

TEST_F(Picker, RightOfTheExpanderOnlyADoubleClickToggles)
{
    TFormatPicker &p = open("1", "1", "1");
    p.imgbtn1Click();
    const QByteArray before = readAll(GlobalObject->SettingsFile());
    // A single click on category row 2, to the right of the expander, neither toggles nor picks,
    // so the settings file keeps the same bytes.
    QTest::mouseClick(p.List()->viewport(), Qt::LeftButton, {}, rowPoint(p, 2, 60));
    EXPECT_EQ(p.Rows().count(), 4);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(readAll(GlobalObject->SettingsFile()), before) << "nothing picked";
    QTest::mouseDClick(p.List()->viewport(), Qt::LeftButton, {}, rowPoint(p, 2, 60));
    // A double click expands the category: 4 category rows plus 7 audio formats make 11.
    EXPECT_EQ(p.Rows().count(), 11) << "the audio formats";
}

TEST_F(Picker, APickWithAnyButtonIsStoredAtOnce)
{
    TFormatPicker &p = open("1", "0", "1");
    p.imgbtn1Click();
    const int row = int(rows(p).indexOf("WAV - Waveform Audio (*.wav)"));
    ASSERT_GT(row, 0);
    // A press alone, with the right button, is enough to pick a format and close the list.
    QTest::mousePress(p.List()->viewport(), Qt::RightButton, {}, rowPoint(p, row, 60));
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(p.Memo()->text(), "WAV - Waveform Audio (*.wav)");
    const IniFile settings = GlobalObject->Settings();
    EXPECT_EQ(settings.readString("settings", "FormatName", ""), "WAV - Waveform Audio (*.wav)");
    EXPECT_EQ(settings.readString("settings", "FormatCode", ""), "204");
}

TEST_F(Picker, HotTrackingAndClosingOnOutsideActivity)
{
    TFormatPicker &p = open("0");
    p.imgbtn1Click();
    // Moving the pointer over row 4 makes that row current without any click.
    QTest::mouseMove(p.List()->viewport(), rowPoint(p, 4, 60));
    EXPECT_EQ(p.CurrentRow(), 4);

    // A press elsewhere in the window closes the list; a press in the list does not.
    QTest::mousePress(p.List()->viewport(), Qt::LeftButton, {}, rowPoint(p, 0, 60));
    EXPECT_TRUE(p.IsOpen());
    QTest::mouseRelease(p.List()->viewport(), Qt::LeftButton, {}, rowPoint(p, 0, 60));
    // The file list is outside the picker, so a press on it closes the list.
    QTest::mousePress(window().FileView()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(p.IsOpen());

    p.imgbtn1Click();
    ASSERT_TRUE(p.IsOpen());
    // An application deactivation, sent straight to the application object, also closes the list.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(p.IsOpen());
}

} // namespace
