/*
 * Tests the preference dialog, on its own and when opened from the main window. The
 * PreferenceDialog fixture keeps one dialog for the whole test, made on the first open() and only
 * shown again after that, so each reopening has to reload its controls from the stored settings.
 * child() finds controls by object name and fails the test when one is missing. Cases write
 * settings through GlobalObject, open the dialog and check its controls, or click controls and
 * check what the settings hold after Ok, Cancel or Default. The shell records messages and folder
 * requests and answers folder dialogs from a queue.
 */
#include "GuiTest.h"
#include "core/GlobalUnit.h"
#include "gui/dialogs/WinPreference.h"
#include "platform/Paths.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>

namespace {

class PreferenceDialog : public GlobalEnv
{
protected:
    void SetUp() override
    {
        GlobalEnv::SetUp();
        // The default output folder has to exist so the dialog shows it as it is; a stored folder
        // that cannot be written to is replaced when the dialog shows.
        QDir().mkpath(platform::DefaultOutputDir());
    }
    void TearDown() override
    {
        // The dialog goes before the global environment.
        m_dialog.reset();
        GlobalEnv::TearDown();
    }

public: // for the cases' functions too
    TfrmPreference &open()
    {
        // Made once and reused, so each later open shows the same widgets again.
        if (!m_dialog)
            m_dialog = std::make_unique<TfrmPreference>();
        m_dialog->show();
        return *m_dialog;
    }
    TfrmPreference &dialog() { return *m_dialog; }
    template <typename W> W *child(const char *name) const
    {
        W *found = m_dialog->findChild<W *>(QString::fromLatin1(name));
        // A missing control fails the test, and null is still returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QCheckBox *check(const char *name) const { return child<QCheckBox>(name); }
    // A click on the control, on the box of a check box or a radio button (a stretched
    // one's middle may be empty space).
    void click(const char *name)
    {
        QWidget *w = child<QWidget>(name);
        // Check boxes and radio buttons are clicked at x 8, on their box; push buttons and other
        // controls are clicked in the middle.
        const bool boxed = qobject_cast<QAbstractButton *>(w) && !qobject_cast<QPushButton *>(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, boxed ? QPoint(8, w->height() / 2) : w->rect().center());
    }
    bool checked(const char *name) const { return check(name)->isChecked(); }
    bool qualityEnabled() const
    {
        return child<QSpinBox>("spedCmp")->isEnabled() && child<QSlider>("trcCmp")->isEnabled();
    }
    // "<missing>" tells an absent key apart from any stored value.
    static QString stored(const char *key) { return GlobalObject->Settings().readString("settings", key, "<missing>"); }

    RecordingShell shell;

private:
    std::unique_ptr<TfrmPreference> m_dialog;
};

TEST_F(PreferenceDialog, ShowsTheStoredValuesAndTheDefaultsOfMissingKeys)
{
    open();
    EXPECT_EQ(dialog().windowTitle(), "Preference");
    EXPECT_EQ(child<QLineEdit>("edtSnapDirectory")->text(), platform::DefaultOutputDir());
    for (const char *name : {"ckSmallSize", "ckFullSize", "ckBmp", "ckJpg"})
        EXPECT_TRUE(checked(name)) << name;
    EXPECT_TRUE(qualityEnabled());
    // 30 is the quality shown when jpgCmp is missing.
    EXPECT_EQ(child<QSpinBox>("spedCmp")->value(), 30);
    EXPECT_EQ(child<QSlider>("trcCmp")->value(), 30);
    EXPECT_TRUE(child<QRadioButton>("rdPriorityNormal")->isChecked());
    dialog().close();

    IniFile ini = GlobalObject->Settings();
    // Keys in another case, such as SNAPSMALLSIZE, still reach the dialog's controls.
    ini.writeValues({{"settings", "snapJpg", "0"},
                     {"settings", "SNAPSMALLSIZE", "0"},
                     {"settings", "jpgCmp", "77"},
                     {"settings", "Priority", "9"}});
    open();
    EXPECT_FALSE(checked("ckJpg"));
    EXPECT_FALSE(checked("ckSmallSize"));
    // With JPG off the quality controls are disabled, though they still show the stored 77.
    EXPECT_FALSE(qualityEnabled());
    EXPECT_EQ(child<QSlider>("trcCmp")->value(), 77);
    for (QRadioButton *radio : dialog().findChildren<QRadioButton *>())
        EXPECT_FALSE(radio->isChecked()) << "no such priority: none chosen";
    dialog().close();

    // "Files converted at once": Automatic, then 1 to the number of cores; a stored number
    // beyond them (from a bigger machine) is shown and kept, nonsense reads as Automatic.
    auto *atOnce = child<QComboBox>("cboFilesAtOnce");
    const int cores = std::max(1, QThread::idealThreadCount());
    for (const auto &[value, shown] : {std::pair<QString, QString>{"<missing>", "Automatic"},
                                       {"1", "1"},
                                       {"40", "40"},
                                       {"-3", "Automatic"},
                                       {"many", "Automatic"}}) {
        if (value != "<missing>")
            ini.writeString("settings", "filesAtOnce", value);
        open();
        EXPECT_EQ(atOnce->currentText(), shown) << value.toStdString();
        EXPECT_EQ(atOnce->itemText(0), "Automatic");
        // Automatic is at index 0 and then come 1 to cores, so index cores holds the core count.
        EXPECT_EQ(atOnce->itemText(cores), QString::number(cores));
        dialog().close();
    }
}

TEST_F(PreferenceDialog, AtLeastOneSizeAndOneFormatStayCheckedAndJpgRulesTheQuality)
{
    // Each case clicks, in order, from the all-checked defaults and gives the four boxes expected
    // afterwards; the quality controls follow JPG.
    const struct
    {
        const char *name;
        std::vector<const char *> clicks;
        bool small, full, bmp, jpg;
    } cases[] = {
        {"Full Size alone cannot go", {"ckSmallSize", "ckFullSize"}, false, true, true, true},
        {"Small Size alone cannot go", {"ckFullSize", "ckSmallSize"}, true, false, true, true},
        {"with both, either can go", {"ckFullSize"}, true, false, true, true},
        {"BMP alone cannot go", {"ckJpg", "ckBmp"}, true, true, true, false},
        {"JPG alone cannot go", {"ckBmp", "ckJpg"}, true, true, false, true},
        {"unchecking JPG disables the quality", {"ckJpg"}, true, true, true, false},
    };
    for (const auto &c : cases) {
        open();
        for (const char *name : c.clicks)
            click(name);
        EXPECT_EQ(checked("ckSmallSize"), c.small) << c.name;
        EXPECT_EQ(checked("ckFullSize"), c.full) << c.name;
        EXPECT_EQ(checked("ckBmp"), c.bmp) << c.name;
        EXPECT_EQ(checked("ckJpg"), c.jpg) << c.name;
        EXPECT_EQ(qualityEnabled(), c.jpg) << c.name;
        // Cancel stores nothing, so each case starts again from the same stored state.
        click("btnCancel");
    }
    EXPECT_EQ(stored("snapJpg"), "<missing>") << "Cancel wrote nothing";
}

TEST_F(PreferenceDialog, TheQualityControlsFollowEachOther)
{
    open();
    auto *spin = child<QSpinBox>("spedCmp");
    auto *track = child<QSlider>("trcCmp");
    QTest::keyClick(track, Qt::Key_PageUp); // page step 2
    // From 30, PageUp gives 32, and the spin box follows the slider.
    EXPECT_EQ(track->value(), 32);
    EXPECT_EQ(spin->value(), 32);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 33);
    EXPECT_EQ(track->value(), 33);
    QTest::keyClicks(spin, "9");
    EXPECT_EQ(spin->value(), 33) << "typing is disabled";
    // End takes the slider to its maximum of 100.
    QTest::keyClick(track, Qt::Key_End);
    EXPECT_EQ(spin->value(), 100);
}

TEST_F(PreferenceDialog, DefaultShowsTheDefaultsAndOkStoresWhatIsShown)
{
    open();
    // Default shows BMP only, full size only and quality 20, and stores nothing until Ok.
    click("btnDefault");
    EXPECT_EQ(child<QLineEdit>("edtSnapDirectory")->text(), platform::DefaultOutputDir());
    EXPECT_TRUE(checked("ckBmp"));
    EXPECT_FALSE(checked("ckJpg"));
    EXPECT_TRUE(checked("ckFullSize"));
    EXPECT_FALSE(checked("ckSmallSize"));
    EXPECT_FALSE(qualityEnabled());
    EXPECT_EQ(child<QSpinBox>("spedCmp")->value(), 20);
    EXPECT_EQ(stored("snapJpg"), "<missing>") << "Default writes nothing";

    EXPECT_EQ(child<QComboBox>("cboFilesAtOnce")->currentText(), "Automatic");
    click("rdPriorityLowest");
    // Index 1 is the first number, 1, after Automatic.
    PickEntry(child<QComboBox>("cboFilesAtOnce"), 1);
    child<QLineEdit>("edtSnapDirectory")->clear(); // an empty folder is stored as the default one
    // Ok stores the shown values: the lowest priority as 3 and the cleared folder as the default
    // folder.
    click("btnOk");
    EXPECT_FALSE(dialog().isVisible());
    const struct
    {
        const char *key;
        QString value;
    } expected[] = {{"snapOutPutDir", platform::DefaultOutputDir()},
                    {"snapBmp", "1"},
                    {"snapJpg", "0"},
                    {"snapFullSize", "1"},
                    {"snapSmallSize", "0"},
                    {"jpgCmp", "20"},
                    {"priority", "3"},
                    {"filesAtOnce", "1"}};
    for (const auto &e : expected)
        EXPECT_EQ(stored(e.key), e.value) << e.key;

    // Reopening after changes and Cancel shows the stored state again.
    open();
    click("ckBmp");
    click("ckJpg");
    click("btnCancel");
    open();
    // The stored state of BMP on and JPG off wins over the clicks that were cancelled.
    EXPECT_TRUE(checked("ckBmp"));
    EXPECT_FALSE(checked("ckJpg"));
}

TEST_F(PreferenceDialog, BrowseStoresAtOnceEvenWhenCancelledAndOpenOpensTheStoredFolder)
{
    const QString shots = tempPath("shots");
    QDir().mkpath(shots);
    open();
    // "/" is refused as not valid, and the edit keeps its value.
    shell.directoryAnswers.push_back("/");
    click("btnBrows");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "The path / is not a valid directory.");
    EXPECT_EQ(child<QLineEdit>("edtSnapDirectory")->text(), platform::DefaultOutputDir());

    shell.directoryAnswers.push_back(shots);
    click("btnBrows");
    EXPECT_EQ(child<QLineEdit>("edtSnapDirectory")->text(), shots);
    // Both browses start at the root.
    EXPECT_EQ(shell.directoryRequests, (std::vector<QString>{"/", "/"}));
    click("btnOpen");
    click("btnCancel");
    // Browse stored the folder at once, and Cancel does not undo it.
    EXPECT_EQ(stored("SnapOutPutDir"), shots);
    EXPECT_EQ(shell.openedFolders, std::vector<QString>{shots});

    // A stored folder that cannot be written to is replaced when the dialog shows.
    GlobalObject->Settings().writeString("settings", "SnapOutPutDir", "/proc/nothing");
    open();
    // The replacement is shown in the edit and stored at the same time.
    EXPECT_EQ(child<QLineEdit>("edtSnapDirectory")->text(), platform::ProfileFallbackDir());
    EXPECT_EQ(stored("SnapOutPutDir"), platform::ProfileFallbackDir());
}

class PreferenceFromTheMainWindow : public MainWindowEnv
{};

TEST_F(PreferenceFromTheMainWindow, TheMenuButtonOpensTheSameDialogEachTime)
{
    Open();
    QWidget *first = nullptr;
    // The handler runs on the modal window that the menu button below opens.
    WhenModal([&](QWidget *modal) {
        first = modal;
        EXPECT_NE(qobject_cast<TfrmPreference *>(modal), nullptr);
        QCheckBox *jpg = modal->findChild<QCheckBox *>("ckJpg");
        // Clicking the JPG box and then Ok stores snapJpg as 0.
        QTest::mouseClick(jpg, Qt::LeftButton, {}, QPoint(8, jpg->height() / 2));
        QTest::mouseClick(modal->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    });
    click("menubtnPreference");
    EXPECT_EQ(GlobalObject->Settings().readString("settings", "snapJpg", ""), "0");
    WhenModal([&](QWidget *modal) {
        // The second opening is the same dialog object, and it shows the stored JPG off.
        EXPECT_EQ(modal, first);
        EXPECT_FALSE(modal->findChild<QCheckBox *>("ckJpg")->isChecked());
        modal->close();
    });
    click("menubtnPreference");
    EXPECT_NE(first, nullptr);
}

} // namespace
