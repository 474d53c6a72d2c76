/*
 * Builds the home page's parts, then starts them: the day first, the roll-over check next, the
 * context's helpers last.
 */
#include "core/shell/HomePage.h"

#include "core/shell/AppContext.h"
#include "core/shell/AwayWatch.h"
#include "core/shell/PeriodTodo.h"

namespace hourbloom {

HomePage::HomePage(AppContext& context)
    : m_dates(context.clock()), m_timetables(context.store()), m_lists(context, m_dates),
      m_navigation(m_lists, m_selection, m_dates), m_typingSave(m_lists),
      m_rollOver(context.store(), m_lists, m_dates), m_tagMaker(context.tags(), m_lists),
      m_planFile(context.settings(), m_lists, m_timetables, context.clock())
{
    // The lists and the navigation are already connected, so a change of day here reaches the
    // tally and the selections.
    m_dates.navigateDate(QStringLiteral("today"));
    m_rollOver.checkAtStart();
    context.periodTodo().attach(m_lists, m_selection);
    context.awayWatch().attach(m_lists);
}

} // namespace hourbloom
