#pragma once

#include <QObject>
#include <QTimer>

namespace hourbloom {

class Clock;
class HomeLists;
class SettingsStore;
class Timetables;

// Today's plan kept written to the settings' file (`planExportPath`) for a
// calendar that subscribes to it: again a moment after every change of the
// lists, the timetable or the day, whole or not at all. A failed write is
// told and tried again at the next change.
class PlanIcsFile final : public QObject
{
    Q_OBJECT

public:
    static constexpr int settleMs = 2000;

    PlanIcsFile(SettingsStore& settings, HomeLists& lists, Timetables& timetables,
                const Clock& clock, QObject* parent = nullptr);
    ~PlanIcsFile() override;

    // Why the last write failed; empty after one that landed.
    const QString& failure() const { return m_failure; }
    // Writes now when a write waits (a page that goes leaves nothing unwritten).
    void writeNow();

Q_SIGNALS:
    void written(bool ok);

private:
    void schedule();

    SettingsStore& m_settings;
    HomeLists& m_lists;
    Timetables& m_timetables;
    const Clock& m_clock;
    QTimer m_settle;
    QString m_failure;
};

} // namespace hourbloom
