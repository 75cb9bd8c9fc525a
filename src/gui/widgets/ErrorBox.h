#pragma once

#include <exception>

// The box of the program's error handler: engine errors with a warning icon, every other
// error with an error icon, the application's name as caption, the message with a full
// stop added.
void ShowApplicationError(std::exception_ptr error);

// Runs a handler's work and shows whatever it throws in the error box. Handlers whose
// work can fail (a settings file that cannot be written, a batch that cannot be built, a
// snapshot that cannot be saved) catch here, inside the handler: an exception that
// unwinds through Qt's event delivery skips Qt's own clean-up (a mouse grab, the event's
// data), which Qt does not support.
template <typename Work> void ReportErrors(Work &&work)
{
    try {
        work();
    } catch (...) {
        ShowApplicationError(std::current_exception());
    }
}
