// Program start: the application, then the windows, then the event loop.

#include "gui/main/ProgramStart.h"
#include "gui/main/Translations.h"
#include "gui/main/VintraApplication.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kUsage[] = "Usage: vintra [FILE...]\n"
                      "Starts the converter's window with the files (or the media files in the folders) in its list.\n"
                      "\n"
                      "  --version   show the program's version\n"
                      "  --help      show this text\n"
                      "\n"
                      "Files are converted without a window by vintra-convert.\n";

} // namespace

int main(int argc, char **argv)
{
    // Answered before anything needs a display, so that they work from a terminal
    // anywhere (and in a package's test without one).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vintra %s\n", platform::ProgramVersion().toUtf8().constData());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!HasDisplay()) {
        // The command-line converter sits beside this program.
        std::string dir = argv[0];
        const size_t slash = dir.rfind('/');
        dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
        std::fprintf(stderr,
                     "vintra: there is no display to show the window on; to convert files without one, use "
                     "%svintra-convert (see %svintra-convert --help)\n",
                     dir.c_str(), dir.c_str());
        return 1;
    }
    platform::EnsureRuntimeDir();
    TVintraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vintra Converter"));
    const TTranslations translations;
    TProgram program(QApplication::arguments().mid(1));
    return app.exec();
}
