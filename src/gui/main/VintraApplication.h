#pragma once

#include <QApplication>

// The application object of the program with windows. Every error that an event handler
// lets escape ends here instead of ending the program: it is shown in a box and the
// program goes on. The handlers whose work is known to fail catch their own errors
// (ReportErrors), so that nothing unwinds through Qt's event delivery; this is the last
// resort for the rest.
//
// What this covers: C++ exceptions thrown by any handler that runs from the event loop
// (the engine's and the player's errors, the job builder's, a settings file that cannot
// be written, anything derived from std::exception, and anything else). What it cannot
// cover: faults that are no exceptions (a bad memory access, an abort); those end the
// program as they would anywhere, and no handler pretends otherwise.
class TVintraApplication : public QApplication
{
    Q_OBJECT
public:
    TVintraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
