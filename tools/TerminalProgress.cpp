#include "TerminalProgress.h"

TerminalProgress::TerminalProgress(FILE *stream, bool terminal)
    : m_stream(stream)
    , m_terminal(terminal)
{}

void TerminalProgress::report(int task, const QString &line)
{
    if (!m_terminal) {
        std::fprintf(m_stream, "%s\n", line.toLocal8Bit().constData());
        return;
    }
    m_lines[task] = line;
    redraw();
}

void TerminalProgress::ended(int task)
{
    if (m_terminal && m_lines.erase(task))
        redraw();
}

void TerminalProgress::close()
{
    if (!m_terminal)
        return;
    m_lines.clear();
    redraw();
}

void TerminalProgress::redraw()
{
    // Back to the block's first line, then every line anew; lines of tasks that ended
    // are blanked, and the cursor stays below what is drawn.
    if (m_drawn > 0)
        std::fprintf(m_stream, "\r\033[%dA", m_drawn);
    for (const auto &[task, line] : m_lines)
        std::fprintf(m_stream, "\r%s\033[K\n", line.toLocal8Bit().constData());
    for (int i = int(m_lines.size()); i < m_drawn; ++i)
        std::fputs("\r\033[K\n", m_stream);
    const int blank = m_drawn - int(m_lines.size());
    if (blank > 0)
        std::fprintf(m_stream, "\033[%dA", blank);
    m_drawn = int(m_lines.size());
    std::fflush(m_stream);
}
