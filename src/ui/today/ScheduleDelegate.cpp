#include "ui/today/ScheduleDelegate.h"

#include "core/shell/HomeLists.h"
#include "core/shell/HomeSelection.h"
#include "core/today/TodayRows.h"
#include "ui/common/Theme.h"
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
        if (const auto task = lists.act(&ActivityOperations::convertScheduleToTask, id)) {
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
    case todaycells::RowButton::Suspend:
        break;
    }
}

void ScheduleDelegate::toggleDone(int row)
{
    m_schedules.lists().act(&ActivityOperations::updateScheduleStatus, m_schedules.rowId(row),
                            m_schedules.statusAt(row) != ActivityStatus::Done);
}

void ScheduleDelegate::paintTitleBackground(QPainter& painter, const QStyleOptionViewItem& option,
                                            int row) const
{
    if (!m_schedules.isIdlePeriod(row)) {
        return;
    }
    const QRect cell = option.rect;
    if (option.widget) {
        m_sky.paint(painter, cell, *option.widget);
    }
    // The title lies above the clouds on a light backing.
    const QString title = m_schedules.titleAt(row);
    const QRect text = cell.adjusted(titlePadding(), 3, -titlePadding(), 0);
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
