#include "Launcher.h"
#include "gui/main/VintraApplication.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

// The window tests run under the program's own application object, so that an error
// escaping a handler reaches the program's error handler as it would for a user.
// Programs are started by the tests' helper, forked before any thread exists.
int main(int argc, char **argv)
{
    launcher::Start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::EnsureRuntimeDir();
    TVintraApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
