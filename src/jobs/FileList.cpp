/*
 * Builds and fills the list of files to convert. It filters the paths the user picked or dropped
 * and reads each candidate's duration through TDurationReader. It then appends one checked row per
 * file that opens as media, each with its own TlvFilesRecord and a destination name. The Add
 * dialog's filter string and the extensions used to pick media out of dropped folders both come
 * from the same kFilter table. It also writes the texts shown for files that could not be added
 * and for a row's length columns.
 */
#include "jobs/FileList.h"

#include "core/FormatCatalog.h"
#include "core/GlobalUnit.h"
#include "core/ProfileStore.h"
#include "editing/TimeText.h"
#include "engine/TFFmpegVCL.h"
#include "jobs/DurationReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool TFileList::contains(const QString &caption) const
{
    // Captions are compared exactly, so the same file written with a different path spelling
    // counts as a new one.
    for (const TFileRow &r : m_rows)
        if (r.Caption == caption)
            return true;
    return false;
}

int TFileList::checkedCount() const
{
    int n = 0;
    for (const TFileRow &r : m_rows)
        n += r.Checked;
    return n;
}

TAddSettings ReadAddSettings()
{
    const int code = ReadFormatCode();
    // The extension comes from the format profile (default "mp4"), but the zoom mode comes from
    // the main settings (default "lbox").
    return TAddSettings{FormatProfile(code).readString(FormatSection(code), "FileExt", "mp4"),
                        GlobalObject->Settings().readString(FormatSection(code), "parazoom", "lbox")};
}

QStringList CandidatePaths(const TFileList &list, const QStringList &paths)
{
    QStringList candidates;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Missing paths, folders and unreadable files are dropped here without any message.
        if (!info.exists() || info.isDir() || !info.isReadable())
            continue;
        // Paths already in the list, and repeats within this call, are skipped; the first
        // occurrence keeps its place.
        if (list.contains(path) || candidates.contains(path))
            continue;
        candidates.append(path);
    }
    return candidates;
}

QStringList UnreadablePaths(const QStringList &paths)
{
    QStringList lines;
    for (const QString &path : paths) {
        // A folder gives no line.
        if (QFileInfo(path).isDir())
            continue;
        if (const QString problem = SourceProblem(path); !problem.isEmpty())
            lines << path + QStringLiteral(": ") + problem;
    }
    // The same path given twice yields a single line.
    lines.removeDuplicates();
    return lines;
}

QString NotMediaReason()
{
    return QCoreApplication::translate("FileList", "it is not a video or audio file that can be read (a file cut off "
                                                   "while it was written may lack its index)");
}

QString NotAddedText(const QStringList &lines)
{
    const QString list = lines.join(QLatin1Char('\n'));
    // A single line gets its own singular text; otherwise translate fills %n in the plural form
    // with the line count.
    if (lines.size() == 1)
        return QCoreApplication::translate("FileList", "This file could not be read and was not added:\n\n%1")
            .arg(list);
    return QCoreApplication::translate("FileList", "These %n files could not be read and were not added:\n\n%1",
                                       nullptr, int(lines.size()))
        .arg(list);
}

QString LengthColumnText(const TFileRow &row)
{
    // A negative Duration falls back to the text stored in the first sub-item; MakeFileRow never
    // stores a Duration below 0.
    return row.Duration >= 0 ? TimeText(row.Duration) : row.SubItems.value(0);
}

QString TrimmedLengthColumnText(const TFileRow &row)
{
    if (row.Duration < 0 || !row.Record)
        return row.SubItems.value(1);
    // A length of 0 keeps the rest of the file from the start.
    const TlvFilesRecord &item = *row.Record;
    // Example: a 60 s row with TrimStart 15 s and TrimLength 0 shows 45 s; with TrimLength 20 s it
    // shows 20 s.
    return TimeText(item.TrimLength > 0 ? item.TrimLength : row.Duration - item.TrimStart);
}

TFileRow MakeFileRow(const QString &path, int64_t duration, const TAddSettings &settings)
{
    // No taken set is passed, so only existing files count as taken here; BuildBatch picks the
    // names actually written, with its own set. The suffix is "_ipod." plus the extension.
    const QString dest = BuildOutputName(path, QStringLiteral("_ipod.") + settings.Extension);
    // Whole seconds, rounded toward zero: 2,999,999 µs gives 2, and -1 (unknown) gives 0.
    const int32_t seconds = int32_t(duration / 1000000);
    TFileRow row;
    row.Caption = path;
    row.Checked = true;
    // Both length columns start with the whole duration in seconds, the third holds the
    // destination's file name, and the last starts empty.
    row.SubItems = {QString::number(seconds), QString::number(seconds), QFileInfo(dest).fileName(), QString()};
    // An unknown duration shows as the players show it: as nothing.
    row.Duration = std::max<int64_t>(duration, 0);
    // Each row owns a fresh record in which only source, destination, duration and zoom are set;
    // trim, crop and picture edits keep their defaults.
    row.Record = std::make_unique<TlvFilesRecord>();
    row.Record->SourceFile = path;
    row.Record->DestFile = dest;
    row.Record->DurationSec = seconds;
    row.Record->ZoomMode = settings.Zoom;
    return row;
}

namespace {

// One dialog entry: a translatable description and its ';'-separated glob patterns, in the letter
// case written.
struct FilterEntry
{
    const char *description;
    const char *patterns;
};

// The entries of Add's file dialog, in the order the dialog lists them.
const FilterEntry kFilter[] = {
    {QT_TRANSLATE_NOOP("AddFiles", "All Supported Video Formats"),
     "*.AVI;*.AVM;*.ASF;*.WMV;*.AVS;*.FLV;*.MKV;*.MOV;*.3GP;*.3G2;*.M4V;*.MP4;*.MPG;*.MPEG;*.DAT;*.OGM;*.VOB;*.RM;*."
     "RMVB;*.TS;*.TP;*.IFO;*.NSV;*.SWF;*.WEBM;*.OGV;*.M2TS;*.MTS;*.M2V;*.MPV;*.MJPG;*.MJPEG;*.GIF;*.DV;*.F4V;*.MXF;"},
    {QT_TRANSLATE_NOOP("AddFiles", "All Supported Audio Formats"),
     "*.MP3;*.AAC;*.WAV;*.WMA;*.OGG;*.CDA;*.FLAC;*.M4A;*.MID;*.MKA;*.MP2;*.MPA;*.MPC;*.APE;*.OFR;*.OGG;*.RA;*.WV;*."
     "TTA;*.AC3;*.DTS;*.SPX;*.RAM;*.OPUS;*.AIF;*.AIFF;*.AMR;*.M4B;"},
    {QT_TRANSLATE_NOOP("AddFiles", "AVI files (*.avi)"), "*.avi"},
    {QT_TRANSLATE_NOOP("AddFiles", "MPEG4 files (*.mp4)"), "*.mp4"},
    {QT_TRANSLATE_NOOP("AddFiles", "MPEG files (*.mpg,*.mpeg)"), "*.mpg;*.mpeg"},
    {QT_TRANSLATE_NOOP("AddFiles", "3GP files (*.3gp,*.3g2)"), "*.3gp;*.3g2"},
    {QT_TRANSLATE_NOOP("AddFiles", "Itunes Video files (*.m4v)"), "*.m4v"},
    {QT_TRANSLATE_NOOP("AddFiles", "Windows Media files (*.wmv,*.asf)"), "*.wmv;*.asf"},
    {QT_TRANSLATE_NOOP("AddFiles", "Real Media files (*.rm,*.rmvb)"), "*.rm;*.rmvb"},
    {QT_TRANSLATE_NOOP("AddFiles", "Video CD files (*.dat)"), "*.dat"},
    {QT_TRANSLATE_NOOP("AddFiles", "Quick Time files (*.mov)"), "*.mov"},
    {QT_TRANSLATE_NOOP("AddFiles", "Flash Video files (*.flv)"), "*.flv"},
    {QT_TRANSLATE_NOOP("AddFiles", "Matroska Video files (*.mkv)"), "*.mkv"},
    {QT_TRANSLATE_NOOP("AddFiles", "MJPEG Video files (*.mjpg,*.mjpeg)"), "*.mjpg;*.mjpeg"},
    {QT_TRANSLATE_NOOP("AddFiles", "Animated GIF files (*.gif)"), "*.gif"},
    {QT_TRANSLATE_NOOP("AddFiles", "H.264/MPEG4 AVC Video files (*.mts,*.m2ts)"), "*.mts;*.m2ts"},
    {QT_TRANSLATE_NOOP("AddFiles", "DVD video object files (*.vob)"), "*.vob"},
    {QT_TRANSLATE_NOOP("AddFiles", "MPEG-1 Video files (*.mpv)"), "*.mpv"},
    {QT_TRANSLATE_NOOP("AddFiles", "Video Transport Stream files (*.ts)"), "*.ts"},
    {QT_TRANSLATE_NOOP("AddFiles", "TP Video files (*.tp)"), "*.tp"},
    {QT_TRANSLATE_NOOP("AddFiles", "Maceomeida Flash files (*.swf)"), "*.swf"},
    {QT_TRANSLATE_NOOP("AddFiles", "MP3 Audio files (*.mp3)"), "*.mp3"},
    {QT_TRANSLATE_NOOP("AddFiles", "Advanced Audio Coding files (*.aac)"), "*.aac"},
    {QT_TRANSLATE_NOOP("AddFiles", "Monkey's Audio files (*.ape)"), "*.ape"},
    {QT_TRANSLATE_NOOP("AddFiles", "Ogg Vorbis Audio files (*.ogg)"), "*.ogg"},
    {QT_TRANSLATE_NOOP("AddFiles", "Windows Media Audio files (*.wma)"), "*.wma"},
    {QT_TRANSLATE_NOOP("AddFiles", "MusePack Audio files (*.mpc)"), "*.mpc"},
    {QT_TRANSLATE_NOOP("AddFiles", "MPEG Audio files (*.mpa)"), "*.mpa"},
    {QT_TRANSLATE_NOOP("AddFiles", "MPEG-4 Audio files (*.m4a)"), "*.m4a"},
    {QT_TRANSLATE_NOOP("AddFiles", "Matroska Audio files (*.mka)"), "*.mka"},
    {QT_TRANSLATE_NOOP("AddFiles", "DTS Audio files (*.dts)"), "*.dts"},
    {QT_TRANSLATE_NOOP("AddFiles", "Audio Codec 3 files (*.ac3)"), "*.ac3"},
    {QT_TRANSLATE_NOOP("AddFiles", "Speex Audio files (*.spx)"), "*.spx"},
    {QT_TRANSLATE_NOOP("AddFiles", "Real Audio files (*.ra,*.ram)"), "*.ra;*.ram"},
    {QT_TRANSLATE_NOOP("AddFiles", "MPEG Layer II Compressed Audio files (*.mp2)"), "*.mp2"},
    // Besides the classic formats: what the engine reads and the output formats write.
    {QT_TRANSLATE_NOOP("AddFiles", "WebM Video files (*.webm)"), "*.webm"},
    {QT_TRANSLATE_NOOP("AddFiles", "Ogg Video files (*.ogv)"), "*.ogv"},
    {QT_TRANSLATE_NOOP("AddFiles", "DV Video files (*.dv)"), "*.dv"},
    {QT_TRANSLATE_NOOP("AddFiles", "FLAC Audio files (*.flac)"), "*.flac"},
    {QT_TRANSLATE_NOOP("AddFiles", "WAV Audio files (*.wav)"), "*.wav"},
    {QT_TRANSLATE_NOOP("AddFiles", "Opus Audio files (*.opus)"), "*.opus"},
    {QT_TRANSLATE_NOOP("AddFiles", "All files (*.*)"), "*.*"},
};

} // namespace

// Produces "description|patterns|description|patterns…" in kFilter order. The descriptions are
// translated at call time, because QT_TRANSLATE_NOOP only marked them.
QString AddFilesFilter()
{
    QStringList parts;
    for (const FilterEntry &entry : kFilter) {
        parts.append(QCoreApplication::translate("AddFiles", entry.description));
        parts.append(QString::fromUtf8(entry.patterns));
    }
    return parts.join(QLatin1Char('|'));
}

const QStringList &MediaExtensions()
{
    // Built on the first call and kept: every "*.ext" pattern of every entry, lowercased, without
    // repeats (".ogg" appears twice in the table), in first-seen order. "*.*" is left out so that
    // it cannot make every file count as media.
    static const QStringList extensions = [] {
        QStringList all;
        // The pattern lists end with ';', and SkipEmptyParts drops the empty piece after it.
        for (const FilterEntry &entry : kFilter)
            for (const QString &pattern : QString::fromUtf8(entry.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (pattern.startsWith(QStringLiteral("*.")) && pattern != QStringLiteral("*.*")) {
                    const QString ext = pattern.mid(2).toLower();
                    if (!all.contains(ext))
                        all.append(ext);
                }
        return all;
    }();
    return extensions;
}

QStringList ExpandDroppedPaths(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Paths that are not folders pass through as given, even when they are missing.
        if (!info.isDir()) {
            files.append(path);
            continue;
        }
        // Only the folder's own readable files are taken, sorted by name ignoring case; subfolders
        // are not entered.
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        // Both sides are lowercase, so "CLIP.MP4" matches; suffix() is the text after the last
        // dot.
        for (const QFileInfo &entry : entries)
            if (MediaExtensions().contains(entry.suffix().toLower()))
                files.append(entry.absoluteFilePath());
    }
    return files;
}

int AddFilesToList(TFileList &list, const QStringList &paths, TFFmpegVCL &engine, int threads)
{
    // If the library does not load, nothing is added and 0 is returned.
    if (!engine.LoadAVLib(QStringLiteral("LibAV")))
        return 0;
    engine.ClearTasks();
    const TAddSettings settings = ReadAddSettings();
    // The files are opened as the engine would open a task's, several at once when asked.
    TDurationReader reader(CandidatePaths(list, paths), threads);
    // Wait blocks until every file has been read, so this call holds the caller until all of them
    // are done.
    reader.Wait();
    int added = 0;
    // Results are read by index, so rows are appended in the order of CandidatePaths, whichever
    // thread finished first.
    for (int i = 0; i < reader.Count(); ++i) {
        const TDurationReader::Result result = reader.At(i);
        // Files that do not open as media are left out silently; the count returned covers only
        // the rows appended.
        if (!result.Opened)
            continue;
        list.append(MakeFileRow(reader.Path(i), result.Duration, settings));
        ++added;
    }
    return added;
}
