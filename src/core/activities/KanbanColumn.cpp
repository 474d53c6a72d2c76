/*
 * Converts activity sheet columns to and from JSON and applies a typed search or a chosen filter
 * to them. A column with a filterKey lists by that filter; without one its search text counts.
 * withSearch and withFilter return changed copies, and readColumns repairs a stored list so that
 * it holds exactly one column with id 1, in front, and no more than maxColumns.
 */
#include "core/activities/KanbanColumn.h"

#include "core/common/CheckedNumber.h"

#include <QCoreApplication>

namespace hourbloom {

QJsonObject KanbanColumn::toJson() const
{
    // JSON numbers are doubles, which hold a clock time in milliseconds exactly. A missing
    // filterKey is written as null.
    return {{QStringLiteral("id"), double(id)},
            {QStringLiteral("filterKey"), filterKey ? QJsonValue(*filterKey) : QJsonValue()},
            {QStringLiteral("search"), search}};
}

std::optional<KanbanColumn> KanbanColumn::fromJson(const QJsonValue& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const std::optional<qint64> id = checked::integer(object.value(QStringLiteral("id")));
    if (!id) {
        return std::nullopt;
    }
    KanbanColumn column;
    column.id = *id;
    const QJsonValue key = object.value(QStringLiteral("filterKey"));
    // Set even when there is no key, because a new KanbanColumn starts with "all" and a text
    // search would otherwise come back as that filter.
    column.filterKey = key.isString() ? std::optional<QString>(key.toString()) : std::nullopt;
    column.search = object.value(QStringLiteral("search")).toString();
    return column;
}

KanbanColumn KanbanColumn::withSearch(const QString& text) const
{
    KanbanColumn next = *this;
    next.search = text;
    // Cleared first, so text that matches no label leaves a plain search. The search keeps the
    // text as typed; only the comparison is trimmed and lowercased.
    next.filterKey.reset();
    const QString typed = text.trimmed().toLower();
    for (const kanban::Filter& filter : kanban::filters()) {
        if (filter.label.trimmed().toLower() == typed) {
            next.filterKey = filter.key;
            break;
        }
    }
    return next;
}

KanbanColumn KanbanColumn::withFilter(const QString& key) const
{
    KanbanColumn next = *this;
    // A key that matches no filter returns the column unchanged.
    for (const kanban::Filter& filter : kanban::filters()) {
        if (filter.key == key) {
            next.filterKey = key;
            next.search = filter.label;
        }
    }
    return next;
}

namespace kanban {

const QList<Filter>& filters()
{
    // The labels are the texts typed and shown; the views translate them.
    static const QList<Filter> all{
        {QStringLiteral("all"), QStringLiteral(QT_TRANSLATE_NOOP("KanbanFilter", "全部活动"))},
        {QStringLiteral("today"), QStringLiteral(QT_TRANSLATE_NOOP("KanbanFilter", "今日到期"))},
        {QStringLiteral("interrupt"),
         QStringLiteral(QT_TRANSLATE_NOOP("KanbanFilter", "内外打扰"))},
        {QStringLiteral("todo"), QStringLiteral(QT_TRANSLATE_NOOP("KanbanFilter", "待办活动"))},
        {QStringLiteral("schedule"), QStringLiteral(QT_TRANSLATE_NOOP("KanbanFilter", "预约活动"))},
        {QStringLiteral("cancelled"),
         QStringLiteral(QT_TRANSLATE_NOOP("KanbanFilter", "取消任务"))},
    };
    return all;
}

QList<KanbanColumn> readColumns(const QJsonArray& stored)
{
    QList<KanbanColumn> columns;
    bool first = false;
    for (const QJsonValue& value : stored) {
        // Counts the columns accepted so far, so skipped entries do not use up the limit.
        if (columns.size() == maxColumns) {
            break;
        }
        if (std::optional<KanbanColumn> column = KanbanColumn::fromJson(value)) {
            const bool isFirst = column->id == 1;
            if (isFirst && first) {
                continue; // one first column only
            }
            first = first || isFirst;
            columns.append(*column);
        }
    }
    // Six stored columns without an id of 1 become seven with the default one in front, and the
    // last is dropped to get back to six.
    if (!first) {
        columns.prepend(KanbanColumn{});
        if (columns.size() > maxColumns) {
            columns.removeLast();
        }
    } else if (columns.first().id != 1) {
        // The first column leads, whatever order was stored.
        for (qsizetype i = 1; i < columns.size(); ++i) {
            if (columns[i].id == 1) {
                // Taking it out and prepending it keeps the others in order: ids 5, 1, 7 become 1,
                // 5, 7.
                const KanbanColumn leading = columns.takeAt(i);
                columns.prepend(leading);
                break;
            }
        }
    }
    return columns;
}

QJsonArray writeColumns(const QList<KanbanColumn>& columns)
{
    QJsonArray stored;
    for (const KanbanColumn& column : columns) {
        stored.append(column.toJson());
    }
    return stored;
}

} // namespace kanban

} // namespace hourbloom
