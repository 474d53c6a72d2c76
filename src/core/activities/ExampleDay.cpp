/*
 * Fills the lists with a few translated example records and decides whether the welcome card is
 * due. load builds each activity with newactivity, adds it through ActivityOperations, and sums
 * the deltas so that the caller gets a single account of the changes.
 */
#include "core/activities/ExampleDay.h"

#include "core/activities/ActivityOperations.h"
#include "core/activities/NewActivities.h"
#include "core/common/Clock.h"
#include "core/shell/HomeLists.h"
#include "core/store/Settings.h"

#include <QCoreApplication>
#include <QDateTime>

namespace hourbloom::exampleday {

namespace {

struct ExampleTodo
{
    // The untranslated source text: the table is built at compile time, so text() looks up the
    // translation when the example is loaded.
    const char* title;
    const char* estimate;
    bool today;
};

constexpr ExampleTodo todos[] = {
    {QT_TRANSLATE_NOOP("hourbloom::ExampleDay", "写本周的周报"), "2", true},
    {QT_TRANSLATE_NOOP("hourbloom::ExampleDay", "回复积压的邮件"), "1", true},
    {QT_TRANSLATE_NOOP("hourbloom::ExampleDay", "读完《番茄工作法》第一章"), "3", false},
};

QString text(const char* source)
{
    return QCoreApplication::translate("hourbloom::ExampleDay", source);
}

} // namespace

ListsDelta load(ActivityOperations& operations, const Clock& clock, IdSource& ids)
{
    ListsDelta changed;
    for (const ExampleTodo& example : todos) {
        Activity todo = newactivity::todo(clock, ids);
        todo.title.set(text(example.title));
        todo.estPomoI.set(QString::fromLatin1(example.estimate));
        const qint64 id = *todo.id;
        changed += operations.addActivity(std::move(todo));
        if (example.today) {
            changed += operations.pickActivityTodo(id);
        }
    }
    // A meeting on the next full hour but one, local time, half an hour long.
    QDateTime start = QDateTime::fromMSecsSinceEpoch(clock.nowMs());
    // Dropping the minutes before adding two hours gives a full hour: 14:20 becomes 14:00, then
    // 16:00.
    start.setTime(QTime(start.time().hour(), 0));
    start = start.addSecs(2 * 3600);
    Activity meeting = newactivity::appointment(ids);
    meeting.title.set(text(QT_TRANSLATE_NOOP("hourbloom::ExampleDay", "项目例会")));
    meeting.dueRange.set(DueRange{start.toMSecsSinceEpoch(), QStringLiteral("30")});
    meeting.location.set(text(QT_TRANSLATE_NOOP("hourbloom::ExampleDay", "会议室")));
    changed += operations.addActivity(std::move(meeting));
    return changed;
}

bool welcomeDue(const HomeLists& lists, const Settings& settings)
{
    // Looks at the lists as they are now, so emptying all three makes the card due again unless it
    // was closed.
    return !settings.welcomeClosed() && lists.activities().isEmpty() && lists.todos().isEmpty() &&
           lists.schedules().isEmpty();
}

} // namespace hourbloom::exampleday
