#include "core/shell/HomeLists.h"

#include "core/activities/TagStore.h"
#include "core/calendar/CalendarStore.h"
#include "core/common/DateHelpers.h"
#include "core/common/IdSource.h"
#include "core/shell/AppContext.h"
#include "core/shell/AppDateService.h"
#include "core/shell/PlanPrefetch.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"
#include "core/store/StoreTransaction.h"
#include "core/today/PomoTally.h"
#include "core/today/TodayRows.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcHome, "hourbloom.home")

namespace {

// Which lists an action wrote or left unwritten.
constexpr unsigned Activities = 1;
constexpr unsigned Todos = 2;
constexpr unsigned Schedules = 4;

unsigned listsIn(const ListsDelta& delta)
{
    return (delta.activities.isEmpty() ? 0 : Activities) | (delta.todos.isEmpty() ? 0 : Todos) |
           (delta.schedules.isEmpty() ? 0 : Schedules);
}

template <typename Record> QList<Record> readList(const QJsonArray& array)
{
    QList<Record> list;
    list.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (value.isObject()) {
            list.append(Record::fromJson(value.toObject()));
        }
    }
    return list;
}

// The records under a list key, read straight from the stored UTF-8 (`parsed`,
// when it was read already). A text the direct reader declines goes through
// the store's reader, which also reports and keeps aside a text that cannot be
// read. Nothing when the store itself could not be read: an empty list would
// then be a lie.
template <typename Record>
std::optional<QList<Record>> loadRecords(KeyValueStore& store, const QString& key,
                                         const StoreRead& read, std::optional<QList<Record>> parsed,
                                         QJsonArray (*loadList)(KeyValueStore&), QString* error)
{
    if (read.failed()) {
        *error = QStringLiteral("\"%1\": %2").arg(key, read.error);
        return std::nullopt;
    }
    if (!read.hasText()) {
        return QList<Record>{};
    }
    if (parsed) {
        return parsed;
    }
    QList<Record> records = readList<Record>(loadList(store));
    // A text that could not even be kept aside is as good as unread.
    if (const QString refused = store.writeRefusal(key); !refused.isNull()) {
        *error = QStringLiteral("\"%1\": %2").arg(key, refused);
        return std::nullopt;
    }
    return records;
}

void logFailure(const StoreResult& result, const char* what)
{
    if (!result) {
        qCCritical(lcHome).noquote() << "Failed to save" << what << result.error;
    }
}

} // namespace

HomeLists::HomeLists(AppContext& context, const AppDateService& dates, QObject* parent)
    : QObject(parent), m_context(context), m_dates(dates),
      m_ops(std::make_unique<ActivityOperations>(m_activities, m_todos, m_schedules,
                                                 context.clock(), context.ids(), context.tags(),
                                                 context.tasks(), dates))
{
    connect(&dates, &AppDateService::appDateChanged, this, &HomeLists::handViewedTodosToTally);
    connect(&context.calendars(), &CalendarStore::changed, this, &HomeLists::calendarsChanged);
    load();
}

HomeLists::~HomeLists()
{
    // Nobody is told: whoever listens may be going too.
    const QSignalBlocker quiet(this);
    saveNow();
}

bool HomeLists::load()
{
    KeyValueStore& store = m_context.store();
    std::optional<PlanPrefetch::Lists> read;
    if (std::unique_ptr<PlanPrefetch> prefetch = m_context.takePlanPrefetch()) {
        read = prefetch->take(store);
    }
    if (!read) {
        read = PlanPrefetch::parse(store.read(StorageKeys::ACTIVITY), store.read(StorageKeys::TODO),
                                   store.read(StorageKeys::SCHEDULE));
    }
    auto activities =
        loadRecords<Activity>(store, StorageKeys::ACTIVITY, read->activityText,
                              std::move(read->activities), loadActivities, &m_loadError);
    auto todos = activities ? loadRecords<Todo>(store, StorageKeys::TODO, read->todoText,
                                                std::move(read->todos), loadTodos, &m_loadError)
                            : std::nullopt;
    auto schedules =
        todos ? loadRecords<Schedule>(store, StorageKeys::SCHEDULE, read->scheduleText,
                                      std::move(read->schedules), loadSchedules, &m_loadError)
              : std::nullopt;
    m_rulesDue = true;
    if (!schedules) {
        // No plan is shown rather than a wrong one, and nothing is written.
        m_activities.clear();
        m_todos.clear();
        m_schedules.clear();
        qCCritical(lcHome).noquote() << "The plan could not be read:" << m_loadError;
        return false;
    }
    m_loadError.clear();
    m_activities = std::move(*activities);
    m_todos = std::move(*todos);
    m_schedules = std::move(*schedules);
    // What was read is what is stored; texts are made at the first write.
    m_activityText.forget();
    m_todoText.forget();
    m_scheduleText.forget();
    // Ids made from now on never repeat one already stored.
    for (const Activity& a : std::as_const(m_activities)) {
        m_context.ids().reserveUpTo(a.id.valueOr(0));
    }
    for (const Todo& t : std::as_const(m_todos)) {
        m_context.ids().reserveUpTo(t.id.valueOr(0));
    }
    for (const Schedule& s : std::as_const(m_schedules)) {
        m_context.ids().reserveUpTo(s.id.valueOr(0));
    }
    return true;
}

TodoList HomeLists::viewedTodos() const
{
    return todayrows::todosOfDay(m_todos, m_dates.appDateTimestamp());
}

ScheduleList HomeLists::viewedSchedules() const
{
    return todayrows::schedulesOfDay(m_schedules, m_dates.appDateTimestamp());
}

QList<SubscribedEvent> HomeLists::viewedMeetings() const
{
    const qint64 day = m_dates.appDateTimestamp();
    return m_context.calendars().eventsBetween(day, dates::addDaysToDayStart(day, 1));
}

ScheduleList HomeLists::plannedSchedules() const
{
    ScheduleList planned = viewedSchedules();
    for (const SubscribedEvent& meeting : viewedMeetings()) {
        // An all-day event takes no hours from the day.
        const qint64 minutes = (meeting.event.endMs - meeting.event.startMs) / 60'000;
        if (meeting.event.allDay || minutes <= 0) {
            continue;
        }
        Schedule appointment;
        appointment.activityTitle.set(meeting.event.title);
        appointment.activityDueRange.set(DueRange{meeting.event.startMs, QString::number(minutes)});
        appointment.location.set(meeting.calendarName);
        planned.append(appointment);
    }
    return planned;
}

void HomeLists::handViewedTodosToTally()
{
    m_context.pomo().setTodosForDate(m_dates.appDateKey(), viewedTodos());
}

QList<std::pair<qint64, std::optional<qint64>>> HomeLists::startValues() const
{
    QList<std::pair<qint64, std::optional<qint64>>> starts;
    starts.reserve(m_activities.size());
    for (const Activity& a : m_activities) {
        starts.append({a.id.valueOr(0), a.dueRange.has() ? a.dueRange->start : std::nullopt});
    }
    return starts;
}

bool HomeLists::begin()
{
    if (m_transaction) {
        qCCritical(lcHome) << "An action was asked for while another ran; it is dropped.";
        return false;
    }
    if (!m_loadError.isEmpty()) {
        qCWarning(lcHome).noquote()
            << "The plan could not be read, so nothing is changed:" << m_loadError;
        return false;
    }
    // Everything one action writes (the lists, the tally, task records, tag
    // counts) lands together or not at all.
    m_transaction = std::make_unique<StoreTransaction>(m_context.store());
    m_startsBefore = m_rulesDue ? decltype(m_startsBefore){} : startValues();
    return true;
}

void HomeLists::finish(ListsDelta delta, bool typedInPlace)
{
    const bool everyRule = std::exchange(m_rulesDue, false);
    bool typing = typedInPlace && !everyRule;
    if (!delta.isEmpty() || everyRule) {
        if (everyRule || (!delta.activities.isEmpty() && startValues() != m_startsBefore)) {
            delta += m_ops->applyStartTimeStatus();
            typing = false; // statuses of other activities may follow
        }
        // Rows follow their activities.
        delta += m_ops->syncRowsFromActivities();
    }
    m_startsBefore.clear();
    m_activityText.note(delta.activities);
    m_todoText.note(delta.todos);
    m_scheduleText.note(delta.schedules);
    // Lists not yet written go with this action.
    unsigned dirty = listsIn(delta) | std::exchange(m_unsaved, 0);
    if (typing) {
        // Typing: each keystroke is in the lists at once; the thousands of
        // records are written once the typing pauses, or before anything else.
        m_unsaved = dirty;
        dirty = 0;
    }
    // The tally lands with the todos it counts, or with the next action after
    // its own save failed.
    if ((dirty & Todos) || everyRule || m_context.pomo().hasUnsaved()) {
        handViewedTodosToTally();
    }
    KeyValueStore& store = m_context.store();
    if (dirty & Activities) {
        logFailure(store.setUtf8(StorageKeys::ACTIVITY, m_activityText.text(m_activities)),
                   "the activities:");
    }
    if (dirty & Todos) {
        logFailure(store.setUtf8(StorageKeys::TODO, m_todoText.text(m_todos)), "the todos:");
    }
    if (dirty & Schedules) {
        logFailure(store.setUtf8(StorageKeys::SCHEDULE, m_scheduleText.text(m_schedules)),
                   "the schedules:");
    }
    // Keys kept beside the lists land with them.
    Q_EMIT writing();
    const StoreResult committed = m_transaction->commit();
    m_transaction.reset();
    if (!committed) {
        // A full disk: the change stays on show and in the lists, and every
        // list goes with the next change; the window says saving fails. What
        // was stored before is untouched (the transaction rolled back).
        qCCritical(lcHome).noquote()
            << "The change could not be saved; it is kept and saved with the next one:"
            << committed.error;
        m_unsaved |= dirty;
        // The tally and the tags were rolled back with it: they show what is stored.
        m_context.pomo().reload();
        m_context.tags().reload();
        handViewedTodosToTally();
    }
    Q_EMIT written(committed.ok());
    if (typing) {
        Q_EMIT deferred();
    }
    if (!delta.isEmpty()) {
        Q_EMIT changed(delta);
    }
}

void HomeLists::saveNow()
{
    if (m_unsaved != 0 && begin()) {
        finish({}, false);
    }
}

} // namespace hourbloom
