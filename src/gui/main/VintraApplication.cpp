#include "gui/main/VintraApplication.h"

#include "engine/EngineTypes.h"
#include "jobs/WindowRules.h"
#include "platform/Shell.h"

TVintraApplication::TVintraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool TVintraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowApplicationError(std::current_exception());
        return false;
    }
}

void ShowApplicationError(std::exception_ptr error)
{
    QString message;
    platform::MsgIcon icon = platform::MsgIcon::Error;
    try {
        std::rethrow_exception(error);
    } catch (const EEngineError &e) {
        message = QString::fromStdString(e.what());
        icon = platform::MsgIcon::Warning;
    } catch (const std::exception &e) {
        message = QString::fromStdString(e.what());
    } catch (...) {
        message = QStringLiteral("An unexpected error occurred");
    }
    platform::MessageBox(ErrorBoxText(message), QApplication::applicationName(), platform::MsgButtons::Ok, icon);
}
