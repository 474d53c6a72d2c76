#pragma once

#include "core/records/RecordValues.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringView>

class QPainter;

namespace hourbloom::ui {

class RowTextCache;

// Drawing shared by the cells of the day's two tables.
namespace todaycells {

inline constexpr int rowHeight = 25;
inline constexpr int checkBoxSize = 14;
inline constexpr int rowButtonSlot = 17;
inline constexpr int rowButtonIconSize = 16;

// A todo's pomodoro boxes, ticked one at a time from the keyboard ("+" and "-"
// on the row) or by a screen reader, under these names.
inline const QString tickNextBoxAction = QStringLiteral("tick next box");
inline const QString untickLastBoxAction = QStringLiteral("untick last box");

// The buttons at the end of a row, in their order.
enum class RowButton
{
    Track,
    Repeat,
    Cancel,
    Suspend,
};
struct PlacedButton
{
    RowButton button;
    QRect rect;
};
// The shown buttons, right-aligned in the cell.
QList<PlacedButton> placeRowButtons(const QRect& cell, const QList<RowButton>& shown);
QString rowButtonTip(RowButton button);
QStringView rowButtonIcon(RowButton button);

void paintCheckBox(QPainter& painter, const QRect& box, bool checked);
// The red mark in place of a cancelled row's done box.
void paintCancelledMark(QPainter& painter, const QRect& cell);
// Text of a row in its status's look: grey when done or cancelled, the title
// struck through when done and slanted when cancelled; laid out once in `cache`.
void paintRowText(QPainter& painter, const QRect& rect, const QString& text, ActivityStatus status,
                  bool isTitle, Qt::Alignment alignment, RowTextCache& cache);
QColor textColor(ActivityStatus status);
// The 18 px circle with a todo's rank ("—" for none), in the rank's colour.
void paintPriorityBadge(QPainter& painter, const QRect& cell, qint64 priority);

} // namespace todaycells
} // namespace hourbloom::ui
