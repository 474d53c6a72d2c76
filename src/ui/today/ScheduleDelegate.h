/*
 * Adapts the shared table delegate to schedules by overriding its button, tick and painting hooks.
 */
#pragma once

#include "ui/today/TodayDelegate.h"

namespace hourbloom {
class HomeSelection;
}

namespace hourbloom::ui {

class IdleSky;
class ScheduleTableModel;

// The schedule table's cells: minutes and place, and the drifting sky of an
// idle period's title.
class ScheduleDelegate final : public TodayDelegate
{
    Q_OBJECT

public:
    ScheduleDelegate(ScheduleTableModel& model, HomeSelection& selection, IdleSky& sky,
                     QObject* parent = nullptr);

    void toggleDone(int row) override;

protected:
    void pressButton(todaycells::RowButton button, int row) override;
    void paintTitleBackground(QPainter& painter, const QStyleOptionViewItem& option,
                              int row) const override;
    void paintReadOnlyMark(QPainter& painter, const QRect& cell, int row) const override;
    // The same 8 pixels as the editor's side padding below; change both together, or the title
    // shifts when editing starts.
    int titlePadding() const override { return 8; }
    QString titleEditorPadding() const override { return QStringLiteral("4px 8px"); }

private:
    // The model the base also receives, kept under its own type for schedule-only calls such as
    // meetingAt.
    ScheduleTableModel& m_schedules;
    HomeSelection& m_selection;
    IdleSky& m_sky;
};

} // namespace hourbloom::ui
