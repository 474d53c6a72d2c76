#include "core/review/SearchIndex.h"

#include "core/store/KeyValueStore.h"
#include "core/store/StorageKeys.h"
#include "core/store/StoredList.h"
#include "core/today/Markdown.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <system_error>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcSearch, "hourbloom.search")

namespace {

// A missing title becomes an empty string rather than being skipped, so the folded titles keep the
// positions of their records.
QString folded(const RecordField<QString>& title)
{
    return title.has() ? title->toCaseFolded() : QString();
}

} // namespace

// The three lists as read, before parsing. Splitting reading from parsing lets build run on a
// thread that never touches m_store.
struct SearchIndex::Texts
{
    StoreRead todos;
    StoreRead schedules;
    StoreRead notes;
};

SearchIndex::SearchIndex(const KeyValueStore& store) : m_store(store) {}

SearchIndex::~SearchIndex()
{
    // A running read is waited for, so its thread does not outlive the index.
    if (m_pending.valid()) {
        m_pending.wait();
    }
}

SearchIndex::Texts SearchIndex::readTexts() const
{
    return {m_store.read(StorageKeys::TODO), m_store.read(StorageKeys::SCHEDULE),
            m_store.read(StorageKeys::TASK)};
}

// Static and working on its argument alone, so it can run on either thread. The folded lists are
// filled in record order: position i means the same record in both.
SearchIndex::Lists SearchIndex::build(const Texts& texts)
{
    Lists lists;
    lists.todos = readStoredList<Todo>(StorageKeys::TODO, texts.todos, &lists.readError);
    lists.schedules =
        readStoredList<Schedule>(StorageKeys::SCHEDULE, texts.schedules, &lists.readError);
    lists.notes = readStoredList<SearchNote>(StorageKeys::TASK, texts.notes, &lists.readError);
    for (const Todo& todo : std::as_const(lists.todos)) {
        lists.todoTitles.append(folded(todo.activityTitle));
    }
    for (const Schedule& schedule : std::as_const(lists.schedules)) {
        lists.scheduleTitles.append(folded(schedule.activityTitle));
    }
    for (qsizetype i = 0; i < lists.notes.size(); ++i) {
        lists.noteTexts.append(lists.notes[i].description.toCaseFolded());
        // Notes are grouped by position, not by pointer, so the groups stay right when the Lists
        // is moved into m_lists. A note without a source is in no group.
        if (lists.notes[i].sourceId) {
            lists.notesBySource[*lists.notes[i].sourceId].append(i);
        }
    }
    return lists;
}

void SearchIndex::prefetch()
{
    const quint64 now = m_store.revision();
    // Nothing to do when this revision is already loaded or already being read.
    if (m_revision == now || m_pendingRevision == now) {
        return;
    }
    // A read of an older revision is finished before its future is replaced; its result is
    // dropped.
    if (m_pending.valid()) {
        m_pending.wait();
    }
    const QString path = m_store.path();
    // A store in memory has no file for another connection: it is read here,
    // and only the building moves.
    std::shared_ptr<const Texts> texts;
    if (KeyValueStore::isInMemory(path)) {
        texts = std::make_shared<const Texts>(readTexts());
    }
    try {
        // Captures copies only, never `this`, so the thread shares no members with the index.
        // std::launch::async asks for a real thread instead of work put off until get().
        m_pending = std::async(std::launch::async, [texts, path]() -> std::optional<Lists> {
            if (texts) {
                return build(*texts);
            }
            std::optional<QList<StoreRead>> aside = KeyValueStore::readAside(
                path, {StorageKeys::TODO, StorageKeys::SCHEDULE, StorageKeys::TASK});
            // The size is checked before indexing, and the keys above must stay in the order of
            // the Texts fields. An empty result makes refresh read the store itself.
            if (!aside || aside->size() != 3) {
                return std::nullopt;
            }
            return build(Texts{(*aside)[0], (*aside)[1], (*aside)[2]});
        });
        m_pendingRevision = now;
    } catch (const std::system_error&) {
        m_pendingRevision.reset(); // no thread: the next search reads in turn
    }
}

void SearchIndex::refresh()
{
    const quint64 now = m_store.revision();
    if (m_revision == now) {
        return;
    }
    std::optional<Lists> prefetched;
    // get() waits if the thread is still busy and leaves m_pending invalid. A read for another
    // revision is waited for and thrown away.
    if (m_pending.valid() && m_pendingRevision == now) {
        prefetched = m_pending.get();
    } else if (m_pending.valid()) {
        m_pending.wait();
        m_pending = {};
    }
    // Read aside or not at all: read here, where a failure is reported.
    m_lists = prefetched ? std::move(*prefetched) : build(readTexts());
    m_pendingRevision.reset();
    // Set even when a list failed to read, so the failure is logged once and not tried again until
    // the store's revision changes.
    m_revision = now;
    ++m_reads;
    if (!m_lists.readError.isEmpty()) {
        qCWarning(lcSearch).noquote() << "Searching what could be read:" << m_lists.readError;
    }
}

SearchIndex::Hits SearchIndex::search(const QString& query) const
{
    Hits hits;
    // An empty query finds nothing, rather than every record.
    if (query.isEmpty()) {
        return hits;
    }
    const QString needle = query.toCaseFolded();
    // Query and texts are both case folded, so an exact comparison is enough and cheaper.
    const QStringMatcher matcher(needle, Qt::CaseSensitive);
    // One pass over the notes: whose notes hold the word.
    QSet<qint64> noted;
    for (qsizetype i = 0; i < m_lists.noteTexts.size(); ++i) {
        if (m_lists.notes[i].sourceId && matcher.indexIn(m_lists.noteTexts[i]) >= 0) {
            noted.insert(*m_lists.notes[i].sourceId);
        }
    }
    // A record matches by its own title or by a note that names its id. One without an id can
    // match by title only, and a match by both is still listed once.
    const auto collect = [&](const auto& records, const QList<QString>& titles,
                             QList<qsizetype>* out) {
        for (qsizetype i = 0; i < records.size(); ++i) {
            const bool byTitle = !titles[i].isEmpty() && matcher.indexIn(titles[i]) >= 0;
            if (byTitle || (records[i].id.has() && noted.contains(*records[i].id))) {
                out->append(i);
            }
        }
    };
    collect(m_lists.todos, m_lists.todoTitles, &hits.todos);
    collect(m_lists.schedules, m_lists.scheduleTitles, &hits.schedules);
    return hits;
}

// The pointers lead into m_lists.notes and hold only until a refresh loads the lists again. An
// unknown id gives an empty list.
QList<const SearchNote*> SearchIndex::notesOf(qint64 sourceId) const
{
    QList<const SearchNote*> notes;
    for (const qsizetype i : m_lists.notesBySource.value(sourceId)) {
        notes.append(&m_lists.notes[i]);
    }
    return notes;
}

namespace search {

QString formatDate(std::optional<qint64> timestampMs, const QLocale& locale)
{
    // Only a missing time counts as none; 0 is a real time, the start of the epoch.
    if (!timestampMs) {
        return QCoreApplication::translate("SearchView", "无");
    }
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(*timestampMs);
    return locale.toString(at.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(at.time(), QLocale::ShortFormat);
}

QString notesHtml(const QString& markdown)
{
    if (markdown.isEmpty()) {
        return QCoreApplication::translate("SearchView", "无");
    }
    // A card shows the first piece of a long note: a piece renders in a
    // moment, the whole of a long one would keep the page waiting.
    const markdown::Preview preview = markdown::preview(markdown);
    if (!preview.cut && preview.pieces.size() == 1) {
        return preview.pieces.first();
    }
    // value(0) gives an empty string if there are no pieces, where first() would need one.
    return preview.pieces.value(0) +
           QStringLiteral("<p>%1</p>")
               .arg(QCoreApplication::translate("SearchView", "……（笔记较长，这里只显示开头）")
                        .toHtmlEscaped());
}

} // namespace search

} // namespace hourbloom
