#include "jobs/BatchOutcome.h"
#include "TestEnv.h"
#include "jobs/ConversionRun.h"
#include "jobs/FileList.h"
#include "jobs/SavedList.h"

#include <QDir>
#include <QFile>

namespace {

TEST(ShortOutput, OnlyAClearlyShorterOutputIsAWarning)
{
    const struct
    {
        int64_t converted, expected;
        const char *reason;
    } cases[] = {
        {1'200'000, 5'000'000, "converted 1.2 s of 5.0 s: the source may be damaged"},
        {4'960'000, 5'000'000, ""}, // 40 ms short: the last picture's length
        {4'600'000, 5'000'000, ""}, // 8 % but not half a second
        {4'400'000, 5'000'000, "converted 4.4 s of 5.0 s: the source may be damaged"},
        {1'780'000'000, 1'800'000'000, ""}, // 20 s of 30 minutes is not 5 %
        {5'000'000, 5'000'000, ""},
        {6'000'000, 5'000'000, ""}, // longer is no loss
        {1'000'000, -1, ""},        // the length was never known
        {-1, 5'000'000, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShortOutputReason(c.converted, c.expected), QString::fromUtf8(c.reason))
            << c.converted << " of " << c.expected;
}

TEST(RowOutcome, EachEndGivesItsStateAndReason)
{
    TTerminateInfo failed;
    failed.TaskIndex = 0;
    failed.Exception = true;
    failed.ExceptionMsg = "Cannot open x";
    TTerminateInfo stopped;
    stopped.TaskIndex = 0;
    TTerminateInfo done;
    done.TaskIndex = 0;
    done.Finished = true;
    done.OutputDuration = 4'990'000;
    done.TotalDuration = 5'000'000;
    TTerminateInfo cutOff = done;
    cutOff.OutputDuration = 1'000'000;
    cutOff.TotalDuration = 1'000'000; // the damaged file now states its own short length
    TTerminateInfo hookFailed = done;
    hookFailed.HookError = "Cannot draw the watermark picture \"a.bmp\": the file is gone";

    const struct
    {
        TTerminateInfo info;
        bool cancelled;
        int64_t stated;
        QString preWarning;
        TRowState state;
        QString reason;
        QString column;
    } cases[] = {
        {failed, false, 5'000'000, {}, TRowState::Error, "Cannot open x", "Error"},
        {failed, true, 5'000'000, {}, TRowState::Error, "Cannot open x", "Error"},
        {stopped, true, 5'000'000, {}, TRowState::Cancelled, "", "Cancelled"},
        {done, false, 5'000'000, {}, TRowState::Done, "", "100%"},
        {cutOff,
         false,
         5'000'000,
         {},
         TRowState::Warning,
         "converted 1.0 s of 5.0 s: the source may be damaged",
         "Warning"},
        {done, false, 5'000'000, "the watermark picture a.bmp: the file is gone", TRowState::Warning,
         "the watermark picture a.bmp: the file is gone", "Warning"},
        {hookFailed,
         false,
         -1,
         {},
         TRowState::Warning,
         "watermarks or effects were left out: Cannot draw the watermark picture \"a.bmp\": the file is gone",
         "Warning"},
    };
    for (const auto &c : cases) {
        const TRowOutcome outcome = OutcomeOfEnd(c.info, c.cancelled, c.stated, c.preWarning);
        EXPECT_EQ(int(outcome.State), int(c.state)) << c.reason.toStdString();
        EXPECT_EQ(outcome.Reason, c.reason);
        EXPECT_EQ(OutcomeColumnText(outcome), c.column);
    }
}

TEST(RowOutcome, TheStatedLengthFollowsTheTrimAndTheCap)
{
    TlvFilesRecord item;
    item.DurationSec = 10;
    EXPECT_EQ(StatedOutputLength(item), 10'000'000);
    item.TrimStart = 4'000'000;
    EXPECT_EQ(StatedOutputLength(item), 6'000'000);
    item.TrimLength = 2'000'000;
    EXPECT_EQ(StatedOutputLength(item), 2'000'000);
    item.DurationSec = 3 * 3600;
    item.TrimStart = 0;
    item.TrimLength = 0;
    EXPECT_EQ(StatedOutputLength(item), kDurationCap);
    item.DurationSec = 0;
    EXPECT_EQ(StatedOutputLength(item), -1);
}

class SavedListTest : public GlobalEnv
{};

TEST_F(SavedListTest, EveryRowAndSettingComesBackAndConvertedRowsComeBackUnchecked)
{
    TFileList list;
    const struct
    {
        const char *path;
        bool checked;
        TRowState state;
    } rows[] = {{"/v/a.mkv", true, TRowState::None},
                {"/v/b.mkv", false, TRowState::Error},
                {"/v/c.mkv", true, TRowState::Done},
                {"/v/d.mkv", true, TRowState::Warning},
                {"/v/e.mkv", true, TRowState::Cancelled}};
    for (const auto &r : rows) {
        TFileRow row = MakeFileRow(r.path, 5'500'000, {"mp4", "lbox"});
        row.Checked = r.checked;
        row.Outcome = {r.state, r.state == TRowState::Error ? "the file is gone" : ""};
        list.append(std::move(row));
    }
    TlvFilesRecord &item = *list.row(0).Record;
    item.TrimStart = 3'000'000'000LL; // past 32 bits
    item.TrimLength = 1;
    item.CropTop = 2, item.CropLeft = 4, item.CropBottom = 6, item.CropRight = 8;
    item.CropUpView = 1, item.CropLeftView = 3, item.CropDownView = 5, item.CropRightView = 7;
    item.Brightness = 0, item.Contrast = -20, item.Saturation = 510, item.Exposure = 3;
    item.ZoomMode = "pan";
    for (int kind : {0, 1}) {
        auto w = std::make_unique<TWmRec>();
        w->Kind = kind;
        w->Text = kind ? "" : "Ünïcode, text";
        w->Font = {"DejaVu Sans", 40, true, false, true, true, 0x00ABCDEF};
        w->TextLeft = 1, w->TextTop = 2, w->TextWidth = 3, w->TextHeight = 4, w->TextOpacity = 5;
        w->BackColor = 0xFF00000F;
        w->OpaqueBack = true;
        w->ImageFile = kind ? "/pics/logo.bmp" : "";
        w->ImageLeft = 6, w->ImageTop = 7, w->ImageWidth = 8, w->ImageHeight = 9, w->ImageOpacity = 10;
        w->StartSec = 11, w->EndSec = 12;
        item.WaterMarks.push_back(std::move(w));
    }

    const QString path = tempPath("data/vintralist.json");
    QDir().mkpath(tempPath("data"));
    ASSERT_TRUE(SaveList(list, path));
    TFileList back;
    ASSERT_TRUE(LoadSavedList(back, path));
    ASSERT_EQ(back.count(), 5);
    const bool checkedBack[] = {true, false, false, false, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back.row(i).Caption, list.row(i).Caption);
        EXPECT_EQ(back.row(i).SubItems, list.row(i).SubItems);
        EXPECT_EQ(back.row(i).Checked, checkedBack[i]) << i;
        EXPECT_EQ(int(back.row(i).Outcome.State), int(list.row(i).Outcome.State));
        EXPECT_EQ(back.row(i).Outcome.Reason, list.row(i).Outcome.Reason);
        EXPECT_EQ(back.row(i).Record->DestFile, list.row(i).Record->DestFile);
        EXPECT_EQ(back.row(i).Record->DurationSec, 5);
        EXPECT_EQ(back.row(i).Duration, 5'500'000);
    }
    // Saving what was loaded gives the same bytes: nothing is lost or added on the way.
    back.row(2).Checked = list.row(2).Checked;
    back.row(3).Checked = list.row(3).Checked;
    EXPECT_EQ(ListToJson(back), ListToJson(list));
    const TlvFilesRecord &got = *back.row(0).Record;
    EXPECT_EQ(got.TrimStart, 3'000'000'000LL);
    EXPECT_EQ(got.ZoomMode, "pan");
    ASSERT_EQ(got.WaterMarks.size(), 2u);
    EXPECT_EQ(got.WaterMarks[0]->Text, "Ünïcode, text");
    EXPECT_EQ(got.WaterMarks[0]->Font, item.WaterMarks[0]->Font);
    EXPECT_EQ(got.WaterMarks[1]->BackColor, 0xFF00000Fu);
    EXPECT_EQ(got.WaterMarks[1]->ImageFile, "/pics/logo.bmp");

    // A damaged or foreign file restores nothing.
    for (const QByteArray &bad : {QByteArray("{\"rows\": ["), QByteArray("[]"), QByteArray("{\"version\": 99}")}) {
        TFileList none;
        EXPECT_FALSE(ListFromJson(bad, none)) << bad.constData();
        EXPECT_EQ(none.count(), 0);
    }
    RemoveSavedList(path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(LoadSavedList(back, path));
}

TEST_F(SavedListTest, TheLengthColumnsShowTimesAsThePlayersDoAndOldListsTheirSeconds)
{
    // Duration (µs), trim start and length, what the two columns show.
    struct Case
    {
        int64_t duration, trimStart, trimLength;
        const char *length, *trimmed;
    };
    const Case cases[] = {
        {10'000'000, 0, 0, "0:00:10.000", "0:00:10.000"},
        {9'966'000, 0, 0, "0:00:09.966", "0:00:09.966"},
        {1'234'500, 0, 0, "0:00:01.235", "0:00:01.235"}, // halves up
        {3'725'499'600, 0, 0, "1:02:05.500", "1:02:05.500"},
        {30'023'000, 5'983'000, 15'040'000, "0:00:30.023", "0:00:15.040"},
        {30'023'000, 10'000'000, 0, "0:00:30.023", "0:00:20.023"}, // to the end
        {-1, 0, 0, "0:00:00.000", "0:00:00.000"},                  // not known: as the players say it
    };
    for (const Case &c : cases) {
        TFileRow row = MakeFileRow("/v/a.mkv", c.duration, {"mp4", "lbox"});
        row.Record->TrimStart = c.trimStart;
        row.Record->TrimLength = c.trimLength;
        EXPECT_EQ(LengthColumnText(row), c.length) << c.duration;
        EXPECT_EQ(TrimmedLengthColumnText(row), c.trimmed) << c.duration;
        EXPECT_EQ(row.SubItems[0], QString::number(std::max<int64_t>(c.duration, 0) / 1'000'000)) << "seconds kept";
    }

    // A list saved before durations were kept shows the seconds it holds.
    const QByteArray old = R"({"version": 1, "rows": [{"caption": "/v/a.mkv", "subItems": ["9", "4.5", "a.mp4", ""],
                               "durationSec": 9, "trimStart": "2000000", "trimLength": "4500000"}]})";
    TFileList list;
    ASSERT_TRUE(ListFromJson(old, list));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(LengthColumnText(list.row(0)), "9");
    EXPECT_EQ(TrimmedLengthColumnText(list.row(0)), "4.5");
    EXPECT_EQ(list.row(0).Record->TrimLength, 4'500'000);
}

} // namespace
