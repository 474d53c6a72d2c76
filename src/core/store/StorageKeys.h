#pragma once

#include <QString>

namespace hourbloom::StorageKeys {

// Joined with "_" and a timetable type: "myScheduleBlocks_work".
inline const QString TIMETABLE = QStringLiteral("myScheduleBlocks");
inline const QString ACTIVITY = QStringLiteral("activitySheet");
inline const QString TODO = QStringLiteral("todayTodo");
inline const QString SCHEDULE = QStringLiteral("todaySchedule");
inline const QString GLOBAL_POMO_COUNT = QStringLiteral("globalPomoCount");
inline const QString DAILY_POMOS = QStringLiteral("dailyPomos");
inline const QString TASK = QStringLiteral("taskTrack");
// Declared for compatibility; nothing reads or writes it.
inline const QString LAST_TODAY_COUNT = QStringLiteral("lastTodayCount");
inline const QString GLOBAL_SETTINGS = QStringLiteral("globalSettings");
inline const QString WRITING_TEMPLATE = QStringLiteral("writingTemplate");
inline const QString TAG = QStringLiteral("tag");
// The last day the home page saw ("2026-12-15" as JSON text), so a day that
// began while the app was closed still delays what was left open.
inline const QString LAST_HOME_DAY = QStringLiteral("lastHomeDay");
// Written whole by the click log under its store id.
inline const QString STATISTICS = QStringLiteral("statistics");

inline QString timetableKey(const QString& type)
{
    return TIMETABLE + u'_' + type;
}

} // namespace hourbloom::StorageKeys
