#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace hourbloom {

// A task record's description: CommonMark with tables, task lists,
// strikethrough and autolinks, every line break kept, "==text==" highlighted,
// and task boxes that can be clicked. Raw HTML in the text is shown as text.
namespace markdown {

// Where a task box's link points: "hourbloom-task:", its number (from 0) and
// "/checked" or "/unchecked"; its picture is "hourbloom-box:checked" or
// "hourbloom-box:unchecked".
inline constexpr char16_t taskLinkScheme[] = u"hourbloom-task";
inline constexpr char16_t boxImageScheme[] = u"hourbloom-box";

QString toHtml(const QString& source);

// The text with its n-th task line (from 0) ticked or not; the text as it is
// when it has no such line.
QString setTaskLine(const QString& source, qsizetype n, bool checked);

// Where the caret goes when rendered text is clicked: right after the last of
// `pieces` (each trimmed, empty ones dropped) found one after another in the
// source; nothing when one is missing.
std::optional<qsizetype> caretAfter(const QString& source, const QStringList& pieces);

} // namespace markdown

} // namespace hourbloom
