#include "ConvertToolRun.h"
#include "Media.h"
#include "TestEnv.h"
#include "engine/PartFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <csignal>

namespace {

using media::Fixture;

class PartFiles : public ConvertTool
{
protected:
    QStringList partFiles() const
    {
        QStringList parts;
        for (const QString &name : QDir(outDir()).entryList(QDir::Files | QDir::Hidden))
            if (IsPartFileName(name))
                parts << name;
        return parts;
    }
};

// A converter killed outright (SIGKILL: power loss, the out-of-memory killer) cannot
// clean up after itself; the next batch into the folder does, and leaves the part file
// of a writer that is still alive alone.
TEST_F(PartFiles, AKilledWritersFileGoesWithTheNextBatchALiveOneStays)
{
    QDir().mkpath(outDir());
    launcher::Process p;
    ASSERT_TRUE(
        p.start(toolPath(), {"--format", "103", "--output-dir", outDir(), Fixture("long.mkv")}, toolEnvironment()));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && partFiles().isEmpty())
        QThread::msleep(20);
    ASSERT_EQ(partFiles().size(), 1) << "the conversion never started";
    ::kill(p.pid(), SIGKILL);
    const launcher::Result killed = p.wait(20000);
    ASSERT_TRUE(killed.finished);
    EXPECT_EQ(killed.exitCode, 128 + SIGKILL);
    const QStringList dead = partFiles();
    ASSERT_EQ(dead.size(), 1) << "a killed writer leaves its part file";

    // A writer alive in another process (this one), as another --shard on another
    // machine would be: its file stays.
    TPartFile live;
    QString error;
    ASSERT_TRUE(live.Create(outDir() + "/other.mp4", &error)) << error.toStdString();
    ASSERT_TRUE(QFile(live.Path()).open(QIODevice::WriteOnly | QIODevice::Append));

    const ToolRun next = convert({"--format", "103", "--output-dir", outDir(), Fixture("tone.wav")});
    EXPECT_EQ(next.exitCode, 0) << next.out.toStdString() << next.err.toStdString();
    EXPECT_EQ(partFiles(), (QStringList{QFileInfo(live.Path()).fileName()}))
        << "the dead writer's file went, the live one's stayed";
    EXPECT_FALSE(next.destinationOf(Fixture("tone.wav")).isEmpty());

    // Once its writer lets go, the next batch removes it too.
    live.Release();
    EXPECT_EQ(convert({"--format", "103", "--output-dir", outDir(), Fixture("tone.wav")}).exitCode, 0);
    EXPECT_TRUE(partFiles().isEmpty());
}

// In one process as well: a part file being written (a lock this process holds on
// another open file) is never taken for a dead one, and the names that are not part
// files are never touched.
TEST_F(PartFiles, OnlyUnlockedPartFilesAreRemoved)
{
    QDir().mkpath(outDir());
    TPartFile writing;
    ASSERT_TRUE(writing.Create(outDir() + "/a.mp4", nullptr));
    const struct
    {
        const char *name;
        bool isPart;
    } names[] = {{".a.mp4.0badf00d.part", true},
                 {".a.mp4.0BADF00D.part", false},
                 {"a.mp4.0badf00d.part", false},
                 {".a.mp4.part", false},
                 {"clip.mp4", false}};
    for (const auto &n : names) {
        EXPECT_EQ(IsPartFileName(n.name), n.isPart) << n.name;
        writeAll(outDir() + "/" + n.name, "x");
    }
    EXPECT_EQ(RemoveStalePartFiles(outDir()), 1);
    EXPECT_TRUE(QFileInfo::exists(writing.Path()));
    EXPECT_FALSE(QFileInfo::exists(outDir() + "/.a.mp4.0badf00d.part"));
    EXPECT_EQ(QDir(outDir()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

// A folder whose file system refuses locks (an NFS mount without its lock service)
// still takes conversions: the part file is written unlocked under a name no cleaner
// removes, and a cleaner run beside it leaves it alone.
TEST(PartFile, AFolderThatRefusesLocksStillTakesThePartFileUnderANameNoCleanerTakes)
{
    QTemporaryDir dir;
    SetPartFileLockForTests([](int, bool) {
        errno = ENOLCK;
        return -1;
    });
    TPartFile part;
    QString error;
    const bool created = part.Create(dir.filePath("out.mp4"), &error);
    SetPartFileLockForTests(nullptr);
    ASSERT_TRUE(created) << error.toStdString();
    EXPECT_TRUE(part.Path().endsWith(".unlocked.part")) << part.Path().toStdString();
    EXPECT_FALSE(IsPartFileName(QFileInfo(part.Path()).fileName()));
    EXPECT_EQ(RemoveStalePartFiles(dir.path()), 0);
    EXPECT_TRUE(QFileInfo::exists(part.Path()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "nothing else was left";

    // Any other failure to lock fails as before, and leaves nothing behind.
    SetPartFileLockForTests([](int, bool) {
        errno = EIO;
        return -1;
    });
    TPartFile other;
    EXPECT_FALSE(other.Create(dir.filePath("other.mp4"), &error));
    SetPartFileLockForTests(nullptr);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
