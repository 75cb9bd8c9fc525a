#pragma once

#include <functional>

// Handles this thread's events until the condition holds (true) or ms milliseconds have
// passed (false): for what other threads report through the event loop.
bool WaitFor(const std::function<bool()> &condition, int ms = 10000);
