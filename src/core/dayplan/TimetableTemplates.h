#pragma once

#include "core/dayplan/TimetableBlock.h"

#include <QStringView>
#include <optional>

namespace hourbloom {

class KeyValueStore;

// The two day templates ("work" and "entertainment"): their defaults, their
// storage, and the rules the block editor applies to its rows.
namespace timetable {

inline const QString workType = QStringLiteral("work");
inline const QString entertainmentType = QStringLiteral("entertainment");

// A fresh copy of a type's default rows; any type but "work" is entertainment.
TimetableBlocks defaults(const QString& type);
// The stored rows of a type, or its defaults while none are stored.
TimetableBlocks load(KeyValueStore& store, const QString& type);
bool save(KeyValueStore& store, const QString& type, const TimetableBlocks& blocks);
// Back to the defaults: the stored entry is removed and the defaults written.
TimetableBlocks reset(KeyValueStore& store, const QString& type);

struct CategoryLook
{
    QString category;
    QString label;
    QString colorVariable; // a theme colour name
};
// In the order the editor offers them: living, sleeping, working.
QList<CategoryLook> categories();

// The editor's row rules; each changes `rows` in place.
QString nextId(const TimetableBlocks& rows);
void changeCategory(TimetableBlocks& rows, qsizetype row, const QString& category);
void changeStart(TimetableBlocks& rows, qsizetype row, const std::optional<QString>& time);
void changeEnd(TimetableBlocks& rows, qsizetype row, const std::optional<QString>& time);
bool canAddRow(const TimetableBlocks& rows);
bool addRow(TimetableBlocks& rows);
bool deleteRow(TimetableBlocks& rows);

} // namespace timetable
} // namespace hourbloom
