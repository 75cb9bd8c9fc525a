/*
 * Sorts a captured exception by rethrowing it. Engine errors get a warning icon, other standard
 * exceptions an error icon, both with their own text. Anything else gets a translated general
 * message, and every message passes through ErrorBoxText.
 */
#include "gui/widgets/ErrorBox.h"

#include "engine/EngineTypes.h"
#include "platform/Shell.h"
#include "windowlogic/WindowRules.h"

#include <QApplication>
#include <QCoreApplication>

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
        message = QCoreApplication::translate("ErrorBox", "An unexpected error occurred");
    }
    platform::MessageBox(ErrorBoxText(message), QApplication::applicationName(), platform::MsgButtons::Ok, icon);
}
