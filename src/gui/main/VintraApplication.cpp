/*
 * Wraps Qt's event delivery in a try block: an escaping exception is shown in a box and the event
 * is reported as unhandled.
 */
#include "gui/main/VintraApplication.h"

#include "gui/widgets/ErrorBox.h"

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
