#include "app/StartupOptions.h"

#include "core/common/CheckedNumber.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

namespace hourbloom {

bool StartupOptions::rawArgumentsNeedWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option :
             {"--export-data", "--import-data", "--version", "-v", "--help", "-h"}) {
            const std::size_t length = std::strlen(option);
            if (std::strncmp(argv[i], option, length) == 0 &&
                (argv[i][length] == '\0' || argv[i][length] == '=')) {
                return false;
            }
        }
    }
    return true;
}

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
    parser.addOptions({screenshot, route, exportData, importData, firstFrame, firstFramePicture,
                       salvage, forceUnlock, windowSize});
    parser.process(app.arguments());

    StartupOptions options;
    options.screenshotPath = parser.value(screenshot);
    options.route = parser.value(route);
    options.exportPath = parser.value(exportData);
    options.importPath = parser.value(importData);
    options.exitAfterFirstFrame = parser.isSet(firstFrame);
    options.firstFramePicture = parser.value(firstFramePicture);
    options.salvage = parser.isSet(salvage);
    options.forceUnlock = parser.isSet(forceUnlock);
    if (parser.isSet(windowSize)) {
        options.windowSize = parseSize(parser.value(windowSize));
        if (!options.windowSize) {
            options.error = QStringLiteral("hourbloom: --window-size takes WIDTHxHEIGHT, each "
                                           "from 200 to 10000 pixels, not %1")
                                .arg(parser.value(windowSize));
        }
    }
    return options;
}

std::optional<QSize> StartupOptions::parseSize(QStringView text)
{
    const qsizetype cross = text.indexOf(u'x');
    if (cross <= 0) {
        return std::nullopt;
    }
    const auto side = [](QStringView digits) -> std::optional<qint64> {
        for (QChar c : digits) {
            if (!c.isDigit() || c.unicode() > '9') {
                return std::nullopt; // no signs, spaces or other scripts' digits
            }
        }
        const std::optional<double> value = checked::real(digits, 200, 10000);
        return value ? checked::integer(*value, 200, 10000) : std::nullopt;
    };
    const auto width = side(text.left(cross));
    const auto height = side(text.mid(cross + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return QSize(int(*width), int(*height));
}

} // namespace hourbloom
