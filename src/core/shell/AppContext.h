#pragma once

#include <QString>
#include <memory>

namespace hourbloom {

class AudioOutput;
class AwayWatch;
class CalendarStore;
class Clock;
class IdSource;
class KeyValueStore;
class PeriodTodo;
class PlanPrefetch;
class PomoTally;
class SegmentStore;
class SequenceRunner;
class SettingsStore;
class SoundCues;
class TaskService;
class StatisticsStore;
class StoreHealth;
class TagStore;
class TimerEngine;
class UiStore;
class UpdateHost;
class WritingTemplates;

// Owns the clock, the store and the named stores; one per process, or one per
// test. Named stores are made on first use, on the thread that asks.
class AppContext final
{
public:
    // Opens the store at `storePath` (":memory:" for a private one).
    static std::unique_ptr<AppContext> open(const QString& storePath, std::unique_ptr<Clock> clock,
                                            QString* error);
    ~AppContext();

    Clock& clock() const { return *m_clock; }
    IdSource& ids() const { return *m_ids; }
    KeyValueStore& store() const { return *m_store; }
    // Failed reads of the store, for the window to show.
    StoreHealth& storeHealth();
    SettingsStore& settings();
    SoundCues& sounds();
    TimerEngine& timer();
    // The pomodoro sequence on the timer; it outlives the panels that show it.
    SequenceRunner& sequenceRunner();
    StatisticsStore& statistics();
    UiStore& uiStore();
    // The catalogue, with the default tags when it is empty.
    TagStore& tags();
    TaskService& tasks();
    WritingTemplates& writingTemplates();
    PomoTally& pomo();
    SegmentStore& segments();
    // The running work period's to-do, and the offer to tick it when it ends.
    PeriodTodo& periodTodo();
    // Time away from the desk during a work period.
    AwayWatch& awayWatch();
    // The subscribed calendars and their last good copies.
    CalendarStore& calendars();

    // Where sounds go; silent until the application provides a real output.
    // Set it before the first sound is asked for.
    void setAudioOutput(std::unique_ptr<AudioOutput> output);
    // The update service; none (nothing is checked) until the application provides one.
    UpdateHost& updates();
    void setUpdateHost(std::unique_ptr<UpdateHost> host);

    // Starts reading the plan's lists beside whatever runs next (the window
    // being built); the first home page takes them.
    void prefetchPlan();
    std::unique_ptr<PlanPrefetch> takePlanPrefetch();

private:
    AppContext(std::unique_ptr<Clock> clock, std::unique_ptr<KeyValueStore> store);

    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<IdSource> m_ids;
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<StoreHealth> m_storeHealth;
    std::unique_ptr<AudioOutput> m_audioOutput;
    std::unique_ptr<UpdateHost> m_updates;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<SoundCues> m_sounds;
    std::unique_ptr<TimerEngine> m_timer;
    std::unique_ptr<SequenceRunner> m_sequenceRunner;
    std::unique_ptr<StatisticsStore> m_statistics;
    std::unique_ptr<UiStore> m_uiStore;
    std::unique_ptr<TagStore> m_tags;
    std::unique_ptr<TaskService> m_tasks;
    std::unique_ptr<WritingTemplates> m_writingTemplates;
    std::unique_ptr<PomoTally> m_pomo;
    std::unique_ptr<SegmentStore> m_segments;
    std::unique_ptr<PeriodTodo> m_periodTodo;
    std::unique_ptr<AwayWatch> m_awayWatch;
    std::unique_ptr<CalendarStore> m_calendars;
    std::unique_ptr<PlanPrefetch> m_planPrefetch;
};

} // namespace hourbloom
