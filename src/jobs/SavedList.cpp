/*
 * Keeps the batch list as one compact JSON object holding a version and an array of rows. Each row
 * holds its texts, outcome and item. ListToJson and ListFromJson use the same keys and array
 * positions. Reading clamps every number into what the editors allow, so damaged input turns into
 * small or default values rather than failures. SaveList writes through QSaveFile, LoadSavedList
 * reads, and RemoveSavedList deletes the file at the same path.
 */
#include "jobs/SavedList.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cstdint>

namespace {

// A file with any other version is rejected whole by ListFromJson.
constexpr int kVersion = 1;

// The saved list is read back after a crash, possibly damaged or edited by hand: every
// number is held to what the editors can make, so that a wild value cannot make a huge
// text box or wrap an opacity. Sizes and places in pixels stay within this.
constexpr int kMaxPixels = 16384;

// A missing or non-integer value takes "otherwise" before the clamp: a font size of 5000 becomes
// 1000, and an absent one keeps the default passed in.
int Bounded(const QJsonValue &v, int lowest, int highest, int otherwise = 0)
{
    return std::clamp(v.toInt(otherwise), lowest, highest);
}
int Pixels(const QJsonValue &v)
{
    return Bounded(v, -kMaxPixels, kMaxPixels);
}
int Extent(const QJsonValue &v)
{
    return Bounded(v, 0, kMaxPixels);
}

QJsonObject FontToJson(const TWmFont &f)
{
    // The colour goes as a double because JSON numbers are doubles; FontFromJson converts it back.
    return {{"name", f.Name},           {"size", f.Size},
            {"bold", f.Bold},           {"italic", f.Italic},
            {"underline", f.Underline}, {"strikeOut", f.StrikeOut},
            {"color", double(f.Color)}, {"heightPercent", f.HeightPercent}};
}

TWmFont FontFromJson(const QJsonObject &o)
{
    TWmFont f;
    f.Name = o["name"].toString();
    f.Size = Bounded(o["size"], 1, 1000, f.Size);
    f.Bold = o["bold"].toBool();
    f.Italic = o["italic"].toBool();
    f.Underline = o["underline"].toBool();
    f.StrikeOut = o["strikeOut"].toBool();
    f.Color = TColor(o["color"].toDouble(f.Color));
    // An absent heightPercent reads as 0.
    f.HeightPercent = Bounded(o["heightPercent"], 0, 100);
    return f;
}

QJsonObject WaterMarkToJson(const TWmRec &w)
{
    return {{"text", w.Text},
            {"font", FontToJson(w.Font)},
            {"textRect", QJsonArray{w.TextLeft, w.TextTop, w.TextWidth, w.TextHeight}},
            {"textOpacity", w.TextOpacity},
            {"backColor", double(w.BackColor)},
            {"opaqueBack", w.OpaqueBack},
            {"imageFile", w.ImageFile},
            {"imageRect", QJsonArray{w.ImageLeft, w.ImageTop, w.ImageWidth, w.ImageHeight}},
            {"imageOpacity", w.ImageOpacity},
            {"kind", int(w.Kind)},
            {"seconds", QJsonArray{w.StartSec, w.EndSec}},
            {"anchor", int(w.Anchor)},
            {"anchorMargin", w.AnchorMargin}};
}

std::unique_ptr<TWmRec> WaterMarkFromJson(const QJsonObject &o)
{
    auto w = std::make_unique<TWmRec>();
    w->Text = o["text"].toString();
    w->Font = FontFromJson(o["font"].toObject());
    // A missing array is empty, and its entries read as undefined, so every absent rectangle side
    // or time becomes 0.
    const QJsonArray text = o["textRect"].toArray(), image = o["imageRect"].toArray(), seconds = o["seconds"].toArray();
    w->TextLeft = Pixels(text[0]);
    w->TextTop = Pixels(text[1]);
    w->TextWidth = Extent(text[2]);
    w->TextHeight = Extent(text[3]);
    // Opacities default to 255 when absent and are held to 0..255.
    w->TextOpacity = Bounded(o["textOpacity"], 0, 255, 255);
    w->BackColor = TColor(o["backColor"].toDouble(w->BackColor));
    w->OpaqueBack = o["opaqueBack"].toBool();
    w->ImageFile = o["imageFile"].toString();
    w->ImageLeft = Pixels(image[0]);
    w->ImageTop = Pixels(image[1]);
    w->ImageWidth = Extent(image[2]);
    w->ImageHeight = Extent(image[3]);
    w->ImageOpacity = Bounded(o["imageOpacity"], 0, 255, 255);
    // Any kind other than the Image value reads as Text.
    w->Kind = o["kind"].toInt() == int(TWmKind::Image) ? TWmKind::Image : TWmKind::Text;
    w->StartSec = Bounded(seconds[0], 0, INT32_MAX);
    w->EndSec = Bounded(seconds[1], 0, INT32_MAX);
    const int anchor = o["anchor"].toInt();
    // A number outside None..BottomRight reads as None.
    w->Anchor =
        anchor >= int(TWmAnchor::None) && anchor <= int(TWmAnchor::BottomRight) ? TWmAnchor(anchor) : TWmAnchor::None;
    w->AnchorMargin = Extent(o["anchorMargin"]);
    return w;
}

// 64-bit times go as text: a JSON number is a double.
QJsonValue Int64(int64_t v)
{
    return QString::number(v);
}
// A missing value, or text that is not a number, gives 0.
int64_t Int64(const QJsonValue &v)
{
    return v.toString().toLongLong();
}

} // namespace

QString SavedListPath()
{
    return platform::DataFolder() + QStringLiteral("/vintralist.json");
}

QByteArray ListToJson(const TFileList &list)
{
    QJsonArray rows;
    // Rows are written in list order, and null watermark entries are left out.
    for (int i = 0; i < list.count(); ++i) {
        const TFileRow &r = list.row(i);
        const TlvFilesRecord &item = *r.Record;
        QJsonArray marks;
        for (const auto &w : item.WaterMarks)
            if (w)
                marks.append(WaterMarkToJson(*w));
        // The crop array is ordered top, left, bottom, right, and effects are ordered brightness,
        // contrast, saturation, exposure; ListFromJson reads them back by the same positions.
        rows.append(QJsonObject{
            {"caption", r.Caption},
            {"checked", r.Checked},
            {"subItems", QJsonArray::fromStringList(r.SubItems)},
            {"progressHint", r.ProgressHint},
            {"state", int(r.Outcome.State)},
            {"reason", r.Outcome.Reason},
            {"source", item.SourceFile},
            {"dest", item.DestFile},
            {"durationSec", item.DurationSec},
            {"duration", Int64(r.Duration)},
            {"trimStart", Int64(item.TrimStart)},
            {"trimLength", Int64(item.TrimLength)},
            {"zoom", item.ZoomMode},
            {"crop", QJsonArray{item.CropTop, item.CropLeft, item.CropBottom, item.CropRight}},
            {"cropView", QJsonArray{item.CropUpView, item.CropLeftView, item.CropDownView, item.CropRightView}},
            {"effects", QJsonArray{item.Brightness, item.Contrast, item.Saturation, item.Exposure}},
            {"waterMarks", marks},
        });
    }
    return QJsonDocument(QJsonObject{{"version", kVersion}, {"rows", rows}}).toJson(QJsonDocument::Compact);
}

bool ListFromJson(const QByteArray &bytes, TFileList &list)
{
    // The list is cleared first, so a rejected document leaves no rows behind.
    list.clear();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A parse error, a non-object root or another version all give false.
    if (error.error != QJsonParseError::NoError || !doc.isObject() || doc.object()["version"].toInt() != kVersion)
        return false;
    for (const QJsonValue &value : doc.object()["rows"].toArray()) {
        const QJsonObject o = value.toObject();
        TFileRow r;
        r.Caption = o["caption"].toString();
        // Rows with an empty caption are skipped. So is a caption already taken, and only the
        // first row with that caption is kept.
        if (r.Caption.isEmpty() || list.contains(r.Caption))
            continue;
        r.SubItems = o["subItems"].toVariant().toStringList();
        // The texts are padded to at least four entries, so readers can index the first four.
        while (r.SubItems.size() < 4)
            r.SubItems.append(QString());
        // Lists saved before the duration was kept show their lengths as they were.
        r.Duration = o.contains("duration") ? std::max<int64_t>(Int64(o["duration"]), -1) : -1;
        r.ProgressHint = o["progressHint"].toString();
        const int state = o["state"].toInt();
        // An out-of-range state keeps the row's default outcome, and its reason is ignored.
        if (state >= int(TRowState::None) && state <= int(TRowState::Cancelled))
            r.Outcome = {TRowState(state), o["reason"].toString()};
        // A file converted already is not converted again unless the user asks.
        const bool converted = r.Outcome.State == TRowState::Done || r.Outcome.State == TRowState::Warning;
        // An absent "checked" counts as checked.
        r.Checked = o["checked"].toBool(true) && !converted;
        r.Record = std::make_unique<TlvFilesRecord>();
        TlvFilesRecord &item = *r.Record;
        // An absent source falls back to the caption.
        item.SourceFile = o["source"].toString(r.Caption);
        item.DestFile = o["dest"].toString();
        item.DurationSec = Bounded(o["durationSec"], 0, INT32_MAX);
        // Negative trims are raised to 0.
        item.TrimStart = std::max<int64_t>(Int64(o["trimStart"]), 0);
        item.TrimLength = std::max<int64_t>(Int64(o["trimLength"]), 0);
        item.ZoomMode = o["zoom"].toString();
        const QJsonArray crop = o["crop"].toArray(), view = o["cropView"].toArray(), fx = o["effects"].toArray();
        // Crops are even (the picture's chroma is halved).
        for (auto [field, i] : {std::pair{&TlvFilesRecord::CropTop, 0},
                                {&TlvFilesRecord::CropLeft, 1},
                                {&TlvFilesRecord::CropBottom, 2},
                                {&TlvFilesRecord::CropRight, 3}})
            item.*field = Extent(crop[i]) & ~1;
        // View crops are clamped but not made even.
        item.CropUpView = Extent(view[0]);
        item.CropLeftView = Extent(view[1]);
        item.CropDownView = Extent(view[2]);
        item.CropRightView = Extent(view[3]);
        // Absent effects read as 255, 0, 255 and 0.
        item.Brightness = Bounded(fx[0], 0, 512, 255);
        item.Contrast = Bounded(fx[1], -100, 100, 0);
        item.Saturation = Bounded(fx[2], 0, 512, 255);
        item.Exposure = Bounded(fx[3], -255, 512, 0);
        for (const QJsonValue &mark : o["waterMarks"].toArray())
            item.WaterMarks.push_back(WaterMarkFromJson(mark.toObject()));
        // Rows are appended in file order.
        list.append(std::move(r));
    }
    return true;
}

bool SaveList(const TFileList &list, const QString &path, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = ListToJson(list);
    // If opening, a full write or commit fails, the uncommitted temporary file is discarded and
    // the old file stays. The reason then comes from the file.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QString ListNotSavedText(const QString &path, const QString &reason)
{
    return QStringLiteral("The list cannot be kept in %1 (%2): if Vintra does not close properly, its rows and "
                          "their settings are lost.")
        .arg(path, reason);
}

bool LoadSavedList(TFileList &list, const QString &path)
{
    QFile file(path);
    // When the file cannot be opened, ListFromJson is never called, so the list keeps the rows it
    // had. When the file opens but is not a saved list, the list is cleared.
    return file.open(QIODevice::ReadOnly) && ListFromJson(file.readAll(), list);
}

void RemoveSavedList(const QString &path)
{
    // The result is not checked, so a missing file is no error.
    QFile::remove(path);
}

QString RestoreQuestion(int rows)
{
    // One row gets its own sentence. Other counts go through %n, so the translation can choose the
    // plural form.
    if (rows == 1)
        return QCoreApplication::translate("SavedList", "Vintra did not close properly last time. Restore the list it "
                                                        "had (1 file, with its crop, effects, trim and watermarks)?");
    return QCoreApplication::translate("SavedList",
                                       "Vintra did not close properly last time. Restore the list it had "
                                       "(%n files, with their crop, effects, trim and watermarks)?",
                                       nullptr, rows);
}
