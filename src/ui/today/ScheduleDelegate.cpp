/*
 * Turns presses in schedule rows into operations on the home lists, and paints the parts that only
 * schedules have. A row number is resolved through the model at the time of the call, to a stored
 * schedule's id or to a calendar meeting's uid and instance. Meetings take their own branch, since
 * their row ids are made up and match no record. Operations that yield a task also move the
 * selection to it.
 */
#include "ui/today/ScheduleDelegate.h"

#include "core/shell/HomeLists.h"
#include "core/shell/HomeSelection.h"
#include "core/today/TodayRows.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/today/IdleSky.h"
#include "ui/today/ScheduleTableModel.h"

#include <QPainter>

namespace hourbloom::ui {

ScheduleDelegate::ScheduleDelegate(ScheduleTableModel& model, HomeSelection& selection,
                                   IdleSky& sky, QObject* parent)
    : TodayDelegate(model, parent), m_schedules(model), m_selection(selection), m_sky(sky)
{
}

void ScheduleDelegate::pressButton(todaycells::RowButton button, int row)
{
    HomeLists& lists = m_schedules.lists();
    const qint64 id = m_schedules.rowId(row);
    switch (button) {
    case todaycells::RowButton::Track:
        // A meeting is tracked by uid and instance start; other rows are converted by id. In both
        // cases the selection moves only when act returns a task, so a failed operation leaves it
        // as it was.
        if (const auto meeting = m_schedules.meetingAt(row)) {
            if (const auto task = lists.act(&ActivityOperations::trackMeeting, meeting->first,
                                            meeting->second, m_schedules.titleAt(row))) {
                m_selection.selectTask(task->id.optional());
            }
        } else if (const auto task = lists.act(&ActivityOperations::convertScheduleToTask, id)) {
            m_selection.selectTask(task->id.optional());
            m_schedules.say(tr("已转换为任务"));
        }
        break;
    case todaycells::RowButton::Repeat:
        lists.act(&ActivityOperations::repeatSchedule, id);
        break;
    case todaycells::RowButton::Cancel:
        lists.act(&ActivityOperations::cancelSchedule, id);
        break;
    // The schedule model puts no such button in its rows; the case only completes the switch.
    case todaycells::RowButton::Suspend:
        break;
    }
}

void ScheduleDelegate::toggleDone(int row)
{
    // Calendar rows stop here with their reason, before their made-up id could reach the status
    // update.
    if (const QString reason = m_schedules.readOnlyReason(row); !reason.isEmpty()) {
        m_schedules.say(reason);
        return;
    }
    m_schedules.lists().act(&ActivityOperations::updateScheduleStatus, m_schedules.rowId(row),
                            m_schedules.statusAt(row) != ActivityStatus::Done);
}

void ScheduleDelegate::paintReadOnlyMark(QPainter& painter, const QRect& cell, int row) const
{
    // The calendar's own colour, as its events show in the calendar.
    QRect icon(0, 0, todaycells::checkBoxSize + 2, todaycells::checkBoxSize + 2);
    icon.moveCenter(cell.center());
    const QColor color = m_schedules.calendarColorAt(row);
    paintFluentIcon(painter, icon, u"calendar_ltr_20_regular",
                    color.isValid() ? color : themeColor(u"--color-text-primary"));
}

void ScheduleDelegate::paintTitleBackground(QPainter& painter, const QStyleOptionViewItem& option,
                                            int row) const
{
    if (!m_schedules.isIdlePeriod(row)) {
        return;
    }
    const QRect cell = option.rect;
    // The sky needs a widget to paint for; without one the title still gets its backing.
    if (option.widget) {
        m_sky.paint(painter, cell, *option.widget);
    }
    // The title lies above the clouds on a light backing.
    const QString title = m_schedules.titleAt(row);
    const QRect text = cell.adjusted(titlePadding(), 3, -titlePadding(), 0);
    // The backing hugs the elided title with 4 pixels on each side. In a cell 200 wide the text
    // area is 184; a title laid out 50.3 wide gives 51 + 8 = 59, and a full one stops at 192.
    const int width = std::min(
        text.width() + 8,
        int(std::ceil(texts().text(title, painter.font(), text.width()).size().width())) + 8);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(theme::kit().idleTextBacking));
    painter.drawRoundedRect(QRect(text.left() - 4, cell.center().y() - 8, width, 18), 3, 3);
    painter.restore();
}

} // namespace hourbloom::ui
