#include "Launcher.h"
#include "platform/Paths.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs with an application object that can make widgets (fonts,
// pictures and windows need it), on the offscreen platform unless the caller chose another.
// Programs the tests start (ffmpeg, ffprobe, vintra-convert) are started by a helper
// forked here, before any thread exists (see Launcher.h).
int main(int argc, char **argv)
{
    launcher::Start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::EnsureRuntimeDir();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
