#pragma once

#include "core/records/Schedule.h"
#include "core/records/Todo.h"
#include "core/review/SearchNote.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <future>

namespace hourbloom {

class KeyValueStore;

// Finds todos and schedules of any day by a word in their titles or in the
// notes of their task records. It reads the store itself, writes nothing, and
// reads again only after the store changed; titles and notes are kept case
// folded, so a search is one pass over them.
class SearchIndex final
{
public:
    explicit SearchIndex(const KeyValueStore& store);
    ~SearchIndex();

    // Starts reading the lists on another thread, when the store changed since
    // the last read: a page that opens calls it, so the first word typed finds
    // them read. A store in a file is read there too, through a connection of
    // its own, so opening the page costs the same on years of records.
    void prefetch();
    // Has the lists as the store holds them now, waiting for a prefetch.
    void refresh();

    struct Hits
    {
        QList<qsizetype> todos; // positions in todos(), in stored order
        QList<qsizetype> schedules;
        qsizetype size() const { return todos.size() + schedules.size(); }
    };
    Hits search(const QString& query) const;

    const QList<Todo>& todos() const { return m_lists.todos; }
    const QList<Schedule>& schedules() const { return m_lists.schedules; }
    // The task records of a todo or schedule, in stored order.
    QList<const SearchNote*> notesOf(qint64 sourceId) const;
    // Reads so far: the store is read only when it changed.
    int reads() const { return m_reads; }
    // Set when a list could not be read; the others are still searched.
    const QString& readError() const { return m_lists.readError; }

    // The lists read and folded; made from the stored texts, on any thread.
    struct Lists
    {
        QString readError;
        QList<Todo> todos;
        QList<Schedule> schedules;
        QList<SearchNote> notes;
        QList<QString> todoTitles; // case folded
        QList<QString> scheduleTitles;
        QList<QString> noteTexts;
        QHash<qint64, QList<qsizetype>> notesBySource;
    };

private:
    struct Texts;
    Texts readTexts() const;
    static Lists build(const Texts& texts);

    const KeyValueStore& m_store;
    std::optional<quint64> m_revision;
    std::optional<quint64> m_pendingRevision;
    // Nothing when the texts could not be read aside: they are read here then.
    std::future<std::optional<Lists>> m_pending;
    int m_reads = 0;
    Lists m_lists;
};

namespace search {

// "无" for no time; else the local date and time in the locale's formats.
QString formatDate(std::optional<qint64> timestampMs, const QLocale& locale = QLocale());
// "无" for an empty text; else the notes rendered as the task panel renders
// them, only the first piece of long ones, with a line that says so.
QString notesHtml(const QString& markdown);

} // namespace search

} // namespace hourbloom
