#pragma once

#include "core/records/Activity.h"

namespace hourbloom {

class Clock;
class IdSource;

// The new activities of the sheet's three add buttons, each with a fresh id,
// made before they are added (`addActivity`).
namespace newactivity {

Activity appointment(IdSource& ids);
// Planned idle time, from now.
Activity idlePeriod(const Clock& clock, IdSource& ids);
// A to-do due today.
Activity todo(const Clock& clock, IdSource& ids);

} // namespace newactivity

} // namespace hourbloom
