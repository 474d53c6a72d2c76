/*
 * Turns the command line into a StartupOptions value. rawArgumentsNeedWindow() looks at the bare
 * argv and needs no application object; parse() does the full reading with QCommandLineParser once
 * one exists. parse() copies the options, hands the positional words to one of three readers by
 * the first word, then checks which options go together. Wrong use that the parser itself lets
 * through is reported as text in the error field, with the other fields possibly filled, so a
 * caller must look at error first.
 */
#include "app/StartupOptions.h"

#include "core/common/CheckedNumber.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <cstring>

namespace hourbloom {

namespace {

// export-ics FILE [--day DATE]: a data command; it reads the store, the
// window need not run.
void readExportIcs(const QStringList& words, const QString& day, StartupOptions& options)
{
    // words[0] is the command itself, so the file is word 1 and a correct call has exactly two
    // words. value() gives an empty string where the word is missing, so a bare "export-ics" ends
    // in the error below.
    options.exportIcsPath = words.value(1);
    if (words.size() != 2 || options.exportIcsPath.isEmpty()) {
        options.error = QStringLiteral("hourbloom: export-ics takes the file to write");
        return;
    }
    options.icsDay = day;
    // An empty day passes as no day given. The date must exist in the calendar as well as have the
    // right form: 2026-02-30 is refused.
    if (!day.isEmpty() && !QDate::fromString(day, Qt::ISODate).isValid()) {
        options.error =
            QStringLiteral("hourbloom: --day takes a date such as 2026-12-18, not %1").arg(day);
    }
}

// calendar add SOURCE --name NAME | list | remove NAME
void readCalendar(const QStringList& words, const QString& name, StartupOptions& options)
{
    // The fields are filled before the checks, so they may hold refused words when error is set.
    options.calendarAction = words.value(1);
    options.calendarArgument = words.value(2);
    options.calendarName = name;
    const QString& action = options.calendarAction;
    if (action != u"add" && action != u"list" && action != u"remove") {
        // Also reached by a bare "calendar", whose action is empty.
        options.error = QStringLiteral(
            "hourbloom: calendar takes add SOURCE --name NAME, list, or remove NAME");
    } else if (words.size() != (action == u"list" ? 2 : 3)) {
        options.error =
            action == u"list"
                ? QStringLiteral("hourbloom: calendar list takes no argument")
                : QStringLiteral("hourbloom: calendar %1 takes %2")
                      .arg(action, action == u"add" ? QStringLiteral("the address or file")
                                                    : QStringLiteral("the calendar's name"));
    } else if (action == u"add" && name.isEmpty()) {
        // The caller trims the name, so one made of spaces counts as missing.
        options.error = QStringLiteral("hourbloom: calendar add takes --name NAME");
    }
}

// Needs at least one word, as first() on an empty list is not allowed; parse() calls it just for a
// non-empty one. The argument of break is passed on as text: whether it is a number is not checked
// here.
void readRemoteCommand(const QStringList& words, StartupOptions& options)
{
    options.command = words.first();
    options.commandArgument = words.value(1);
    const bool takesArgument = options.command == u"break";
    if (!StartupOptions::isCommand(options.command)) {
        // This text repeats the words of isCommand() and isDataCommand(), so a command added there
        // belongs here too.
        options.error = QStringLiteral("hourbloom: there is no command \"%1\"; the commands "
                                       "are start, break, stop, squash, status, show, "
                                       "export-ics and calendar")
                            .arg(options.command);
    } else if (words.size() > (takesArgument ? 2 : 1)) {
        // The command counts as a word: "break 5" has two and passes, "break 5 10" has three and
        // is refused, and so is "stop now" with two.
        options.error =
            QStringLiteral("hourbloom: %1 takes %2")
                .arg(options.command, takesArgument ? QStringLiteral("at most the minutes")
                                                    : QStringLiteral("no argument"));
    }
}

} // namespace

// These words are handled apart from those of isCommand(); parse() tests for the same two by name,
// so the places must change together.
bool StartupOptions::isDataCommand(QStringView word)
{
    return word == u"export-ics" || word == u"calendar";
}

// The comparison is exact and minds case: "Start" is not a command.
bool StartupOptions::isCommand(QStringView word)
{
    for (const char* command : {"start", "break", "stop", "squash", "status", "show"}) {
        if (word == QLatin1StringView(command)) {
            return true;
        }
    }
    return false;
}

// Tells from the bare arguments whether this run needs a window. Command words are looked for in
// argv[1] alone, so the value in "--route start" is not taken for a command. Options are looked
// for at every position.
bool StartupOptions::rawArgumentsNeedWindow(int argc, char** argv)
{
    // A command for the running window talks to it, or starts it, and leaves;
    // the data commands need no display.
    if (argc > 1 && (isCommand(QString::fromLocal8Bit(argv[1])) ||
                     isDataCommand(QString::fromLocal8Bit(argv[1])))) {
        return false;
    }
    for (int i = 1; i < argc; ++i) {
        for (const char* option :
             {"--export-data", "--import-data", "--version", "-v", "--help", "-h"}) {
            const std::size_t length = std::strlen(option);
            // The character after the match must end the argument or be "=", so
            // "--export-data=plan.json" counts and "--export-database" does not. Reading
            // argv[i][length] stays within the string, since the first length characters have just
            // been found equal.
            if (std::strncmp(argv[i], option, length) == 0 &&
                (argv[i][length] == '\0' || argv[i][length] == '=')) {
                return false;
            }
        }
    }
    return true;
}

// Takes the QCoreApplication base class, so it works for runs with and without a window.
StartupOptions StartupOptions::parse(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Hourbloom: plan, time and review your day in pomodoros."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Render the window once, write it as a PNG to <file> and exit."),
        QStringLiteral("file"));
    const QCommandLineOption route(
        QStringList{QStringLiteral("route")},
        QStringLiteral("Open the page at <path> (/, help, search, review, statistics, "
                       "settings); search?q=<words> searches for the words."),
        QStringLiteral("path"));
    const QCommandLineOption exportData(
        QStringLiteral("export-data"),
        QStringLiteral("Write every stored key with its text to <file> (JSON) and exit."),
        QStringLiteral("file"));
    const QCommandLineOption importData(
        QStringLiteral("import-data"),
        QStringLiteral("Keep a copy of the current data aside, load the keys of an export "
                       "<file> and exit."),
        QStringLiteral("file"));
    const QCommandLineOption firstFrame(
        QStringLiteral("exit-after-first-frame"),
        QStringLiteral("Exit as soon as the window has painted once (start-up measurement)."));
    // For the start-up benchmark only: what the first frame draws, replayed by its floor.
    QCommandLineOption firstFramePicture(
        QStringLiteral("first-frame-picture"),
        QStringLiteral("Record the first frame's drawing to <file> and exit."),
        QStringLiteral("file"));
    firstFramePicture.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption salvage(
        QStringLiteral("salvage"),
        QStringLiteral("With --export-data: write what still reads of a damaged store, key by "
                       "key, leaving the store as it is."));
    const QCommandLineOption forceUnlock(
        QStringLiteral("force-unlock"),
        QStringLiteral("Open the data even though its lock names another machine (a folder "
                       "restored from a backup or moved); never while Hourbloom runs there."));
    const QCommandLineOption windowSize(
        QStringLiteral("window-size"),
        QStringLiteral("Open the window at <width>x<height> pixels, such as 800x500."),
        QStringLiteral("size"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("With status: print one JSON line."));
    const QCommandLineOption follow(
        QStringLiteral("follow"),
        QStringLiteral("With status: go on printing a line at every change (for panels)."));
    const QCommandLineOption day(
        QStringLiteral("day"),
        QStringLiteral("With export-ics: the day to export (YYYY-MM-DD); today without it."),
        QStringLiteral("date"));
    const QCommandLineOption name(QStringLiteral("name"),
                                  QStringLiteral("With calendar add: the calendar's name."),
                                  QStringLiteral("name"));
    // An option missing from this list would be refused by process() as unknown.
    parser.addOptions({screenshot, route, exportData, importData, firstFrame, firstFramePicture,
                       salvage, forceUnlock, windowSize, json, follow, day, name});
    // This feeds the help text; the parser does not check the words against it, which is why the
    // readers above count them.
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("For the running Hourbloom (started first when needed): start, "
                       "break [MINUTES], stop, squash, status [--json] [--follow], show. "
                       "export-ics FILE writes the day's plan as a calendar file; "
                       "calendar add SOURCE --name NAME, calendar list and calendar remove "
                       "NAME keep the calendars the plan shows."),
        QStringLiteral("[command]"));
    // Prints and ends the process by itself for --help, --version, an unknown option or a missing
    // option value, so none of these reach the code below.
    parser.process(app.arguments());

    StartupOptions options;
    // An option that was not given reads as an empty string, so an empty path stands for "not
    // asked for".
    options.screenshotPath = parser.value(screenshot);
    options.route = parser.value(route);
    options.exportPath = parser.value(exportData);
    options.importPath = parser.value(importData);
    options.exitAfterFirstFrame = parser.isSet(firstFrame);
    options.firstFramePicture = parser.value(firstFramePicture);
    options.salvage = parser.isSet(salvage);
    options.forceUnlock = parser.isSet(forceUnlock);
    options.json = parser.isSet(json);
    options.follow = parser.isSet(follow);
    const QStringList words = parser.positionalArguments();
    // Empty when there are no words; no reader then runs and the command fields keep their
    // defaults.
    const QString first = words.value(0);
    if (first == u"export-ics") {
        readExportIcs(words, parser.isSet(day) ? parser.value(day) : QString(), options);
    } else if (first == u"calendar") {
        readCalendar(words, parser.value(name).trimmed(), options);
    } else if (!words.isEmpty()) {
        readRemoteCommand(words, options);
    }
    // Catches "calendar remove Work --name Home", which readCalendar() lets through. An error
    // already set is kept, as it names the earlier problem.
    if (parser.isSet(name) && options.calendarAction != u"add" && options.error.isEmpty()) {
        options.error = QStringLiteral("hourbloom: --name goes with calendar add");
    }
    // A failed export-ics may also leave the path empty; the test of error keeps its own message
    // from being replaced by this one.
    if (parser.isSet(day) && options.exportIcsPath.isEmpty() && options.error.isEmpty()) {
        options.error = QStringLiteral("hourbloom: --day goes with export-ics");
    }
    // Unlike the two checks above, this one and the size check below replace an earlier error, so
    // the last message is the one reported.
    if ((options.json || options.follow) && options.command != u"status") {
        options.error = QStringLiteral("hourbloom: --json and --follow go with status");
    }
    if (parser.isSet(windowSize)) {
        // Without the option windowSize stays unset; an unreadable size leaves it empty too, but
        // with error set.
        options.windowSize = parseSize(parser.value(windowSize));
        if (!options.windowSize) {
            options.error = QStringLiteral("hourbloom: --window-size takes WIDTHxHEIGHT, each "
                                           "from 200 to 10000 pixels, not %1")
                                .arg(parser.value(windowSize));
        }
    }
    return options;
}

// Splits at the first "x": for "800x500" that is position 3, giving "800" and "500". A second "x"
// as in "800x500x2" lands in the height and is refused there as a non-digit.
std::optional<QSize> StartupOptions::parseSize(QStringView text)
{
    const qsizetype cross = text.indexOf(u'x');
    // Covers both no "x" at all (-1) and nothing before it (0). A capital "X" is not found either.
    if (cross <= 0) {
        return std::nullopt;
    }
    const auto side = [](QStringView digits) -> std::optional<qint64> {
        for (QChar c : digits) {
            // isDigit() also accepts digits of other scripts, whose codes lie above '9'; the
            // second test leaves just 0 to 9. It also keeps out forms such as "8e2" and "800.5"
            // before the text is read as a real number.
            if (!c.isDigit() || c.unicode() > '9') {
                return std::nullopt; // no signs, spaces or other scripts' digits
            }
        }
        const std::optional<double> value = checked::real(digits, 200, 10000);
        return value ? checked::integer(*value, 200, 10000) : std::nullopt;
    };
    const auto width = side(text.left(cross));
    const auto height = side(text.mid(cross + 1));
    // One bad side refuses the whole size; no default is put in its place.
    if (!width || !height) {
        return std::nullopt;
    }
    return QSize(int(*width), int(*height));
}

} // namespace hourbloom
