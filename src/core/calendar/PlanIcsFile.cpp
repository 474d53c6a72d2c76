/*
 * Rewrites the exported plan after its inputs change, with one timer gathering bursts of changes
 * into a single write. The signals of the settings, lists and timetable all lead to schedule(),
 * which restarts the timer, and its timeout runs writeNow(). The path is read afresh each time,
 * and the four references must outlive this object because its destructor may still write.
 */
#include "core/calendar/PlanIcsFile.h"

#include "core/calendar/PlanIcs.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/dayplan/Timetables.h"
#include "core/shell/HomeLists.h"
#include "core/store/SettingsStore.h"
#include "core/today/TodayRows.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcPlanFile, "hourbloom.planfile")

PlanIcsFile::PlanIcsFile(SettingsStore& settings, HomeLists& lists, Timetables& timetables,
                         const Clock& clock, QObject* parent)
    : QObject(parent), m_settings(settings), m_lists(lists), m_timetables(timetables),
      m_clock(clock)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &PlanIcsFile::writeNow);
    connect(&lists, &HomeLists::changed, this, &PlanIcsFile::schedule);
    connect(&timetables, &Timetables::changed, this, &PlanIcsFile::schedule);
    connect(&settings, &SettingsStore::generalChanged, this, &PlanIcsFile::schedule);
    // Brings the file up to date after start even if nothing changes.
    schedule();
}

PlanIcsFile::~PlanIcsFile()
{
    // A change made just before the page went is still written.
    if (m_settle.isActive()) {
        // Listeners must not be called back by an object that is being destroyed, so written()
        // stays silent for this last write.
        const QSignalBlocker quiet(this);
        writeNow();
    }
}

void PlanIcsFile::schedule()
{
    // Starting a running timer begins its wait again: changes at 0 and 1500 ms give one write at
    // 3500 ms.
    if (!m_settings.settings().planExportPath().isEmpty()) {
        m_settle.start();
    }
}

void PlanIcsFile::writeNow()
{
    // A direct call takes the place of the waiting write, which would otherwise follow with the
    // same plan.
    m_settle.stop();
    const QString path = m_settings.settings().planExportPath();
    if (path.isEmpty()) {
        return;
    }
    // Today's plan, whatever day the page shows.
    const qint64 today = dates::getDayStart(m_clock);
    const QByteArray text = planics::dayPlan(
        today, m_timetables.blocks(), todayrows::todosOfDay(m_lists.todos(), today),
        todayrows::schedulesOfDay(m_lists.schedules(), today), m_clock.nowMs());
    QString error;
    if (!planics::writeFile(path, text, &error)) {
        // The same reason is logged once, not at every retry, while the signal goes out each time.
        // Success clears m_failure, so a later failure is logged again.
        if (error != m_failure) {
            qCWarning(lcPlanFile).noquote() << "Today's plan was not written to" << path << error;
        }
        m_failure = error;
        Q_EMIT written(false);
        return;
    }
    m_failure.clear();
    Q_EMIT written(true);
}

} // namespace hourbloom
