// Program start: the application, then the windows, then the event loop.

#include "gui/main/ProgramStart.h"
#include "gui/main/VintraApplication.h"
#include "platform/Paths.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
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
    TProgram program(QApplication::arguments().mid(1));
    return app.exec();
}
