/*
 * Reads and writes INI files as a list of text lines. Every public call loads the whole file into
 * a Document (lines, line-break style, BOM flag) and uses locate to find the section header, the
 * section's last non-blank line and the key's line. Reads take their answer from those lines and
 * never write. Writes edit the lines through setValue and then save the whole Document through
 * QSaveFile, keeping the line-break style and BOM found on load. Section and key names match
 * regardless of letter case, and only the first section of a given name is ever searched.
 */
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <limits>
#include <optional>

namespace {

// eol stays "\n" for a new or unreadable file; a single "\r\n" anywhere in the file turns it to
// "\r\n" for every line on save.
struct Document
{
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool bom = false;
};

Document load(const QString &path)
{
    Document doc;
    QFile f(path);
    // A missing or unreadable file gives an empty Document, so reads return their defaults and a
    // later write builds the file from nothing.
    if (!f.open(QIODevice::ReadOnly))
        return doc;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        bytes.remove(0, 3);
    }
    if (bytes.contains("\r\n"))
        doc.eol = QStringLiteral("\r\n");
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    doc.lines = text.split(QLatin1Char('\n'));
    // A file that ends in a line break splits into one empty line too many.
    if (!doc.lines.isEmpty() && doc.lines.last().isEmpty())
        doc.lines.removeLast();
    return doc;
}

// A header is any line whose trimmed text starts with '[' and contains ']'; text after the first
// ']' is ignored, so "[ Main ] ;x" names the section "Main".
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// Key of a "key=value" line, split at the first "=".
std::optional<QString> keyName(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Location
{
    qsizetype header = -1;   // line of the section header, -1 when the section is missing
    qsizetype lastItem = -1; // last non-blank line that belongs to the section
    qsizetype key = -1;      // line of the key, -1 when missing
};

// Lines before the wanted header are skipped, so keys in other sections or above any header never
// match. lastItem follows the last non-blank line up to the next header, so a new key is placed
// after the section's content and not after its trailing blank lines. With a null key only the
// header is sought.
Location locate(const QStringList &lines, const QString &section, const QString &key)
{
    Location loc;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines[i])) {
            // Scanning stops at the first header after the match, so a second section with the
            // same name is never searched and its keys read as missing.
            if (loc.header >= 0)
                break; // only the first section of that name counts
            if (sameName(*name, section)) {
                loc.header = i;
                loc.lastItem = i;
            }
            continue;
        }
        if (loc.header < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            loc.lastItem = i;
        // The first matching key line wins. Any line holding '=' counts as a key line, including a
        // comment such as ";a=b", whose key is ";a".
        if (loc.key < 0 && !key.isNull()) {
            if (auto k = keyName(lines[i]); k && sameName(*k, key))
                loc.key = i;
        }
    }
    return loc;
}

// Removes one pair of quotes only when the trimmed value has at least two characters and starts
// and ends with the same quote character: "'a'" gives a, while "\"abc" and a lone quote stay as
// they are.
QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

void save(const QString &path, const Document &doc)
{
    const QFileInfo info(path);
    // mkpath also succeeds when the folder already exists; it fails only when the folder cannot be
    // made.
    if (!QDir().mkpath(info.absolutePath()))
        throw IniWriteError(
            QCoreApplication::translate("IniFile", "Cannot write settings file %1: cannot create folder %2")
                .arg(path, info.absolutePath())
                .toStdString());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so the target
    // keeps its old content when any step here fails.
    QSaveFile out(path);
    QByteArray bytes;
    if (doc.bom)
        bytes += "\xEF\xBB\xBF";
    // Every line, including the last, is followed by the line break, so the saved file always ends
    // in one; load drops that final empty piece again, so lines neither grow nor shrink across a
    // round trip.
    for (const QString &line : doc.lines) {
        bytes += line.toUtf8();
        bytes += doc.eol.toLatin1();
    }
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw IniWriteError(QCoreApplication::translate("IniFile", "Cannot write settings file %1: %2")
                                .arg(path, out.errorString())
                                .toStdString());
}

} // namespace

// The sign comes before the hex prefix: "-$10" gives -16 and "+0x1F" gives 31, while "$-10" and "-
// 5" fail. On failure value is left untouched. Range is checked on the signed result, so
// "-2147483648" passes, while "2147483648" and "$FFFFFFFF" (4294967295) fail.
bool ParseIniInteger(const QString &text, int &value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool negative = false;
    if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        // QChar::isDigit also accepts digits of other scripts, which the < 128 test excludes;
        // toLongLong would not read them the same way.
        const bool digit =
            base == 10 ? c.isDigit() && c.unicode() < 128 : QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!digit)
            return false;
    }
    bool ok = false;
    const qlonglong magnitude = t.toLongLong(&ok, base);
    // Fails on digit runs too long for a 64-bit value.
    if (!ok)
        return false;
    const qlonglong v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

// The value is everything after the first '=', so "a=b=c" reads back as "b=c" for key a.
QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Document doc = load(m_path);
    const Location loc = locate(doc.lines, section, key);
    if (loc.key < 0)
        return defaultValue;
    const QString &line = doc.lines[loc.key];
    return unquote(line.mid(line.indexOf(QLatin1Char('=')) + 1));
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    int v = 0;
    // The null default means that a missing key and a present but non-numeric value both fail the
    // parse and both give defaultValue.
    return ParseIniInteger(readString(section, key, QString()), v) ? v : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // "0" is false, "2" or "-1" is true, and text that is no integer gives defaultValue.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    return locate(load(m_path).lines, section, QString()).header >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return locate(load(m_path).lines, section, key).key >= 0;
}

namespace {

// A line break inside a value would split it into lines that read back as something else.
QString oneLine(QString value)
{
    // Each CR and each LF becomes one blank, so "a\r\nb" turns into "a  b" and the line count of
    // the file stays fixed.
    return value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Three cases. An existing key keeps its own spelling and only its value is replaced, the blanks
// around the name being dropped. A missing key in an existing section goes right after the
// section's last non-blank line. A missing section is appended at the end of the file as a header
// plus the key, after a blank separator line when the file does not already end in one. Values are
// stored without added quotes, so ReadBack tells what a read will return.
void setValue(Document &doc, const QString &section, const QString &key, const QString &value)
{
    const QString clean = oneLine(value);
    const Location loc = locate(doc.lines, section, key);
    if (loc.key >= 0) {
        const QString &old = doc.lines[loc.key];
        doc.lines[loc.key] = old.left(old.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + clean;
    } else if (loc.header >= 0) {
        doc.lines.insert(loc.lastItem + 1, key + QLatin1Char('=') + clean);
    } else {
        if (!doc.lines.isEmpty() && !doc.lines.last().trimmed().isEmpty())
            doc.lines.append(QString());
        doc.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        doc.lines.append(key + QLatin1Char('=') + clean);
    }
}

} // namespace

QString IniFile::ReadBack(const QString &written)
{
    return unquote(oneLine(written));
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeValues({IniValue{section, key, value}});
}

void IniFile::writeValues(const std::vector<IniValue> &values)
{
    // An empty list leaves the file untouched and does not create it.
    if (values.empty())
        return;
    Document doc = load(m_path);
    // Every value edits the same Document in order, so each locate sees the earlier edits: two
    // keys for a new section create the section once, and the same key given twice keeps the later
    // value.
    for (const IniValue &v : values)
        setValue(doc, v.Section, v.Key, v.Value);
    save(m_path, doc);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    // Written as "1" and "0", which readBool reads back through readInteger.
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
