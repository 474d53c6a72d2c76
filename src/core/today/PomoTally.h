#pragma once

#include "core/records/Todo.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>

namespace hourbloom {

class KeyValueStore;

// The counts of real 🍅 pomodoros ("pomo"): one per day and one for all time.
// The all-time count only ever moves by the change of a day's count.
class PomoTally final : public QObject
{
    Q_OBJECT

public:
    explicit PomoTally(KeyValueStore& store, QObject* parent = nullptr);
    // Reads both counts again, after a change that could not be saved.
    void reload();

    // Recomputes the day (key "YYYY-MM-DD") from its todos.
    void setTodosForDate(const QString& dateKey, const TodoList& todos);
    qint64 getPomoCountByDate(const QString& dateKey) const;
    qint64 globalRealPomo() const { return m_global; }
    // A save of the tally did not land; the next hand-over saves it.
    bool hasUnsaved() const { return m_dailyFailed || !m_globalStored; }
    TodoList getTodosForDate(const QString& dateKey) const { return m_todosByDate.value(dateKey); }
    const QJsonObject& dailyPomos() const { return m_daily; }

    void resetGlobalPomoCount();
    void setInitialGlobalCount(qint64 count);
    void resetAndSetInitial(qint64 count = 0);

    // What a day's todos add up to: every ticked box of a todo of type 🍅.
    static qint64 countOf(const TodoList& todos);

Q_SIGNALS:
    void changed();

private:
    void saveGlobal();
    void saveDaily();

    KeyValueStore& m_store;
    qint64 m_global = 0;
    QJsonObject m_daily;
    bool m_dailyStored = false; // the store holds m_daily as it is
    bool m_dailyFailed = false; // its last save did not land
    bool m_globalStored = true; // the store holds m_global as it is
    QHash<QString, TodoList> m_todosByDate;
};

} // namespace hourbloom
