#pragma once

#include <QString>
#include <cstdio>
#include <map>

// Progress of the running tasks on a stream. On a terminal each running task keeps one
// line of its own, redrawn in place (one line for one task at a time); anywhere else
// every report is a line of its own.
class TerminalProgress
{
public:
    TerminalProgress(FILE *stream, bool terminal);
    void report(int task, const QString &line);
    // The task ended: its line leaves the block.
    void ended(int task);
    // Leaves the cursor below the block.
    void close();

private:
    void redraw();

    FILE *m_stream;
    bool m_terminal;
    std::map<int, QString> m_lines; // running tasks in task order
    int m_drawn = 0;                // lines of the block on the screen
};
