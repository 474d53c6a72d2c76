/*
 * Supplies, loads, saves and edits the rows of a day template. The rows travel as a plain list:
 * load reads the stored array or falls back to the defaults, the editing functions change the list
 * in place, and their edits reach the store only through save. Times are held as text and compared
 * as strings, which gives clock order only while they are zero-padded "HH:MM". Row order is taken
 * as day order: a changed start adjusts the row before it, a changed end the rows after it.
 */
#include "core/dayplan/TimetableTemplates.h"

#include "core/common/CheckedNumber.h"
#include "core/common/DateHelpers.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"
#include "core/store/StoreTransaction.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace hourbloom::timetable {

Q_LOGGING_CATEGORY(lcTimetable, "hourbloom.timetable")

namespace {

// As text this compares greater than any time up to "23:59", so it can cap an end without being
// parsed.
const QString dayEnd = QStringLiteral("24:00");

TimetableBlock block(int id, const char* category, const char* start, const char* end)
{
    return {QString::number(id), QString::fromLatin1(category), QString::fromLatin1(start),
            QString::fromLatin1(end)};
}

// Pads both parts to two digits because the string comparisons below need it: 75 gives "01:15",
// whereas "1:15" would sort after "09:00".
QString timeOf(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// In both lists each row starts where the one before it ends. The work day starts at 06:00, the
// other covers 00:00 to 24:00.
TimetableBlocks defaults(const QString& type)
{
    if (type == workType) {
        return {block(1, "living", "06:00", "09:00"),  block(2, "working", "09:00", "12:00"),
                block(3, "living", "12:00", "13:00"),  block(4, "working", "13:00", "15:00"),
                block(5, "living", "15:00", "15:15"),  block(6, "working", "15:15", "17:40"),
                block(7, "living", "17:40", "18:10"),  block(8, "working", "18:10", "19:40"),
                block(9, "living", "19:40", "20:00"),  block(10, "working", "20:00", "22:00"),
                block(11, "living", "22:00", "23:00"), block(12, "sleeping", "23:00", "24:00")};
    }
    return {block(1, "sleeping", "00:00", "09:00"), block(2, "living", "09:00", "22:00"),
            block(3, "sleeping", "22:00", "24:00")};
}

TimetableBlocks load(KeyValueStore& store, const QString& type)
{
    // Undefined as the fallback tells "nothing stored" apart from a stored value that is not an
    // array; only the latter is kept aside.
    const QJsonValue stored = loadTimetableBlocks(store, type, QJsonValue::Undefined);
    if (!stored.isArray()) {
        if (!stored.isUndefined()) {
            // Another kind of value: the defaults shown now are written over it.
            keepAsideStored(store, StorageKeys::timetableKey(type));
        }
        return defaults(type);
    }
    // An empty stored array gives an empty list, not the defaults.
    TimetableBlocks blocks;
    bool whole = true;
    const QJsonArray array = stored.toArray();
    for (const QJsonValue& value : array) {
        // Appended before the check, so every element keeps its place; one that is not an object
        // becomes a row of empty texts.
        blocks.append(TimetableBlock::fromJson(value.toObject()));
        whole = whole && value.isObject() &&
                json::keepsEveryMember(value.toObject(), blocks.last().toJson());
    }
    if (!whole) {
        keepAsideStored(store, StorageKeys::timetableKey(type));
    }
    return blocks;
}

bool save(KeyValueStore& store, const QString& type, const TimetableBlocks& blocks)
{
    QJsonArray array;
    for (const TimetableBlock& b : blocks) {
        array.append(b.toJson());
    }
    const StoreResult saved = saveTimetableBlocks(store, type, array);
    if (!saved) {
        qCCritical(lcTimetable).noquote() << "Failed to save the timetable:" << saved.error;
    }
    return bool(saved);
}

TimetableBlocks reset(KeyValueStore& store, const QString& type)
{
    // Removed and written again as one change.
    StoreTransaction transaction(store);
    (void)removeTimetableBlocks(store, type);
    const TimetableBlocks fresh = defaults(type);
    save(store, type, fresh);
    if (const StoreResult committed = transaction.commit(); !committed) {
        qCCritical(lcTimetable).noquote() << "Failed to reset the timetable:" << committed.error;
    }
    // Returned whether or not the commit succeeded; a failure shows only in the log.
    return fresh;
}

// Built anew on each call, so the labels follow the translators installed at that moment.
QList<CategoryLook> categories()
{
    // The labels are shown in the interface's language; the stored value is the category.
    return {{QStringLiteral("living"), QCoreApplication::translate("hourbloom::timetable", "生活"),
             QStringLiteral("--color-background-light-transparent")},
            {QStringLiteral("sleeping"),
             QCoreApplication::translate("hourbloom::timetable", "睡眠"),
             QStringLiteral("--color-background-light")},
            {QStringLiteral("working"), QCoreApplication::translate("hourbloom::timetable", "工作"),
             QStringLiteral("--color-background")}};
}

// One more than the largest id that reads as a number in range, passing over the others: "2", "x"
// and "7" give "8", an empty list gives "1". The upper limit leaves room for the + 1.
QString nextId(const TimetableBlocks& rows)
{
    qint64 largest = 0;
    for (const TimetableBlock& b : rows) {
        if (const auto id = checked::real(QStringView(b.id), 0, double(checked::maxExact - 1))) {
            largest = qMax(largest, qint64(*id));
        }
    }
    return QString::number(largest + 1);
}

void changeCategory(TimetableBlocks& rows, qsizetype row, const QString& category)
{
    if (row >= 0 && row < rows.size()) {
        rows[row].category = category;
    }
}

void changeStart(TimetableBlocks& rows, qsizetype row, const std::optional<QString>& time)
{
    if (row < 0 || row >= rows.size()) {
        return;
    }
    // Without a time the start stays as it is, but the checks against the row before still run.
    if (time) {
        rows[row].start = *time;
    }
    if (row == 0) {
        return;
    }
    TimetableBlock& previous = rows[row - 1];
    // The start cannot go before the previous row's start, and the previous end follows it: after
    // a row 09:00 to 12:00, a start of 08:00 becomes 09:00 and leaves that row as 09:00 to 09:00.
    if (rows[row].start < previous.start) {
        rows[row].start = previous.start;
    }
    if (previous.end != rows[row].start) {
        previous.end = rows[row].start;
    }
}

void changeEnd(TimetableBlocks& rows, qsizetype row, const std::optional<QString>& time)
{
    if (row < 0 || row >= rows.size()) {
        return;
    }
    TimetableBlock& edited = rows[row];
    if (time) {
        edited.end = *time;
    }
    if (edited.end < edited.start) {
        edited.end = edited.start;
    }
    if (edited.end > dayEnd) {
        edited.end = dayEnd;
    }
    // Pushes the change down the list. With rows 09:00-12:00, 12:00-13:00 and 13:00-15:00, moving
    // the first end to 14:00 gives 14:00-14:00 and 14:00-15:00 for the others.
    for (qsizetype i = row + 1; i < rows.size(); ++i) {
        if (rows[i].start != rows[i - 1].end) {
            rows[i].start = rows[i - 1].end;
        }
        if (rows[i].end < rows[i].start) {
            rows[i].end = rows[i].start;
        }
    }
}

bool canAddRow(const TimetableBlocks& rows)
{
    return rows.isEmpty() || rows.last().end < dayEnd;
}

bool addRow(TimetableBlocks& rows)
{
    if (!canAddRow(rows)) {
        return false;
    }
    const QString start = rows.isEmpty() ? QStringLiteral("00:00") : rows.last().end;
    const int startMinutes = dates::clockMinutes(start).value_or(0);
    const int twoHoursLater = startMinutes + 120;
    // A row that would reach 22:00 or later runs to the end of the day: a start of 19:00 ends at
    // 21:00, a start of 20:00 at "24:00".
    const QString end =
        startMinutes >= 22 * 60 || twoHoursLater >= 22 * 60 ? dayEnd : timeOf(twoHoursLater);
    rows.append({nextId(rows), QStringLiteral("living"), start, end});
    return true;
}

// Only the last row can go, so no gap opens between the remaining ones.
bool deleteRow(TimetableBlocks& rows)
{
    if (rows.isEmpty()) {
        return false;
    }
    rows.removeLast();
    return true;
}

} // namespace hourbloom::timetable
