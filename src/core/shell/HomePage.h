#pragma once

#include "core/calendar/PlanIcsFile.h"
#include "core/dayplan/Timetables.h"
#include "core/shell/AppDateService.h"
#include "core/shell/DayRollOver.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomeNavigation.h"
#include "core/shell/HomeSelection.h"
#include "core/shell/TagMaker.h"
#include "core/shell/TypingSave.h"

namespace hourbloom {

class AppContext;

// What the home page holds while it is shown, built in order: the day on
// show, the selections and the timetables, the three lists (read at once,
// the day seen last rolled over in their first action), and beside the lists
// the typing save, the tag maker, the navigation and the plan's file. It only holds them; the
// page gives each of its views the ones it needs.
class HomePage final
{
public:
    explicit HomePage(AppContext& context);

    AppDateService& dates() { return m_dates; }
    HomeSelection& selection() { return m_selection; }
    Timetables& timetables() { return m_timetables; }
    HomeLists& lists() { return m_lists; }
    TypingSave& typingSave() { return m_typingSave; }
    DayRollOver& rollOver() { return m_rollOver; }
    TagMaker& tagMaker() { return m_tagMaker; }
    HomeNavigation& navigation() { return m_navigation; }
    PlanIcsFile& planFile() { return m_planFile; }

private:
    AppDateService m_dates;
    HomeSelection m_selection;
    Timetables m_timetables;
    HomeLists m_lists;
    HomeNavigation m_navigation;
    TypingSave m_typingSave;
    DayRollOver m_rollOver;
    TagMaker m_tagMaker;
    PlanIcsFile m_planFile;
};

} // namespace hourbloom
