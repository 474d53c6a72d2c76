#pragma once

#include "core/records/Todo.h"

namespace hourbloom {

// Pomodoros a todo stands for; a 🍒 counts half.
double estimateSum(const Todo& todo);
double realSum(const Todo& todo);
// What is done for a finished todo, what is estimated otherwise.
double effectivePomoCount(const Todo& todo);

} // namespace hourbloom
