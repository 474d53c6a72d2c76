/*
 * Builds the application's long-lived objects on demand and hands out references to them. open()
 * makes the key-value store first and gives up if that fails; the accessors then create their
 * object on the first call and return the same one afterwards. Some accessors call others, so
 * asking for the sequence runner also brings up the timer, the sounds and the settings. The
 * accessors take no lock.
 */
#include "core/shell/AppContext.h"

#include "core/activities/TagStore.h"
#include "core/calendar/CalendarStore.h"
#include "core/common/Clock.h"
#include "core/common/IdSource.h"
#include "core/dayplan/SegmentStore.h"
#include "core/review/StatisticsStore.h"
#include "core/shell/AwayWatch.h"
#include "core/shell/PeriodTodo.h"
#include "core/shell/PlanPrefetch.h"
#include "core/shell/UiStore.h"
#include "core/shell/UpdateHost.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SettingsStore.h"
#include "core/store/StoreHealth.h"
#include "core/timer/AudioOutput.h"
#include "core/timer/SequenceRunner.h"
#include "core/timer/SoundCues.h"
#include "core/timer/TimerEngine.h"
#include "core/today/PomoTally.h"
#include "core/today/TaskService.h"
#include "core/today/WritingTemplates.h"

namespace hourbloom {

std::unique_ptr<AppContext> AppContext::open(const QString& storePath, std::unique_ptr<Clock> clock,
                                             QString* error)
{
    // The store is given the clock object itself. Moving the unique_ptr below changes its owner
    // but not its address, so a reference to it stays good.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::open(storePath, *clock, error);
    if (!store) {
        return nullptr;
    }
    return std::unique_ptr<AppContext>(new AppContext(std::move(clock), std::move(store)));
}

// m_clock is declared before m_ids and so is already set when the IdSource is built from it; the
// order of the members in the header matters here.
AppContext::AppContext(std::unique_ptr<Clock> clock, std::unique_ptr<KeyValueStore> store)
    : m_clock(std::move(clock)), m_ids(std::make_unique<IdSource>(*m_clock)),
      m_store(std::move(store))
{
    // Both handlers go through storeHealth(), so the first report creates the StoreHealth if
    // nobody has asked for it yet.
    m_store->setReadFailureHandler([this](const QString& key, const QString& error) {
        storeHealth().reportReadFailure(key, error);
    });
    m_store->setWriteOutcomeHandler([this](const StoreResult& result) {
        storeHealth().reportWrite(result.ok(), result.error);
    });
}

StoreHealth& AppContext::storeHealth()
{
    if (!m_storeHealth) {
        m_storeHealth = std::make_unique<StoreHealth>();
    }
    return *m_storeHealth;
}

AppContext::~AppContext()
{
    // Stores write through the key-value store and play through the output, so they go first.
    m_awayWatch.reset();
    m_calendars.reset();
    m_segments.reset();
    m_pomo.reset();
    m_writingTemplates.reset();
    m_tasks.reset();
    m_tags.reset();
    m_uiStore.reset();
    m_statistics.reset();
    // The runner was given the timer and the sounds, the timer was given the sounds, and the
    // sounds were given the settings and the output. Each goes before what it was built on.
    m_sequenceRunner.reset();
    m_timer.reset();
    m_sounds.reset();
    m_settings.reset();
    m_audioOutput.reset();
    // Members are destroyed in reverse order of declaration, so m_storeHealth goes before m_store.
    // With the handlers cleared, the closing store has no way to report into an object that is
    // already gone.
    m_store->setReadFailureHandler({});
    m_store->setWriteOutcomeHandler({});
}

void AppContext::setAudioOutput(std::unique_ptr<AudioOutput> output)
{
    // SoundCues is built on a reference to the output, so the output must be in place before
    // sounds() first runs. timer() and sequenceRunner() call sounds() too and count as that first
    // use.
    Q_ASSERT(!m_sounds);
    m_audioOutput = std::move(output);
}

UpdateHost& AppContext::updates()
{
    if (!m_updates) {
        m_updates = std::make_unique<NoUpdateHost>();
    }
    return *m_updates;
}

void AppContext::setUpdateHost(std::unique_ptr<UpdateHost> host)
{
    // A host already in place is destroyed here, so a reference taken from updates() earlier must
    // not be used after this.
    m_updates = std::move(host);
}

void AppContext::prefetchPlan()
{
    m_planPrefetch = PlanPrefetch::start(*m_store);
}

std::unique_ptr<PlanPrefetch> AppContext::takePlanPrefetch()
{
    // Ownership passes to the caller and null stays behind: a second call, or a call with no
    // prefetch started, returns null.
    return std::move(m_planPrefetch);
}

SoundCues& AppContext::sounds()
{
    if (!m_sounds) {
        if (!m_audioOutput) {
            m_audioOutput = std::make_unique<SilentAudioOutput>();
        }
        m_sounds = std::make_unique<SoundCues>(settings(), *m_audioOutput);
    }
    return *m_sounds;
}

SequenceRunner& AppContext::sequenceRunner()
{
    if (!m_sequenceRunner) {
        m_sequenceRunner = std::make_unique<SequenceRunner>(timer(), sounds());
    }
    return *m_sequenceRunner;
}

TimerEngine& AppContext::timer()
{
    if (!m_timer) {
        // The lengths are read once; a later change of the settings does not reach them.
        const Settings current = settings().settings();
        // An absent length becomes 0 here, and anything not above 0 falls back below: no work
        // length with a break of 10 gives 25.0 and 10.0.
        const double work = current.workDuration().value_or(0);
        const double rest = current.breakDuration().value_or(0);
        m_timer = std::make_unique<TimerEngine>(*m_clock, sounds(), work > 0 ? work : 25.0,
                                                rest > 0 ? rest : 5.0);
    }
    return *m_timer;
}

StatisticsStore& AppContext::statistics()
{
    if (!m_statistics) {
        m_statistics = std::make_unique<StatisticsStore>(*m_store, *m_clock);
    }
    return *m_statistics;
}

TagStore& AppContext::tags()
{
    if (!m_tags) {
        m_tags = std::make_unique<TagStore>(*m_store);
        // No caller can see an empty catalogue: a user who deleted every tag
        // finds the six defaults again.
        m_tags->loadInitialTags(Tag::defaults());
    }
    return *m_tags;
}

TaskService& AppContext::tasks()
{
    if (!m_tasks) {
        m_tasks = std::make_unique<TaskService>(*m_store, *m_ids);
    }
    return *m_tasks;
}

WritingTemplates& AppContext::writingTemplates()
{
    if (!m_writingTemplates) {
        m_writingTemplates = std::make_unique<WritingTemplates>(*m_store);
    }
    return *m_writingTemplates;
}

PeriodTodo& AppContext::periodTodo()
{
    if (!m_periodTodo) {
        m_periodTodo = std::make_unique<PeriodTodo>(timer(), settings(), *m_clock);
    }
    return *m_periodTodo;
}

CalendarStore& AppContext::calendars()
{
    if (!m_calendars) {
        m_calendars = std::make_unique<CalendarStore>(*m_store, *m_ids);
    }
    return *m_calendars;
}

AwayWatch& AppContext::awayWatch()
{
    if (!m_awayWatch) {
        // The watch calls timer() and settings() on this context while it is being built, so both
        // exist before m_awayWatch is set.
        m_awayWatch = std::make_unique<AwayWatch>(*this);
    }
    return *m_awayWatch;
}

PomoTally& AppContext::pomo()
{
    if (!m_pomo) {
        m_pomo = std::make_unique<PomoTally>(*m_store);
    }
    return *m_pomo;
}

SegmentStore& AppContext::segments()
{
    if (!m_segments) {
        m_segments = std::make_unique<SegmentStore>();
    }
    return *m_segments;
}

UiStore& AppContext::uiStore()
{
    if (!m_uiStore) {
        m_uiStore = std::make_unique<UiStore>();
    }
    return *m_uiStore;
}

SettingsStore& AppContext::settings()
{
    if (!m_settings) {
        m_settings = std::make_unique<SettingsStore>(*m_store);
    }
    return *m_settings;
}

} // namespace hourbloom
