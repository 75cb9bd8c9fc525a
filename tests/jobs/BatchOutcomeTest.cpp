/*
 * Tests how a conversion batch judges each finished row and how the file list is saved and
 * restored. ShortOutputReason and StatedOutputLength give the short-output warning and the length
 * a row should reach. OutcomeOfEnd combines an engine end report, the cancel flag, that stated
 * length and any earlier warning into a row state and reason, which OutcomeColumnText turns into
 * column text. The saved-list cases write a list with SaveList and read it back with LoadSavedList
 * or ListFromJson, checking rows, JSON bytes, each record field, the clamping of out-of-range
 * values and the length columns.
 */
#include "jobs/BatchOutcome.h"
#include "TestEnv.h"
#include "jobs/ConversionRun.h"
#include "jobs/FileList.h"
#include "jobs/SavedList.h"

#include <QDir>
#include <QFile>
#include <tuple>

namespace {

// Lengths are in microseconds, and the reason shows seconds to one decimal. The cases warn only
// when the output is short by more than half a second and by more than 5 %: 4.6 of 5.0 s misses by
// 0.4 s and stays quiet, while 4.4 of 5.0 s misses by 0.6 s (12 %) and warns. A negative length on
// either side means unknown and never warns.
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

// An exception gives Error with its message even when the run was cancelled. An end that neither
// finished nor failed gives Cancelled when cancelled is set. A finished end gives Done with
// "100%", unless a short output, an earlier warning or a hook error makes it a Warning.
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
    // Both lengths agree, so only the stated 5 s passed to OutcomeOfEnd shows the loss, and the
    // reason quotes that stated length.
    cutOff.TotalDuration = 1'000'000; // the damaged file now states its own short length
    // A copy of the finished end, so the hook error alone decides; its case passes -1 as the
    // stated length, so no shortfall can be reported.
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
        // States are compared as int, and the expected reason is printed to name the failing case.
        EXPECT_EQ(int(outcome.State), int(c.state)) << c.reason.toStdString();
        EXPECT_EQ(outcome.Reason, c.reason);
        EXPECT_EQ(OutcomeColumnText(outcome), c.column);
    }
}

// StatedOutputLength works in microseconds from DurationSec: 10 s gives 10'000'000, and a 4 s trim
// start leaves 6'000'000. A 2 s trim length wins over what remains. Three hours is held to
// kDurationCap, and a zero duration gives -1 for unknown.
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

// The five rows cover each state; only the Error row carries a reason, so an empty reason must
// survive as well.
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
        // Each row gets 5.5 s, so the record's whole seconds come back as 5 while the row keeps
        // 5'500'000.
        TFileRow row = MakeFileRow(r.path, 5'500'000, {"mp4", "lbox"});
        row.Checked = r.checked;
        row.Outcome = {r.state, r.state == TRowState::Error ? "the file is gone" : ""};
        list.append(std::move(row));
    }
    TlvFilesRecord &item = *list.row(0).Record;
    // A trim start beyond 32 bits shows that the value is not narrowed on its way through JSON.
    item.TrimStart = 3'000'000'000LL; // past 32 bits
    item.TrimLength = 1;
    item.CropTop = 2, item.CropLeft = 4, item.CropBottom = 6, item.CropRight = 8;
    item.CropUpView = 1, item.CropLeftView = 3, item.CropDownView = 5, item.CropRightView = 7;
    item.Brightness = 0, item.Contrast = -20, item.Saturation = 510, item.Exposure = 3;
    item.ZoomMode = "pan";
    // One text and one image watermark, with different anchors and margins, so a swapped order or
    // kind shows in the per-field checks below.
    for (TWmKind kind : {TWmKind::Text, TWmKind::Image}) {
        const bool image = kind == TWmKind::Image;
        auto w = std::make_unique<TWmRec>();
        w->Kind = kind;
        w->Text = image ? "" : "Ünïcode, text";
        w->Font = {"DejaVu Sans", 40, true, false, true, true, 0x00ABCDEF, 12};
        w->TextLeft = 1, w->TextTop = 2, w->TextWidth = 3, w->TextHeight = 4, w->TextOpacity = 5;
        w->BackColor = 0xFF00000F;
        w->OpaqueBack = true;
        w->ImageFile = image ? "/pics/logo.bmp" : "";
        w->ImageLeft = 6, w->ImageTop = 7, w->ImageWidth = 8, w->ImageHeight = 9, w->ImageOpacity = 10;
        w->StartSec = 11, w->EndSec = 12;
        w->Anchor = image ? TWmAnchor::BottomRight : TWmAnchor::Top;
        w->AnchorMargin = 20 + int(image);
        item.WaterMarks.push_back(std::move(w));
    }

    const QString path = tempPath("data/vintralist.json");
    QDir().mkpath(tempPath("data"));
    ASSERT_TRUE(SaveList(list, path));
    TFileList back;
    ASSERT_TRUE(LoadSavedList(back, path));
    ASSERT_EQ(back.count(), 5);
    // Rows that ended Done or Warning come back unchecked. The None and Cancelled rows keep their
    // check, and the Error row was already unchecked.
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
    // Each field against the original (a field neither written nor read would pass the
    // comparison of bytes above).
    const TlvFilesRecord &got = *back.row(0).Record;
    EXPECT_EQ(got.TrimStart, 3'000'000'000LL);
    EXPECT_EQ(got.TrimLength, 1);
    EXPECT_EQ(got.ZoomMode, "pan");
    EXPECT_EQ(std::tuple(got.CropTop, got.CropLeft, got.CropBottom, got.CropRight), std::tuple(2, 4, 6, 8));
    EXPECT_EQ(std::tuple(got.CropUpView, got.CropLeftView, got.CropDownView, got.CropRightView),
              std::tuple(1, 3, 5, 7));
    EXPECT_EQ(std::tuple(got.Brightness, got.Contrast, got.Saturation, got.Exposure), std::tuple(0, -20, 510, 3));
    ASSERT_EQ(got.WaterMarks.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const TWmRec &a = *got.WaterMarks[k], &b = *item.WaterMarks[k];
        EXPECT_EQ(a.Text, b.Text);
        EXPECT_EQ(a.Font, b.Font);
        EXPECT_EQ(std::tuple(a.TextLeft, a.TextTop, a.TextWidth, a.TextHeight, a.TextOpacity),
                  std::tuple(b.TextLeft, b.TextTop, b.TextWidth, b.TextHeight, b.TextOpacity));
        EXPECT_EQ(a.BackColor, b.BackColor);
        EXPECT_EQ(a.OpaqueBack, b.OpaqueBack);
        EXPECT_EQ(a.ImageFile, b.ImageFile);
        EXPECT_EQ(std::tuple(a.ImageLeft, a.ImageTop, a.ImageWidth, a.ImageHeight, a.ImageOpacity),
                  std::tuple(b.ImageLeft, b.ImageTop, b.ImageWidth, b.ImageHeight, b.ImageOpacity));
        EXPECT_EQ(std::tuple(a.Kind, a.StartSec, a.EndSec), std::tuple(b.Kind, b.StartSec, b.EndSec));
        EXPECT_EQ(a.Anchor, b.Anchor) << k;
        EXPECT_EQ(a.AnchorMargin, b.AnchorMargin) << k;
    }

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

// A damaged or hand-edited list cannot hand the editors and the engine what they could
// never make: a text box of 30000 pixels, an opacity past 255, an odd or negative crop.
TEST_F(SavedListTest, WildValuesAreHeldToWhatTheEditorsCanMake)
{
    // Trims are written as JSON strings here; every other value lies outside what the editors
    // allow.
    const QByteArray wild = R"({"version": 1, "rows": [{"caption": "/v/a.mkv", "source": "/v/a.mkv",
        "durationSec": -5, "trimStart": "-7", "trimLength": "-1",
        "crop": [-4, 7, 99999, 3], "cropView": [-1, 0, 0, 0], "effects": [9999, -500, -1, 9999],
        "waterMarks": [{"kind": 7, "textRect": [-99999, 5, 30000, 30000], "textOpacity": 999,
                        "imageOpacity": -3, "anchor": 42, "anchorMargin": -8, "seconds": [-1, 5],
                        "font": {"size": 0, "heightPercent": 900}}]}]})";
    TFileList list;
    ASSERT_TRUE(ListFromJson(wild, list));
    ASSERT_EQ(list.count(), 1);
    const TlvFilesRecord &item = *list.row(0).Record;
    EXPECT_EQ(item.DurationSec, 0);
    EXPECT_EQ(std::tuple(item.TrimStart, item.TrimLength), std::tuple(int64_t(0), int64_t(0)));
    // Crop edges are held to 0..16384 and rounded down to even: -4 gives 0, 7 gives 6, 99999 gives
    // 16384 and 3 gives 2.
    EXPECT_EQ(std::tuple(item.CropTop, item.CropLeft, item.CropBottom, item.CropRight), std::tuple(0, 6, 16384, 2));
    EXPECT_EQ(item.CropUpView, 0);
    // Brightness and exposure are capped at 512, contrast is floored at -100 and saturation at 0.
    EXPECT_EQ(std::tuple(item.Brightness, item.Contrast, item.Saturation, item.Exposure),
              std::tuple(512, -100, 0, 512));
    ASSERT_EQ(item.WaterMarks.size(), 1u);
    const TWmRec &w = *item.WaterMarks[0];
    // An unknown kind falls back to Text and an unknown anchor to None; a negative margin or start
    // second becomes 0.
    EXPECT_EQ(w.Kind, TWmKind::Text);
    // Text positions run from -16384 to 16384: -99999 gives -16384 and 30000 gives 16384.
    EXPECT_EQ(std::tuple(w.TextLeft, w.TextWidth, w.TextHeight), std::tuple(-16384, 16384, 16384));
    EXPECT_EQ(std::tuple(w.TextOpacity, w.ImageOpacity), std::tuple(255, 0));
    EXPECT_EQ(w.Anchor, TWmAnchor::None);
    EXPECT_EQ(w.AnchorMargin, 0);
    EXPECT_EQ(w.StartSec, 0);
    // A font size of 0 becomes 1, and a height percent of 900 becomes 100.
    EXPECT_EQ(std::tuple(w.Font.Size, w.Font.HeightPercent), std::tuple(1, 100));
}

// LengthColumnText shows the whole duration and TrimmedLengthColumnText what the trim keeps, both
// as H:MM:SS.mmm.
TEST_F(SavedListTest, TheLengthColumnsShowTimesAsThePlayersDoAndOldListsTheirSeconds)
{
    // Duration (µs), trim start and length, what the two columns show.
    struct Case
    {
        int64_t duration, trimStart, trimLength;
        const char *length, *trimmed;
    };
    // Milliseconds round half up: 1'234'500 µs is 1.2345 s and shows .235, and 3'725'499'600 µs is
    // 62 min 5.4996 s and shows 1:02:05.500. With only a trim start, the trimmed column runs to
    // the end: 30.023 s less 10 s is 20.023 s.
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
        // SubItems[0] still holds whole seconds, cut down, with an unknown length shown as 0:
        // 9'966'000 gives "9".
        EXPECT_EQ(row.SubItems[0], QString::number(std::max<int64_t>(c.duration, 0) / 1'000'000)) << "seconds kept";
    }

    // A list saved before durations were kept shows the seconds it holds.
    const QByteArray old = R"({"version": 1, "rows": [{"caption": "/v/a.mkv", "subItems": ["9", "4.5", "a.mp4", ""],
                               "durationSec": 9, "trimStart": "2000000", "trimLength": "4500000"}]})";
    // A row without a stored duration shows its saved subItems text as it stands, while the trim
    // strings are still read as microseconds.
    TFileList list;
    ASSERT_TRUE(ListFromJson(old, list));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(LengthColumnText(list.row(0)), "9");
    EXPECT_EQ(TrimmedLengthColumnText(list.row(0)), "4.5");
    EXPECT_EQ(list.row(0).Record->TrimLength, 4'500'000);
}

} // namespace
