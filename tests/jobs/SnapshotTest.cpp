#include "jobs/Snapshot.h"
#include "RecordingShell.h"
#include "TestEnv.h"
#include "core/GlobalUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

class Snapshot : public GlobalEnv
{
protected:
    void SetUp() override
    {
        GlobalEnv::SetUp();
        settings().writeString("settings", "SnapOutPutDir", snapDir());
        // A picture with detail, so that the JPEG quality shows in the size.
        full = QImage(640, 480, QImage::Format_BGR888);
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                full.setPixelColor(x, y, QColor((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255));
        small = StretchedSmallPicture(full);
    }
    IniFile settings() const { return GlobalObject->Settings(); }
    QString snapDir() const { return tempPath("snaps"); }
    QStringList files() const
    {
        return QDir(snapDir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    RecordingShell shell;
    QImage full, small;
};

TEST_F(Snapshot, TheOptionsChooseTheFiles)
{
    const struct
    {
        int fullSize, smallSize, bmp, jpg;
        QStringList expected;
    } cases[] = {
        {1, 1, 1, 1, {"Snapshot_full.bmp", "Snapshot_full.jpg", "Snapshot_small.bmp", "Snapshot_small.jpg"}},
        {1, 1, 0, 1, {"Snapshot_full.jpg", "Snapshot_small.jpg"}},
        {1, 0, 1, 1, {"Snapshot_full.bmp", "Snapshot_full.jpg"}},
        {2, 1, 1, 2, {"Snapshot_small.bmp"}}, // 2 counts as off
        {0, 0, 1, 1, {}},
    };
    for (const auto &c : cases) {
        QDir(snapDir()).removeRecursively();
        settings().writeInteger("settings", "snapFullSize", c.fullSize);
        settings().writeInteger("settings", "snapSmallSize", c.smallSize);
        settings().writeInteger("settings", "snapBmp", c.bmp);
        settings().writeInteger("settings", "snapJpg", c.jpg);
        WriteSnapshot(full, small);
        EXPECT_EQ(files(), c.expected) << c.fullSize << c.smallSize << c.bmp << c.jpg;
    }
}

TEST_F(Snapshot, PicturesAndTheirFormats)
{
    const QStringList written = WriteSnapshot(full, small);
    ASSERT_EQ(written.size(), 4);
    // The folder gets its separator before the names; the order is the documented one.
    EXPECT_EQ(written[0], snapDir() + "/Snapshot_full.bmp");
    EXPECT_EQ(written[3], snapDir() + "/Snapshot_small.jpg");
    QImageReader bmp(snapDir() + "/Snapshot_full.bmp");
    EXPECT_EQ(bmp.size(), QSize(640, 480));
    // The file itself holds 24 bits a pixel.
    QFile file(snapDir() + "/Snapshot_full.bmp");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    EXPECT_EQ(uint8_t(header[28]), 24);
    EXPECT_EQ(QImageReader(snapDir() + "/Snapshot_small.jpg").size(), QSize(385, 278));
    const QImage back = QImage(snapDir() + "/Snapshot_small.bmp");
    EXPECT_EQ(back.size(), QSize(385, 278));
    // Stretched without bars: the corners are picture, not black.
    EXPECT_NE(back.pixelColor(0, 0), QColor(Qt::black));

    // A second snapshot keeps the first.
    WriteSnapshot(small, small);
    EXPECT_EQ(QImageReader(snapDir() + "/Snapshot_full.bmp").size(), QSize(640, 480));
    EXPECT_EQ(QImageReader(snapDir() + "/Snapshot_full_2.bmp").size(), QSize(385, 278));
}

TEST_F(Snapshot, TheJpegQualityShowsInTheSize)
{
    settings().writeInteger("settings", "snapBmp", 0);
    settings().writeInteger("settings", "snapSmallSize", 0);
    qint64 sizes[3] = {};
    const int qualities[] = {10, 30, 95};
    for (int i = 0; i < 3; ++i) {
        settings().writeInteger("settings", "jpgCmp", qualities[i]);
        QDir(snapDir()).removeRecursively();
        WriteSnapshot(full, small);
        sizes[i] = QFileInfo(snapDir() + "/Snapshot_full.jpg").size();
    }
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1] * 2, sizes[2]);
}

TEST_F(Snapshot, AFolderThatCannotBeMadeWarnsAndTheFirstFileFails)
{
    settings().writeString("settings", "SnapOutPutDir", "/dev/null/snaps");
    try {
        WriteSnapshot(full, small);
        FAIL() << "a write into a folder that does not exist must fail";
    } catch (const ESnapshotError &e) {
        EXPECT_TRUE(QString(e.what()).startsWith("Cannot create file \"/dev/null/snaps/Snapshot_full.bmp\". "))
            << e.what();
    }
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].caption, "Warning");
    EXPECT_TRUE(shell.messages[0].text.startsWith("Cannot create output directory:/dev/null/snaps.It will create "
                                                  "default directory "));
    // The default folder takes effect from the next snapshot.
    EXPECT_EQ(settings().readString("settings", "SnapOutPutDir", ""), home() + "/videoconverter");
    EXPECT_EQ(WriteSnapshot(full, small).size(), 4);
}

TEST_F(Snapshot, AFailedFileStopsTheSnapshotAndLeavesNoHalfPicture)
{
    // A small picture that cannot be encoded makes that one write fail.
    EXPECT_THROW(WriteSnapshot(full, QImage()), ESnapshotError);
    EXPECT_EQ(files(), (QStringList{"Snapshot_full.bmp"})) << "the file before stays, nothing after, no temporary";
}

TEST_F(Snapshot, ALaterSnapshotTakesTheNextFreeNumberAndReplacesNothing)
{
    QImage dark(full.size(), QImage::Format_BGR888);
    dark.fill(Qt::black);
    const QStringList first = WriteSnapshot(full, small);
    const QStringList second = WriteSnapshot(dark, StretchedSmallPicture(dark));
    EXPECT_EQ(second, (QStringList{snapDir() + "/Snapshot_full_2.bmp", snapDir() + "/Snapshot_small_2.bmp",
                                   snapDir() + "/Snapshot_full_2.jpg", snapDir() + "/Snapshot_small_2.jpg"}));
    EXPECT_NE(QImage(first[0]).pixelColor(10, 10), QColor(Qt::black)) << "the first picture is still there";
    EXPECT_EQ(QImage(second[0]).pixelColor(10, 10), QColor(Qt::black));

    // Any file of a set takes its number: a lone "Snapshot_small_3.jpg" skips 3 for all.
    QFile(snapDir() + "/Snapshot_small_3.jpg").open(QIODevice::WriteOnly);
    settings().writeInteger("settings", "snapSmallSize", 0);
    EXPECT_EQ(WriteSnapshot(full, small),
              (QStringList{snapDir() + "/Snapshot_full_4.bmp", snapDir() + "/Snapshot_full_4.jpg"}));
    EXPECT_EQ(files().size(), 11);
}

} // namespace
