/*
 * Carries out the data commands in the terminal and turns each outcome into exit code 0 or 1, with
 * the reason for a failure sent through printError. The exports and the calendar list open the
 * store themselves, read-only unless a salvaged copy stands in for it. Importing and changing
 * calendars write, so they work through the AppContext that the caller has already opened.
 */
#include "app/DataCommands.h"

#include "app/StartupOptions.h"
#include "app/Terminal.h"
#include "core/calendar/CalendarStore.h"
#include "core/calendar/IcsCalendar.h"
#include "core/calendar/PlanIcs.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/common/IdSource.h"
#include "core/dayplan/Timetables.h"
#include "core/shell/AppContext.h"
#include "core/store/AutoBackup.h"
#include "core/store/DataBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StorageKeys.h"
#include "core/store/StoreRecovery.h"
#include "core/store/StoredList.h"
#include "core/today/TodayRows.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace hourbloom::datacommands {

namespace {

using terminal::printError;

} // namespace

// Picks the store to read, exports it, and reports. With --salvage the source is a rescued copy in
// a temporary folder; otherwise it is the real store, opened read-only.
int exportData(const StartupOptions& options)
{
    const SystemClock clock;
    const QString path = KeyValueStore::defaultPath();
    QString error;
    std::unique_ptr<KeyValueStore> store;
    // Holds the salvaged store for this call only: the folder and its contents are removed on
    // return.
    QTemporaryDir salvaged;
    if (options.salvage) {
        const QString target = salvaged.filePath(QString::fromLatin1(KeyValueStore::fileName));
        // The folder is checked first, so salvage is not started towards a path that has no
        // folder.
        if (!salvaged.isValid() || !recovery::salvage(path, target, clock)) {
            printError(QStringLiteral("hourbloom: export failed: nothing could be read from %1")
                           .arg(path));
            return 1;
        }
        // No read-only access is asked for here, since this is a private copy and not the user's
        // store.
        store = KeyValueStore::open(target, clock, &error);
    } else {
        store = KeyValueStore::open(path, clock, &error, KeyValueStore::Access::ReadOnly);
    }
    qsizetype keyCount = 0;
    if (store) {
        if (const StoreResult exported = backup::exportData(*store, options.exportPath, &keyCount);
            !exported) {
            error = exported.error;
            // Dropping the store lets a failed export and a failed open share the one error branch
            // below.
            store.reset();
        }
    }
    if (!store) {
        printError(QStringLiteral("hourbloom: export failed: %1").arg(error));
        // The hint is left out when --salvage was already given, and for errors that do not look
        // like damage, where it would not help.
        if (!options.salvage && recovery::looksDamaged(error)) {
            printError(QStringLiteral("hourbloom: the data is damaged; --export-data FILE "
                                      "--salvage writes what still reads of it, and leaves it "
                                      "as it is"));
        }
        return 1;
    }
    if (options.salvage) {
        // The cast gives %lld the type it expects, as the width of qsizetype depends on the
        // platform.
        std::printf("Exported %lld keys that still read from %s to %s\n", qlonglong(keyCount),
                    qPrintable(path), qPrintable(options.exportPath));
    } else {
        std::printf("Exported %lld keys to %s\n", qlonglong(keyCount),
                    qPrintable(options.exportPath));
    }
    return 0;
}

int importData(AppContext& context, const StartupOptions& options)
{
    // The contents from before the import are kept in this folder; the path of that copy comes
    // back in previousContentsPath and is printed on success.
    const QString backups =
        QDir(KeyValueStore::defaultDirectory()).filePath(QStringLiteral("backups"));
    const backup::ImportOutcome imported =
        backup::importData(context.store(), options.importPath, backups, context.clock());
    if (!imported.result) {
        printError(QStringLiteral("hourbloom: import refused, nothing was changed: %1")
                       .arg(imported.result.error));
        return 1;
    }
    std::printf("Imported %lld keys from %s; the data before the import is kept in %s\n",
                qlonglong(imported.keyCount), qPrintable(options.importPath),
                qPrintable(imported.previousContentsPath));
    return 0;
}

// Builds one day's plan from the timetable blocks, to-dos and schedules, then writes it in a
// single call. The file is touched only after both stored lists have been read.
int exportIcs(const StartupOptions& options)
{
    const SystemClock clock;
    QString error;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::open(
        KeyValueStore::defaultPath(), clock, &error, KeyValueStore::Access::ReadOnly);
    if (!store) {
        printError(QStringLiteral("hourbloom: export failed: %1").arg(error));
        return 1;
    }
    // Both branches give the start of a day in milliseconds. A text such as 2024-03-05 becomes the
    // first moment of that day in local time; the parse is not checked here, so the option must
    // already hold a real date.
    const qint64 day =
        options.icsDay.isEmpty()
            ? dates::getDayStart(clock)
            : QDate::fromString(options.icsDay, Qt::ISODate).startOfDay().toMSecsSinceEpoch();
    // Read as a viewer reads them: nothing is kept aside or written.
    QString unread;
    const TodoList todos =
        readStoredList<Todo>(StorageKeys::TODO, store->read(StorageKeys::TODO), &unread);
    const ScheduleList schedules = readStoredList<Schedule>(
        StorageKeys::SCHEDULE, store->read(StorageKeys::SCHEDULE), &unread);
    // A list that does not read ends the command here, rather than giving a calendar that silently
    // lacks entries.
    if (!unread.isEmpty()) {
        printError(QStringLiteral("hourbloom: export failed: %1").arg(unread));
        return 1;
    }
    const Timetables timetables(*store);
    planics::Counts counts;
    const QByteArray text =
        planics::dayPlan(day, timetables.blocks(), todayrows::todosOfDay(todos, day),
                         todayrows::schedulesOfDay(schedules, day), clock.nowMs(), &counts);
    // Despite its name, `written` receives the reason when writing fails.
    if (QString written; !planics::writeFile(options.exportIcsPath, text, &written)) {
        printError(QStringLiteral("hourbloom: export failed, nothing was written: %1: %2")
                       .arg(options.exportIcsPath, written));
        return 1;
    }
    std::printf("Wrote %d planned pomodoros and %d finished to-dos of %s to %s\n", counts.planned,
                counts.finished, qPrintable(dates::formatAnyDate(day)),
                qPrintable(options.exportIcsPath));
    return 0;
}

int listCalendars(const StartupOptions& /*options*/)
{
    const SystemClock clock;
    // Having no calendars is a normal answer with exit code 0, shared by a store that does not
    // exist and a store with an empty list.
    const auto none = [] {
        std::printf("No calendars; add one with: hourbloom calendar add SOURCE --name NAME\n");
        return 0;
    };
    // Tested before opening, so that a first run is told there are no calendars instead of getting
    // a read error.
    if (!QFile::exists(KeyValueStore::defaultPath())) {
        return none(); // nothing was ever kept here
    }
    QString error;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::open(
        KeyValueStore::defaultPath(), clock, &error, KeyValueStore::Access::ReadOnly);
    if (!store) {
        printError(QStringLiteral("hourbloom: the calendars cannot be read: %1").arg(error));
        return 1;
    }
    // Only the list is read: the calendars' copies are not parsed for it.
    IdSource ids(clock);
    // The constructor asks for an id source, though listing adds nothing that would need a new id.
    const CalendarStore calendars(*store, ids);
    if (calendars.subscriptions().isEmpty()) {
        return none();
    }
    for (const CalendarSubscription& subscription : calendars.subscriptions()) {
        // One calendar per line with tabs between name, source and state, so a name containing
        // spaces still splits cleanly.
        terminal::printLine(QStringLiteral("%1\t%2\t%3").arg(
            subscription.name, subscription.source,
            subscription.enabled ? QStringLiteral("on") : QStringLiteral("off")));
    }
    return 0;
}

// Removes a calendar by name, or adds one from a local file or an address. A file is read and
// parsed before anything is stored, so a bad one leaves the list as it was.
int calendar(AppContext& context, const StartupOptions& options)
{
    CalendarStore& calendars = context.calendars();
    QString error;
    // Any action other than "remove" falls through to adding, so the option parser must let no
    // third action reach this point.
    if (options.calendarAction == u"remove") {
        if (!calendars.remove(options.calendarArgument, &error)) {
            printError(QStringLiteral("hourbloom: nothing was removed: %1").arg(error));
            return 1;
        }
        std::printf("Removed the calendar %s\n", qPrintable(options.calendarArgument));
        return 0;
    }
    // A local file must read as a calendar before it is added.
    const QString source = options.calendarArgument;
    // Stays null for an address; the isNull() tests further down use that to tell the two kinds of
    // source apart.
    QByteArray localText;
    // An absolute path counts as a file even when nothing is there, so a mistyped
    // /home/me/plan.ics is reported as unreadable instead of being added as an address.
    if (QDir::isAbsolutePath(source) || QFile::exists(source)) {
        QFile file(QFileInfo(source).absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("hourbloom: nothing was added: %1: %2")
                           .arg(file.fileName(), file.errorString()));
            return 1;
        }
        // Reads one byte past the limit: with a limit of 1000, a larger file arrives as 1001
        // bytes, visibly too long, instead of being cut to a length that fits. The rest is not
        // loaded.
        localText = file.read(IcsCalendar::maxBytes + 1);
        if (const auto read = IcsCalendar::parse(localText, &error); !read) {
            printError(
                QStringLiteral("hourbloom: nothing was added: %1: %2").arg(file.fileName(), error));
            return 1;
        }
    }
    // A file is stored by its absolute path, because a relative one would depend on the folder the
    // program is next started from.
    const QString checked = localText.isNull() ? source : QFileInfo(source).absoluteFilePath();
    const std::optional<CalendarSubscription> added =
        calendars.add(checked, options.calendarName, &error);
    if (!added) {
        printError(QStringLiteral("hourbloom: nothing was added: %1").arg(error));
        return 1;
    }
    if (!localText.isNull()) {
        // The copy is kept under the new id, so this has to follow a successful add. It stores the
        // very bytes that were parsed above, without reading the file again.
        calendars.keepCopy(added->id, localText, QString(), context.clock().nowMs());
    }
    std::printf("Added the calendar %s (%s)\n", qPrintable(added->name), qPrintable(added->source));
    return 0;
}

} // namespace hourbloom::datacommands
