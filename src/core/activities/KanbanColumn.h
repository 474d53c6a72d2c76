#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace hourbloom {

// One column of the activity sheet as kept in the settings record
// ("kanbanSetting"): its filter, or the free text it searches for.
struct KanbanColumn
{
    qint64 id = 1; // 1 for the first column; the clock time for added ones
    std::optional<QString> filterKey = QStringLiteral("all");
    QString search;

    QJsonObject toJson() const;
    // Nothing for a value that is not a column.
    static std::optional<KanbanColumn> fromJson(const QJsonValue& value);

    // The column after its search text was typed: a filter's label (any case,
    // trimmed) picks that filter, any other text searches titles.
    KanbanColumn withSearch(const QString& text) const;
    // The column after a filter was chosen from the menu.
    KanbanColumn withFilter(const QString& key) const;

    friend bool operator==(const KanbanColumn&, const KanbanColumn&) = default;
};

namespace kanban {

inline constexpr int maxColumns = 6;

struct Filter
{
    QString key;
    QString label; // as shown and typed
};
const QList<Filter>& filters();

// The stored columns: entries that are not columns are skipped, at most six
// are read, and the first column is always there.
QList<KanbanColumn> readColumns(const QJsonArray& stored);
QJsonArray writeColumns(const QList<KanbanColumn>& columns);

} // namespace kanban

} // namespace hourbloom
