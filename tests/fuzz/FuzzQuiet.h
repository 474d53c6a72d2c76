#pragma once

#include <QtGlobal>

// The code under test reports bad input in the log; thousands of runs a
// second would only fill the terminal.
inline void quietLog()
{
    static const bool once = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)once;
}
