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

// What any note may cost to show. Qt's rich text spends time that grows with
// the square of a list's length, of the nesting depth and of a block's
// length, and a table cell costs as much as a paragraph; so notes are shown
// within these bounds, and long ones a piece at a time.
namespace limits {
// Lists and quotes inside each other; a deeper one is shown as its text.
inline constexpr int nesting = 16;
// A wider table is shown as its text.
inline constexpr int tableColumns = 64;
// A longer table is shown as several tables of at most this many cells.
inline constexpr int tableCells = 128;
// A longer list is shown as consecutive lists, numbered on.
inline constexpr int listItems = 50;
// A longer paragraph or heading is shown as consecutive blocks, cut at a line
// break where it can be, else at a blank, else anywhere.
inline constexpr qsizetype blockBytes = 2048;
// What a piece of HTML may weigh: its length, and more for each table, table
// cell and list item.
inline constexpr qsizetype pieceWeight = 8 * 1024;
inline constexpr qsizetype tableWeight = 2048;
inline constexpr qsizetype cellWeight = 300;
inline constexpr qsizetype itemWeight = 100;
// How much of a long note's start a preview renders.
inline constexpr qsizetype previewChars = 16 * 1024;
} // namespace limits

// The note's HTML in pieces to be shown one after another, each of at most
// `limits::pieceWeight` unless a single block weighs more; one piece for
// an ordinary note.
QStringList toHtmlPieces(const QString& source);
// All the pieces in one.
QString toHtml(const QString& source);

// The first lines of a long note, rendered alone: at most
// `limits::previewChars` of it, cut at a line's end where there is one.
struct Preview
{
    QStringList pieces;
    bool cut = false; // the note goes on
};
Preview preview(const QString& source);

// The text with its n-th task line (from 0) ticked or not; the text as it is
// when it has no such line.
QString setTaskLine(const QString& source, qsizetype n, bool checked);

// Where the caret goes when rendered text is clicked: right after the last of
// `pieces` (each trimmed, empty ones dropped) found one after another in the
// source; nothing when one is missing.
std::optional<qsizetype> caretAfter(const QString& source, const QStringList& pieces);

} // namespace markdown

} // namespace hourbloom
