#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;

namespace hourbloom {

// What the command line asks for.
struct StartupOptions
{
    QString screenshotPath; // render the window once, write a PNG, exit
    QString route;          // the page to open at start
    QString exportPath;     // write every stored key to a file, exit
    QString importPath;     // load keys from an export, exit
    QString exportIcsPath;  // export-ics FILE: the day's plan as a calendar file
    QString icsDay;         // --day YYYY-MM-DD for export-ics; today when empty
    // calendar add SOURCE --name NAME | list | remove NAME
    QString calendarAction;
    QString calendarArgument;
    QString calendarName;
    bool exitAfterFirstFrame = false; // for start-up measurements
    QString firstFramePicture;        // the first frame's drawing, for the start-up floor
    bool salvage = false;             // export what still reads of a damaged store
    bool forceUnlock = false;         // open data whose lock names another machine
    std::optional<QSize> windowSize;  // the window's size at start, for looking at a layout
    QString error;                    // an option given a value it cannot take
    // A command for the running window (start, break, stop, squash, status,
    // show) and its argument (a break's minutes).
    QString command;
    QString commandArgument;
    bool json = false;   // status: one JSON line
    bool follow = false; // status: a line at every change

    bool needsWindow() const
    {
        return exportPath.isEmpty() && importPath.isEmpty() && exportIcsPath.isEmpty() &&
               calendarAction.isEmpty() && command.isEmpty();
    }
    // The window is shown once and the process leaves: nothing of a session starts.
    bool leavesAfterFirstFrame() const
    {
        return !screenshotPath.isEmpty() || !firstFramePicture.isEmpty() || exitAfterFirstFrame;
    }

    // Looks at the raw arguments before any application object exists, so the
    // data commands run without a display.
    static bool rawArgumentsNeedWindow(int argc, char** argv);
    // Handles --help and --version itself (printing and exiting).
    static StartupOptions parse(const QCoreApplication& app);
    // "800x500": each side from 200 to 10000 pixels.
    static std::optional<QSize> parseSize(QStringView text);
    static bool isCommand(QStringView word);
    // export-ics and calendar: they read or write the data, with no window.
    static bool isDataCommand(QStringView word);
};

} // namespace hourbloom
