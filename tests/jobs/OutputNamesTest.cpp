/*
 * Tests BuildOutputName, which places a converted file in the OutPutDir setting's folder under the
 * source's base name with "_(new)" and the given suffix. It numbers the name until it matches no
 * existing file and no name already in the optional taken set.
 */
#include "RecordingShell.h"
#include "TestEnv.h"
#include "core/GlobalUnit.h"
#include "jobs/ConversionItem.h"
#include "jobs/ConversionRun.h"

#include <QDir>

namespace {

class OutputNames : public GlobalEnv
{
protected:
    void SetUp() override
    {
        GlobalEnv::SetUp();
        // The folder does not exist yet; the first test relies on BuildOutputName creating it.
        GlobalObject->Settings().writeString("settings", "OutPutDir", tempPath("out"));
    }
    QString out(const QString &name) const { return tempPath("out/") + name; }
};

TEST_F(OutputNames, NumberedAgainstExistingFiles)
{
    EXPECT_EQ(BuildOutputName("/videos/holiday.avi", ".mp4"), out("holiday_(new).mp4"));
    EXPECT_TRUE(QFileInfo(tempPath("out")).isDir()) << "the output folder is made first";
    writeAll(out("holiday_(new).mp4"), "x");
    // Each existing file moves the number up by one: _(new), _(new_1), _(new_2).
    EXPECT_EQ(BuildOutputName("/videos/holiday.avi", ".mp4"), out("holiday_(new_1).mp4"));
    writeAll(out("holiday_(new_1).mp4"), "x");
    EXPECT_EQ(BuildOutputName("/videos/holiday.avi", ".mp4"), out("holiday_(new_2).mp4"));
    // The add-time suffix carries "_ipod" and the extension once.
    EXPECT_EQ(BuildOutputName("/videos/holiday.avi", "_ipod.mp4"), out("holiday_(new)_ipod.mp4"));
}

TEST_F(OutputNames, EverythingBeforeTheLastPointIsTheBaseName)
{
    EXPECT_EQ(BuildOutputName("/v/my.clip.v2.avi", ".mp4"), out("my.clip.v2_(new).mp4"));
    EXPECT_EQ(BuildOutputName("/v/noextension", ".mp4"), out("noextension_(new).mp4"));
}

TEST_F(OutputNames, NamesOfOneBatchAreTakenToo)
{
    QSet<QString> taken;
    EXPECT_EQ(BuildOutputName("/a/clip.mkv", ".mp4", &taken), out("clip_(new).mp4"));
    // Each returned name is added to taken, so the second and third sources, though from other
    // folders, count the earlier names as used.
    EXPECT_EQ(BuildOutputName("/b/clip.avi", ".mp4", &taken), out("clip_(new_1).mp4"));
    EXPECT_EQ(BuildOutputName("/c/clip.mov", ".mp4", &taken), out("clip_(new_2).mp4"));
    EXPECT_EQ(taken.size(), 3);
    // Without the batch's names, only existing files count.
    EXPECT_EQ(BuildOutputName("/b/clip.avi", ".mp4"), out("clip_(new).mp4"));
}

TEST_F(OutputNames, AnUncreatableFolderWarnsAndStillNamesIntoIt)
{
    RecordingShell shell;
    // A plain file where a folder is needed makes file/out impossible to create. The first call
    // reports this once through the shell and still returns a name inside that folder, while the
    // next call names into videoconverter under home.
    writeAll(tempPath("file"), "x");
    GlobalObject->Settings().writeString("settings", "OutPutDir", tempPath("file/out"));
    EXPECT_EQ(BuildOutputName("/v/a.avi", ".mp4"), tempPath("file/out/a_(new).mp4"));
    EXPECT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(BuildOutputName("/v/a.avi", ".mp4"), home() + "/videoconverter/a_(new).mp4");
}

} // namespace
