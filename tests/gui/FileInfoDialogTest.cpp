/*
 * Checks the file information dialog. Each test hands the dialog a media fixture, shows it, and
 * compares its labels and line edits, found by object name, with what ffprobe reports for the same
 * file. Expected values come partly from fixed numbers for known fixtures and partly from
 * media::Probe. Showing, closing and showing again checks that the dialog clears what an earlier
 * file left behind. A last test reaches the dialog through the main window's Edit menu and drives
 * the modal dialog with WhenModal.
 */
#include "GuiTest.h"
#include "Media.h"
#include "gui/dialogs/WinFileInfo.h"
#include "gui/widgets/FileListView.h"
#include "windowlogic/FileInfoText.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {

using media::Fixture;

// Every line edit the dialog fills; a file the dialog cannot read must leave all nine of them
// empty.
const char *const kBoxes[] = {"edtFormat",      "edtResloution",   "edtBitRate",    "edtFrameRate", "edtTotalFrame",
                              "edtAudioForamt", "edtAudioBitRate", "edtSampleRate", "edtChannel"};

class FileInfoDialog : public TestEnv
{
protected:
    // Sets the source first, then shows the dialog; the tests read the fields right after this
    // returns.
    void show(const QString &file)
    {
        m_dialog.SetSourceFile(file);
        m_dialog.show();
    }
    QString label(const char *name) const { return m_dialog.findChild<QLabel *>(name)->text(); }
    QString box(const char *name) const { return m_dialog.findChild<QLineEdit *>(name)->text(); }
    // The duration as the dialog writes it, from ffprobe's reading of the file.
    static QString durationOf(const QString &file)
    {
        // Seconds times 1e6, rounded, so DurationText is given whole microseconds: a 2.5 s file
        // gives 2500000.
        return DurationText(std::llround(media::DurationOf(media::Probe(file)) * 1e6));
    }

    // One dialog per test, reused by every show call, which is what lets the second test look for
    // values left over from an earlier file.
    TfrmFileInfo m_dialog;
};

TEST_F(FileInfoDialog, AVideoWithSoundFillsEveryBox)
{
    const QString file = Fixture("phone51.mp4");
    show(file);
    EXPECT_EQ(m_dialog.windowTitle(), "File infomation");
    EXPECT_EQ(m_dialog.size(), QSize(420, 460));
    EXPECT_EQ(label("lblSourceName"), ShortFileName(file));
    EXPECT_EQ(label("lblFileLength"), durationOf(file));
    const QJsonObject probe = media::Probe(file);
    const QJsonObject video = media::StreamOf(probe, "video");
    const QJsonObject audio = media::StreamOf(probe, "audio");
    EXPECT_EQ(box("edtFormat"), probe["format"].toObject()["format_name"].toString());
    EXPECT_EQ(box("edtResloution"), "640x360");
    EXPECT_EQ(box("edtBitRate"), video["bit_rate"].toString());
    EXPECT_EQ(box("edtFrameRate"), "30000") << "the numerator of 30000/1001";
    // Frames are the duration times 30000/1001, rounded: a 10 s file gives 299.7, so 300.
    EXPECT_EQ(box("edtTotalFrame"), QString::number(std::llround(media::DurationOf(probe) * 30000 / 1001)));
    EXPECT_EQ(box("edtAudioForamt"), "aac");
    EXPECT_EQ(box("edtAudioBitRate"), audio["bit_rate"].toString());
    EXPECT_EQ(box("edtSampleRate"), "48000");
    EXPECT_EQ(box("edtChannel"), "6");
}

TEST_F(FileInfoDialog, ASoundFileFillsTheSoundBoxesAndNothingIsLeftFromTheFileBefore)
{
    // A video comes first, so the video boxes hold values that the sound file must clear.
    show(Fixture("clip.mp4"));
    EXPECT_EQ(box("edtResloution"), "320x240");
    m_dialog.close();

    const QString file = Fixture("tone.mp3");
    show(file);
    EXPECT_EQ(label("lblSourceName"), ShortFileName(file));
    EXPECT_EQ(label("lblFileLength"), durationOf(file));
    EXPECT_EQ(box("edtFormat"), "mp3");
    for (const char *name : {"edtResloution", "edtBitRate", "edtFrameRate", "edtTotalFrame"})
        EXPECT_EQ(box(name), "") << name;
    EXPECT_EQ(box("edtAudioForamt"), "mp3");
    EXPECT_EQ(box("edtAudioBitRate"), "128000");
    EXPECT_EQ(box("edtSampleRate"), "44100");
    EXPECT_EQ(box("edtChannel"), "2");
    m_dialog.close();

    // A file that is no media, and an empty list: empty labels and boxes.
    for (const QString &nothing : {Fixture("text.txt"), QString()}) {
        // Each empty case starts from a shown video, so the boxes have something to clear.
        show(Fixture("clip.mp4"));
        m_dialog.close();
        show(nothing);
        EXPECT_EQ(label("lblSourceName"), "");
        EXPECT_EQ(label("lblFileLength"), "");
        for (const char *name : kBoxes)
            EXPECT_EQ(box(name), "") << name << " for " << nothing.toStdString();
        m_dialog.close();
    }
    EXPECT_EQ(m_dialog.Engine().TaskCount(), 0) << "closing lets go of the file";
}

class FileInfoFromTheMainWindow : public MainWindowEnv
{};

TEST_F(FileInfoFromTheMainWindow, TheMenuItemDescribesTheSelectedRow)
{
    TfrmMain &w = Open();
    addThroughDialog({Fixture("clip.mp4"), Fixture("tone.mp3")});
    ASSERT_EQ(w.Files().count(), 2);
    // Row 1 is tone.mp3, the second file added, so the dialog must describe it and not the first
    // row.
    w.FileView()->SelectRow(1);
    QString shown;
    // Registered before the menu item fires, because the dialog is shown modally and trigger does
    // not return until it ends; the callback reads the name, then presses btn1 to end the dialog.
    WhenModal([&](QWidget *modal) {
        shown = modal->findChild<QLabel *>("lblSourceName")->text();
        QTest::mouseClick(modal->findChild<QPushButton *>("btn1"), Qt::LeftButton);
    });
    // Emitted by hand, as opening the menu would, before the item is looked up and triggered.
    w.EditMenu()->aboutToShow();
    action(w.EditMenu(), "Video &Infomation")->trigger();
    EXPECT_EQ(shown, ShortFileName(Fixture("tone.mp3")));
}

} // namespace
