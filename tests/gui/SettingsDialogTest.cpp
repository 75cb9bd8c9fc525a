/*
 * Drives the settings dialog through its widgets as a user would, then checks the text it writes
 * to the settings INI file, byte for byte or key by key. Before each test the fixture installs the
 * shipped data files. The dialog is created on the first open() and reused by every later open()
 * in the same test, and it is destroyed before the base environment is torn down. Message boxes
 * and beeps go to the recording shell member, so tests can count and read them. A second fixture
 * reaches the dialog from the main window, with WhenModal callbacks registered before the click
 * that opens it.
 */
#include "GuiTest.h"
#include "Media.h"
#include "core/DataFiles.h"
#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "gui/dialogs/WinSettings.h"
#include "gui/widgets/ChoiceCombo.h"
#include "gui/widgets/FileListView.h"
#include "gui/widgets/FormatPicker.h"
#include "jobs/FileList.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A press on a row of the picker's open list, at x (the middle when negative).
void PressRow(TFormatPicker &picker, const QString &text, int x = -1)
{
    // indexOf gives -1 for a text that is not a row, which yields an invalid index, so the
    // assertion reports the missing text before anything is pressed; it returns from this helper
    // only, not from the test.
    const QModelIndex index = picker.List()->model()->index(picker.Rows().indexOf(text), 0);
    ASSERT_TRUE(index.isValid()) << text.toStdString();
    // Scrolling first makes sure that visualRect describes a row inside the viewport, so the
    // computed point lands on the row itself.
    picker.List()->scrollTo(index);
    const QRect rect = picker.List()->visualRect(index);
    // The press always hits the row's vertical centre; callers pass a small x, such as 5, to hit
    // the left edge where the category expander sits.
    picker.lst1MouseDown(QPoint(x < 0 ? rect.center().x() : x, rect.center().y()));
}

// The dialog over the shipped INI files, every box answered through the recording shell.
class SettingsDialog : public GlobalEnv
{
protected:
    void SetUp() override
    {
        // Base setup runs first, so the data files are installed into the folder that the global
        // environment has just prepared.
        GlobalEnv::SetUp();
        ASSERT_TRUE(InstallDataFiles(dataFolder()));
    }
    void TearDown() override
    {
        // The dialog is destroyed while the global objects it was built over still exist, and only
        // then does the base teardown run.
        m_dialog.reset();
        GlobalEnv::TearDown();
    }

public: // for the cases' functions too
    // Only the first call constructs the dialog; later calls show the same instance again with
    // whatever boxes and picker state it kept, which is why some tests close it and reopen it.
    TfrmSettings &open()
    {
        if (!m_dialog)
            m_dialog = std::make_unique<TfrmSettings>();
        m_dialog->show();
        m_dialog->activateWindow();
        // The wait matters because later key clicks and focus changes act on the active window; it
        // is an EXPECT, so the dialog is returned even on a timeout.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        return *m_dialog;
    }
    // The pointer is not checked here, so this is valid only after open() has created the dialog.
    TfrmSettings &dialog() { return *m_dialog; }
    TChoiceCombo *box(const char *name) const
    {
        // Boxes are looked up by object name on every call, so the same name used twice costs two
        // lookups.
        auto *found = m_dialog->findChild<TChoiceCombo *>(QString::fromLatin1(name));
        // A missing name is recorded as a failure, and the null result is still returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The button is found by object name and clicked with the left button at its centre.
    void click(const char *button) { QTest::mouseClick(m_dialog->findChild<QPushButton *>(button), Qt::LeftButton); }
    // Types into a box as the user does; Tab then leaves it for the next control.
    void type(TChoiceCombo *combo, const QString &text, bool replace = true)
    {
        // Focus comes first so that the key clicks reach this combo and not the previously focused
        // control.
        combo->setFocus(Qt::OtherFocusReason);
        // Selecting all first makes the keys replace the whole text; with replace false they are
        // inserted at the cursor.
        if (replace)
            combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, text);
    }
    void leave(TChoiceCombo *combo)
    {
        // Tab only takes the combo out of focus; the tests rely on this to run the dialog's check
        // for a box that is being left.
        combo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(combo, Qt::Key_Tab);
    }

    // The file is read from disk on every call, so the result reflects what was last written and
    // not any cached settings.
    QByteArray settingsBytes() const { return readAll(GlobalObject->SettingsFile()); }
    // The lines of one section of the settings file, blank lines left out.
    QStringList section(const QString &name) const
    {
        QStringList out;
        bool inside = false;
        for (const QString &line : QString::fromUtf8(settingsBytes()).split('\n')) {
            // A header line only switches the flag and is never copied. For example,
            // "[settings]\nA=1\n\n[x]\nB=2" read with "settings" gives just {"A=1"}.
            if (line.startsWith('['))
                inside = line == "[" + name + "]";
            else if (inside && !line.trimmed().isEmpty())
                out.append(line);
        }
        return out;
    }
    void dropSection(const QString &name)
    {
        QStringList kept;
        bool inside = false;
        for (const QString &line : QString::fromUtf8(settingsBytes()).split('\n')) {
            // The flag is updated before the keep test, so the dropped header goes too, while the
            // next header resets the flag to false and is itself kept.
            if (line.startsWith('['))
                inside = line == "[" + name + "]";
            if (!inside)
                kept.append(line);
        }
        // The kept lines are joined with '\n' and overwrite the settings file directly.
        writeAll(GlobalObject->SettingsFile(), kept.join('\n').toUtf8());
    }

    // Public, so the cases' lambdas can reach it as well; it is built fresh for each test together
    // with the fixture.
    RecordingShell shell;

private:
    // Null until the first open(); the fixture owns the dialog, and TearDown destroys it.
    std::unique_ptr<TfrmSettings> m_dialog;
};

// A mix of typed and picked values goes through OK. A typed text that matches no entry, such as
// "112", is stored with index -1 next to its para value, and the keys come out in a fixed order.
TEST_F(SettingsDialog, OkWritesTheWholeSectionForTheChoicesMade)
{
    dropSection("formatInfo103"); // every box starts at its first entry
    // With the section gone, the first entries shown here are those the profile lists first.
    open();
    EXPECT_EQ(box("cmbVideoSize")->currentText(), "as source");
    EXPECT_EQ(box("cmbVolume")->currentText(), "25%");
    EXPECT_EQ(box("cmbZoom")->currentText(), "Full screen");

    type(box("cmbVideoSize"), "640x480");
    PickEntry(box("cmbVideoBitRate"), 4);
    PickEntry(box("cmbFrameRate"), 3);
    type(box("cmbAudioBitRate"), "112");
    PickEntry(box("cmbChannel"), 1);
    PickEntry(box("cmbVolume"), 3);
    PickEntry(box("cmbAudioEncoder"), 1);
    click("btnOk");
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(shell.messages.empty());

    EXPECT_EQ(section("formatInfo103"), (QStringList{"Description=H.264/MPEG-4 AVC Video (*.mp4)",
                                                     "iVideoSize=2", // typed, and the very text of entry 2
                                                     "iVideoBitRate=4",
                                                     "iVideoEncoder=0",
                                                     "iFrameRate=3",
                                                     "iSampleRate=0",
                                                     "iAudioBitRate=-1",
                                                     "iChannel=1",
                                                     "iVolume=3",
                                                     "iAudioEncoder=1",
                                                     "paraVideoSize=640x480",
                                                     "paraVideoBitRate=1000",
                                                     "paraFrameRate=25",
                                                     "paraZoom=full",
                                                     "paraVideoEncoder=libx264",
                                                     "paraMaxBitrate=10000",
                                                     "paraBufferSize=10000",
                                                     "paraLevel=40",
                                                     "paraQscale=23",
                                                     "paraGop=250",
                                                     "paraCoder=1",
                                                     "paraSampleRate=as source",
                                                     "paraAudioBitRate=112",
                                                     "paraChannel=1",
                                                     "paraVolume=256",
                                                     "paraAudioEncoder=libmp3lame"}));
    // Only the first two lines of [settings] are compared, so other keys of that section can
    // change freely.
    EXPECT_EQ(section("settings").mid(0, 2),
              (QStringList{"FormatName=H.264/MPEG-4 AVC Video (*.mp4)", "FormatCode=103"}));
}

TEST_F(SettingsDialog, CancelEscapeAndClosingWriteNothing)
{
    // Each case runs against the same dialog instance, which is reopened for every case.
    const struct
    {
        const char *name;
        std::function<void(SettingsDialog &)> act;
    } cases[] = {{"Cancel", [](SettingsDialog &t) { t.click("btnCancel"); }},
                 {"Default then Cancel",
                  [](SettingsDialog &t) {
                      t.click("btnDefault");
                      t.click("btnCancel");
                  }},
                 {"changes then Escape",
                  [](SettingsDialog &t) {
                      PickEntry(t.box("cmbVolume"), 7);
                      t.type(t.box("cmbVideoBitRate"), "3333");
                      QTest::keyClick(t.box("cmbVideoBitRate"), Qt::Key_Escape);
                  }},
                 {"another format, then the title bar's close", [](SettingsDialog &t) {
                      TFormatPicker *picker = t.dialog().Picker();
                      picker->imgbtn1Click();
                      // x = 5 presses at the left of the category row, which opens the category so
                      // that its formats become rows for the next press.
                      PressRow(*picker, "General Audio formates", 5); // on the expander
                      PressRow(*picker, "MP3 MPEG Layer-3 Audio (*.mp3)");
                      EXPECT_EQ(t.box("cmbAudioEncoder")->currentText(), "mp3");
                      t.dialog().close();
                  }}};
    for (const auto &c : cases) {
        // The snapshot is taken for each case, so a write made by any single case shows up as a
        // difference.
        const QByteArray before = settingsBytes();
        open();
        c.act(*this);
        EXPECT_FALSE(dialog().isVisible()) << c.name;
        EXPECT_EQ(settingsBytes(), before) << c.name;
    }
    // A format picked but not confirmed is forgotten: the next showing edits the stored one.
    open();
    // The dialog shows the stored format 103 again, not the one picked in the last case.
    EXPECT_EQ(dialog().CurrentFormatCode(), "103");
    EXPECT_EQ(box("cmbVideoEncoder")->currentText(), "h264");
}

TEST_F(SettingsDialog, APickedFormatReloadsTheBoxesAndOkMakesItTheChosenOne)
{
    // Format 200 gets an audio bitrate index of -1 before the test, so after the pick its box
    // shows an empty text.
    GlobalObject->Settings().writeString("formatInfo200", "iAudioBitRate", "-1"); // index only on a pick
    open();
    TFormatPicker *picker = dialog().Picker();
    // A click on the memo opens the list, just as the arrow button does.
    QTest::mouseClick(picker->Memo(), Qt::LeftButton);
    ASSERT_TRUE(picker->IsOpen());
    // The dialog's list opens downwards over the boxes, its bottom at most 247 pixels down.
    const QPoint memoBottom = picker->Memo()->mapTo(&dialog(), QPoint(0, picker->Memo()->height() - 1));
    // The list's top edge sits on the memo's last pixel row in dialog coordinates, so the list
    // hangs directly below the field.
    EXPECT_EQ(picker->List()->geometry().top(), memoBottom.y());
    EXPECT_EQ(picker->List()->width(), 331);
    EXPECT_LE(picker->List()->height(), 247);
    // Keys: Escape closes only the list; Enter on a category opens it, on a format picks it.
    QTest::keyClick(picker->List(), Qt::Key_Escape);
    EXPECT_FALSE(picker->IsOpen());
    EXPECT_TRUE(dialog().isVisible());
    // The list is reopened and the audio category made current. Return expands it, Down moves to
    // the first format below it (the MP3 row, per the memo check), and Return picks that format
    // and closes the list.
    picker->imgbtn1Click();
    picker->List()->setCurrentIndex(
        picker->List()->model()->index(picker->Rows().indexOf("General Audio formates"), 0));
    QTest::keyClick(picker->List(), Qt::Key_Return);
    QTest::keyClick(picker->List(), Qt::Key_Down);
    QTest::keyClick(picker->List(), Qt::Key_Return);
    EXPECT_FALSE(picker->IsOpen());

    EXPECT_EQ(picker->Memo()->text(), "MP3 MPEG Layer-3 Audio (*.mp3)");
    EXPECT_EQ(dialog().CurrentFormatCode(), "200");
    EXPECT_EQ(box("cmbAudioEncoder")->currentText(), "mp3");
    EXPECT_EQ(box("cmbAudioBitRate")->currentText(), "");
    // Format 200 has no video encoder list, so its encoder box is empty and the whole video group
    // is disabled, while the audio group stays enabled.
    EXPECT_EQ(box("cmbVideoEncoder")->count(), 0);
    EXPECT_FALSE(box("cmbVideoSize")->isEnabled());
    EXPECT_TRUE(box("cmbSamplerate")->isEnabled());

    // Entry 5 of this format's audio bitrate list is "192", the value the file is expected to
    // hold.
    PickEntry(box("cmbAudioBitRate"), 5);
    click("btnOk");
    const IniFile ini = GlobalObject->Settings();
    EXPECT_EQ(ini.readString("settings", "FormatName", ""), "MP3 MPEG Layer-3 Audio (*.mp3)");
    EXPECT_EQ(ini.readString("settings", "FormatCode", ""), "200");
    EXPECT_EQ(ini.readString("formatInfo200", "paraAudioBitRate", ""), "192");
    // Format 200 has no video encoder entries, so its stored index stays -1.
    EXPECT_EQ(ini.readString("formatInfo200", "iVideoEncoder", ""), "-1");
    EXPECT_EQ(ini.readString("lstformat", "2", ""), "0") << "the dialog's opened category is kept";
    // OK writes only the chosen format's section, and format 103 keeps its stored value.
    EXPECT_EQ(ini.readString("formatInfo103", "paraAudioBitRate", ""), "128") << "the other format is untouched";
}

TEST_F(SettingsDialog, WithoutAStoredFormatSectionOneIsEdited)
{
    QByteArray text = settingsBytes();
    // The two [settings] lines are removed together with their newlines, leaving no stored name or
    // code, so the dialog falls back to the profile's format 1.
    text.replace("FormatName=H.264/MPEG-4 AVC Video (*.mp4)\n", "").replace("FormatCode=103\n", "");
    writeAll(GlobalObject->SettingsFile(), text);
    open();
    EXPECT_EQ(dialog().Picker()->Memo()->text(), "Apple iPod Video MPEG-4 Movie (*.mp4)");
    EXPECT_EQ(dialog().CurrentFormatName(), "iPod Video MPEG-4");
    // The profile has no section 1: both groups are empty and disabled, and the volume
    // has no entry, so OK cannot store and writes nothing.
    EXPECT_FALSE(box("cmbVideoEncoder")->isEnabled());
    EXPECT_FALSE(box("cmbAudioEncoder")->isEnabled());
    // Format 1 is given one volume entry in the profile. Closing and reopening then reloads the
    // boxes, and OK can now store "100%" as paraVolume 256.
    GlobalObject->Formats().writeString("formatInfo1", "Volume", "100%");
    dialog().close();
    open();
    click("btnOk");
    const IniFile ini = GlobalObject->Settings();
    EXPECT_EQ(ini.readString("settings", "FormatName", ""), "iPod Video MPEG-4");
    EXPECT_EQ(ini.readString("settings", "FormatCode", ""), "1");
    EXPECT_EQ(ini.readString("formatInfo1", "paraVolume", ""), "256");
}

// A stored paraZoom that matches no entry leaves the box at index -1, and OK writes back the
// stored text unchanged instead of clearing it.
TEST_F(SettingsDialog, CenterHasNoEntryAndSurvivesOk)
{
    GlobalObject->Settings().writeString("formatInfo103", "paraZoom", "center");
    open();
    EXPECT_EQ(box("cmbZoom")->currentIndex(), -1);
    click("btnOk");
    EXPECT_EQ(GlobalObject->Settings().readString("formatInfo103", "paraZoom", ""), "center");
}

// Leaving the box rounds an odd dimension down and a zero up to the nearest even size: 321x240
// becomes 320x240 and 0x0 becomes 2x2. A capital X is refused, and the box falls back to entry 1.
// An "app" caption stands for the application name.
TEST_F(SettingsDialog, LeavingTheFrameSizeBoxEvensOrRefusesItsText)
{
    const struct
    {
        const char *typed;
        const char *caption; // empty: no box
        const char *message;
        const char *after;
    } cases[] = {
        {"321x240", "Input Error!", "Frame Size must be a multiple of 2.\nThe correct value:320x240", "320x240"},
        {"0x0", "Input Error!", "Frame Size must be a multiple of 2.\nThe correct value:2x2", "2x2"},
        {"720X576", "app", "Frame Size is not a valid value!", "320x240"}, // entry 1
        {"As Source", "", "", "As Source"},
        {"1280x720", "", "", "1280x720"},
    };
    open();
    TChoiceCombo *size = box("cmbVideoSize");
    for (const auto &c : cases) {
        shell.messages.clear();
        size->lineEdit()->setText(c.typed); // pasted: the key filter would refuse some of these
        leave(size);
        // Asserting the count first stops the case before messages[0] is read from an empty list.
        ASSERT_EQ(shell.messages.size(), *c.caption ? 1u : 0u) << c.typed;
        if (*c.caption) {
            EXPECT_EQ(shell.messages[0].caption,
                      QString(c.caption) == "app" ? QApplication::applicationName() : QString(c.caption));
            EXPECT_EQ(shell.messages[0].text, c.message);
        }
        EXPECT_EQ(size->currentText(), c.after) << c.typed;
    }
    // The corrected value is a typed one: OK stores it with no chosen entry.
    size->lineEdit()->setText("321x200");
    // The corrected text 320x200 matches no entry, so OK stores the text with index -1.
    leave(size);
    click("btnOk");
    EXPECT_EQ(GlobalObject->Settings().readString("formatInfo103", "paraVideoSize", ""), "320x200");
    EXPECT_EQ(GlobalObject->Settings().readString("formatInfo103", "iVideoSize", ""), "-1");
}

// The check is case-sensitive: "as source" passes and "As source" does not. A refused text makes
// the box fall back to the value listed under after. For the audio bitrate, "12.5" passes and an
// empty text is refused.
TEST_F(SettingsDialog, LeavingTheOtherTypedBoxesChecksTheirNumbers)
{
    const struct
    {
        const char *box;
        const char *typed;
        const char *message; // empty: valid
        const char *after;
    } cases[] = {
        {"cmbVideoBitRate", "As source", "Video BitRate is not a valid value!", "256"},
        {"cmbVideoBitRate", "as source", "", "as source"},
        {"cmbSamplerate", "44.1", "Audio SampleRate is not a valid value!", "22050"},
        {"cmbAudioBitRate", "12.5", "", "12.5"},
        {"cmbAudioBitRate", "", "Audio BitRate is not a valid value!", "64"},
    };
    open();
    for (const auto &c : cases) {
        shell.messages.clear();
        box(c.box)->lineEdit()->setText(c.typed);
        leave(box(c.box));
        ASSERT_EQ(shell.messages.size(), *c.message ? 1u : 0u) << c.box << " " << c.typed;
        if (*c.message) {
            EXPECT_EQ(shell.messages[0].text, c.message);
            EXPECT_EQ(shell.messages[0].caption, QApplication::applicationName());
        }
        EXPECT_EQ(box(c.box)->currentText(), c.after) << c.box << " " << c.typed;
    }
}

TEST_F(SettingsDialog, KeyFiltersRefuseWhatIsNoNumber)
{
    open();
    TChoiceCombo *rate = box("cmbSamplerate");
    // Typing "48a0" drops the 'a', which shows one message and beeps once, leaving "480";
    // Backspace still edits normally afterwards, leaving "48".
    type(rate, "48a0");
    EXPECT_EQ(rate->currentText(), "480");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "Please enter numerical.");
    EXPECT_EQ(shell.messages[0].caption, QApplication::applicationName());
    EXPECT_EQ(shell.beeps, 1);
    QTest::keyClick(rate, Qt::Key_Backspace);
    EXPECT_EQ(rate->currentText(), "48");

    // Only the messages are cleared, not the beep count, so the expected 3 is the earlier beep
    // plus two from the size box.
    shell.messages.clear();
    TChoiceCombo *size = box("cmbVideoSize");
    // In the size box, digits and one lowercase x get through, so "640xx4X80" becomes "640x480";
    // the second x and the capital X are dropped.
    type(size, "640xx4X80");
    EXPECT_EQ(size->currentText(), "640x480");
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(shell.beeps, 3) << "a second x and a capital X beep, without a message";
}

// "null" as a list in the profile leaves that box empty. An empty video encoder list disables the
// whole video group, while an empty audio bitrate list disables only its own box.
TEST_F(SettingsDialog, TheGroupsFollowTheirEncoderLists)
{
    GlobalObject->Formats().writeString("formatInfo103", "AudioBitRate", "null");
    GlobalObject->Formats().writeString("formatInfo103", "VideoEncoder", "null");
    open();
    for (const char *name : {"cmbVideoSize", "cmbVideoBitRate", "cmbVideoEncoder", "cmbFrameRate", "cmbZoom"})
        EXPECT_FALSE(box(name)->isEnabled()) << name;
    for (const char *name : {"cmbSamplerate", "cmbAudioEncoder", "cmbChannel", "cmbVolume"})
        EXPECT_TRUE(box(name)->isEnabled()) << name;
    EXPECT_FALSE(box("cmbAudioBitRate")->isEnabled());
    click("btnOk");
    // With no video encoder entry, OK stores index -1 and keeps the para value that was stored
    // before.
    EXPECT_EQ(GlobalObject->Settings().readString("formatInfo103", "iVideoEncoder", ""), "-1");
    EXPECT_EQ(GlobalObject->Settings().readString("formatInfo103", "paraVideoEncoder", ""), "libx264")
        << "left as it was";
}

TEST_F(SettingsDialog, DefaultChoosesTheProfilesEntries)
{
    // Index 1 of the video bitrate list shows "256" when the dialog opens, and Default then
    // replaces it with the profile's chosen entry "2000".
    GlobalObject->Settings().writeString("formatInfo103", "iVideoBitRate", "1");
    GlobalObject->Settings().writeString("formatInfo103", "paraZoom", "pan");
    open();
    EXPECT_EQ(box("cmbVideoBitRate")->currentText(), "256");
    click("btnDefault");
    EXPECT_EQ(box("cmbVideoBitRate")->currentText(), "2000");
    EXPECT_EQ(box("cmbZoom")->currentText(), "Full screen");
    // Default changes only the boxes; the dialog stays open.
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(SettingsDialog, AValueOkCannotStoreOrAFileItCannotWriteLeavesEverythingAsItWas)
{
    // No volume chosen: the error box, nothing written, the dialog still open.
    GlobalObject->Settings().writeString("formatInfo103", "iVolume", "-1");
    // Index -1 for the volume leaves that box without a value, so OK's integer conversion of an
    // empty text fails.
    QByteArray before = settingsBytes();
    open();
    PickEntry(box("cmbVideoBitRate"), 2);
    click("btnOk");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "'' is not a valid integer value.");
    EXPECT_EQ(shell.messages[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialog().isVisible());
    // A failed OK writes nothing; the raw bytes are the same as before the dialog opened.
    EXPECT_EQ(settingsBytes(), before);
    dialog().close();

    // A settings file that cannot be written (nor read: the dialog edits section 1,
    // which the profile is given here): the box names the file, the choices stay.
    const QString blocked = tempPath("blocked");
    writeAll(blocked, "a file where the settings folder should be");
    GlobalObject->SetSettingsFile(blocked + "/vintraconverter.ini");
    // With the file unreadable the dialog edits format 1, so the profile gives that format an
    // encoder and three volumes; index 2 is "150%".
    GlobalObject->Formats().writeValues(
        {{"formatInfo1", "AudioEncoder", "aac"}, {"formatInfo1", "Volume", "50%,100%,150%"}});
    shell.messages.clear();
    open();
    PickEntry(box("cmbVolume"), 2);
    click("btnOk");
    ASSERT_EQ(shell.messages.size(), 1u);
    // The error text must contain the full settings path that could not be written.
    EXPECT_TRUE(shell.messages[0].text.contains(blocked + "/vintraconverter.ini"))
        << shell.messages[0].text.toStdString();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(box("cmbVolume")->currentText(), "150%");
    // The blocking file itself is left untouched by the failed write.
    EXPECT_EQ(readAll(blocked), "a file where the settings folder should be");
}

TEST_F(SettingsDialog, TabFollowsTheEyeAndEnterIsOk)
{
    open();
    // Starting from the first box, Tab is pressed 13 times and each focused name is recorded, so
    // the order covers the ten boxes and all three buttons.
    box("cmbVideoSize")->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 13; ++i) {
        order.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{"cmbVideoSize", "cmbVideoBitRate", "cmbVideoEncoder", "cmbFrameRate", "cmbZoom",
                                  "cmbSamplerate", "cmbAudioBitRate", "cmbAudioEncoder", "cmbChannel", "cmbVolume",
                                  "btnDefault", "btnOk", "btnCancel"}));
    // Each Tab leaves a box and runs its check, so an empty message list means every stored value
    // passed.
    EXPECT_TRUE(shell.messages.empty()) << "the stored values pass the checks";
    PickEntry(box("cmbChannel"), 1);
    // Return inside a box acts as OK: the dialog closes and the picked channel is stored.
    QTest::keyClick(box("cmbAudioBitRate"), Qt::Key_Return);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(GlobalObject->Settings().readString("formatInfo103", "paraChannel", ""), "1");
}

TEST_F(SettingsDialog, TheSummaryDescribesTheSelectedFileAsTheBoxesChange)
{
    TlvFilesRecord item;
    item.SourceFile = media::Fixture("clip.mp4");
    // A separate dialog on the stack, not the fixture's, is used here; it is built over the
    // preview item, whose source is a real clip.
    TfrmSettings settings;
    settings.SetPreviewItem(&item);
    settings.show();
    auto *summary = settings.findChild<QLabel *>("lblSummary");
    EXPECT_EQ(summary->text(),
              QString::fromUtf8("H.264 320×240 2000 kbit/s, AAC 44.1 kHz stereo 128 kbit/s, about 0.8 MB"));
    // The summary updates as soon as an entry is picked, with no need to press OK.
    PickEntry(settings.findChild<TChoiceCombo *>("cmbVideoSize"), 2); // 640x480
    EXPECT_TRUE(summary->text().startsWith(QString::fromUtf8("H.264 640×480 2000 kbit/s")))
        << summary->text().toStdString();
    // keyClicks without selecting first appends at the cursor, so "2000" becomes "20000" and the
    // summary follows.
    QTest::keyClicks(settings.findChild<TChoiceCombo *>("cmbVideoBitRate"), "0");
    EXPECT_TRUE(summary->text().startsWith(QString::fromUtf8("H.264 640×480 20000 kbit/s")))
        << summary->text().toStdString();
    EXPECT_EQ(item.ZoomMode, "") << "the item itself is not touched";
    settings.close();

    // With no preview item, the next showing leaves the summary empty.
    settings.SetPreviewItem(nullptr);
    settings.show();
    EXPECT_EQ(summary->text(), "");
}

// H.265: a quality level by default, Copy makes the rate boxes the stream's own, and the
// line says what a quality level cannot tell.
TEST_F(SettingsDialog, H265OffersQualityLevelsAndCopy)
{
    // Format 300 is made the stored current format before the dialog is first created.
    WriteCurrentFormat(CatalogFormatText(300), 300);
    TlvFilesRecord item;
    item.SourceFile = media::Fixture("clip.mp4");
    open();
    dialog().close();
    // The item is set between two showings of the same instance, so the second showing loads
    // format 300 and describes the clip.
    dialog().SetPreviewItem(&item);
    open();
    EXPECT_EQ(box("cmbVideoEncoder")->currentText(), "h265");
    EXPECT_EQ(box("cmbVideoBitRate")->currentText(), "Quality: medium");
    auto *summary = dialog().findChild<QLabel *>("lblSummary");
    EXPECT_TRUE(summary->text().endsWith("size depends on the picture")) << summary->text().toStdString();

    TChoiceCombo *rate = box("cmbVideoBitRate");
    // findText finds the entry by its shown text; leaving the box must accept a quality level as
    // valid.
    PickEntry(rate, rate->findText("Quality: small"));
    leave(rate);
    EXPECT_TRUE(shell.messages.empty()) << "a quality level is a valid value";
    EXPECT_TRUE(summary->text().contains("quality small (CRF 32)")) << summary->text().toStdString();

    TChoiceCombo *video = box("cmbVideoEncoder");
    PickEntry(video, video->findText("Copy (no re-encoding)"));
    // Copy disables the rate and frame boxes, while the size and audio boxes stay enabled.
    EXPECT_FALSE(box("cmbVideoBitRate")->isEnabled());
    EXPECT_FALSE(box("cmbFrameRate")->isEnabled());
    EXPECT_TRUE(box("cmbVideoSize")->isEnabled()) << "a new size is refused at Start, not ignored";
    EXPECT_TRUE(box("cmbSamplerate")->isEnabled());
    EXPECT_TRUE(summary->text().startsWith("Picture copied (no re-encoding)")) << summary->text().toStdString();
    click("btnOk");
    EXPECT_EQ(GlobalObject->Settings().readString("formatInfo300", "paraVideoEncoder", ""), "copy");
    // The quality level is stored as its shown text, not as a number.
    EXPECT_EQ(GlobalObject->Settings().readString("formatInfo300", "paraVideoBitRate", ""), "Quality: small");
    // The fixture's dialog lives until TearDown, after this local item is gone, so its pointer is
    // cleared here.
    dialog().SetPreviewItem(nullptr);
}

// The main window's three ways in, its selected row in the summary, and its picker
// rebuilt after OK.
class SettingsFromTheMainWindow : public MainWindowEnv
{};

TEST_F(SettingsFromTheMainWindow, OkRebuildsThePickerCancelLeavesIt)
{
    TfrmMain &w = Open();
    addThroughDialog({media::Fixture("clip.mp4")});
    ASSERT_EQ(w.Files().count(), 1);

    QString summary;
    // The callback is registered before the click, because the dialog runs modally and the click
    // only returns after it closes.
    WhenModal([&](QWidget *modal) {
        auto *settings = qobject_cast<TfrmSettings *>(modal);
        ASSERT_NE(settings, nullptr);
        summary = settings->findChild<QLabel *>("lblSummary")->text();
        TFormatPicker *picker = settings->Picker();
        picker->imgbtn1Click();
        const int audio = picker->Rows().indexOf("General Audio formates");
        // A double click on the row of the format already chosen changes nothing; made current on
        // the category, the next double click expands it.
        picker->lst1DblClick(); // on the chosen format's row: nothing happens
        picker->List()->setCurrentIndex(picker->List()->model()->index(audio, 0));
        picker->lst1DblClick();
        PressRow(*picker, "OGG Vorbis Audio Codec (*.ogg)");
        QTest::mouseClick(settings->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    });
    click("btnOptions");
    EXPECT_TRUE(summary.startsWith(QString::fromUtf8("H.264 320×240"))) << summary.toStdString();
    EXPECT_EQ(w.Picker()->Memo()->text(), "OGG Vorbis Audio Codec (*.ogg)");
    // After OK the main window's picker is rebuilt and lists the categories the dialog left
    // expanded.
    EXPECT_EQ(w.Picker()->Rows().count(), 4 + 10 + 7) << "the dialog's expanded categories";

    WhenModal([](QWidget *modal) {
        auto *settings = qobject_cast<TfrmSettings *>(modal);
        ASSERT_NE(settings, nullptr);
        // The second opening shows the format that the first OK stored.
        EXPECT_EQ(settings->CurrentFormatCode(), "205");
        QTest::mouseClick(settings->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
    });
    action(w.FileMenu(), "Se&ttings")->trigger();
    EXPECT_EQ(w.Picker()->Memo()->text(), "OGG Vorbis Audio Codec (*.ogg)");

    // The third way in is closed by the title bar; the main window must show no message for it.
    WhenModal([](QWidget *modal) { modal->close(); });
    click("btnSettings");
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
