#pragma once

#include "core/records/ListsDelta.h"

namespace hourbloom {

class ActivityOperations;
class Clock;
class HomeLists;
class IdSource;
class Settings;

// The example a newcomer can load from the first-run card: to-dos with
// estimates, two of them picked into today, and an appointment later today.
// They are ordinary records, so deleting them undoes it.
namespace exampleday {

ListsDelta load(ActivityOperations& operations, const Clock& clock, IdSource& ids);

// The card shows while nothing has ever been planned and it was not closed.
bool welcomeDue(const HomeLists& lists, const Settings& settings);

} // namespace exampleday

} // namespace hourbloom
