#pragma once

#include <QString>

// Small services over the operating system.
namespace platform {

// True when a file can be created and deleted in the directory (so false for a
// directory that does not exist).
bool IsDirWritable(const QString &dir);

// The type of the file system that holds the path: "iso9660" and "udf" for optical
// discs, otherwise the name the mount table gives ("ext4", "tmpfs", …); empty when the
// path cannot be examined.
QString FileSystemType(const QString &path);

// True for the file systems of optical discs (CD-ROM and DVD): iso9660 and udf.
bool IsOpticalDiscFileSystem(const QString &type);

// A name for a new folder in parent that nothing there has yet: base, else base + " 2",
// base + " 3", …
QString FreeFolderName(const QString &parent, const QString &base);

// The logon name of the user running the program.
QString CurrentUserName();

// The last n characters of the text, or the whole text when it is shorter.
QString RightChars(const QString &text, int n);

// " " + major + "." + minor + release + build + " ": only major and minor are
// separated by a point (4.4.0.0 gives " 4.400 ").
QString FormatVersionText(int major, int minor, int release, int build);

// The version compiled into the program, formatted as above.
QString ProgramVersionText();

// The version compiled into the program as its four numbers with points ("1.3.0.0"),
// as --version prints it and as the package carries it.
QString ProgramVersion();

} // namespace platform
