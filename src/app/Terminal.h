#pragma once

#include <QString>
#include <cstdio>

namespace hourbloom::terminal {

// A line for the person at the terminal, in their locale's encoding.
inline void printError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

inline void printLine(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout); // a panel reading a pipe sees each line at once
}

} // namespace hourbloom::terminal
