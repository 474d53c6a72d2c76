#pragma once

#include "core/timer/SequenceText.h"

#include <QList>
#include <QRectF>

namespace hourbloom {
class Settings;
class TimerEngine;
} // namespace hourbloom

// Where the timer's painted bars sit and how far they are filled. The widgets
// paint from these and tests read them, so both see the same places.
namespace hourbloom::ui::timerbars {

inline constexpr double barHeight = 20.0;

// The progress bar's length in pixels, from the settings (175 by default).
double barLength(const Settings& settings);
// A bar `length` long, centred in a widget `width` wide.
QRectF barRect(double width, double length);
// The red bar of the two working phases, over the period's bar.
QRectF redBarRect(const QRectF& bar);
// How far the red bar is filled, 0 to 100.
double redFillPercentage(const TimerEngine& timer);

// A step's box in a sequence strip `stripWidth` wide, as wide as its share of
// all the steps' minutes; empty for a step out of range.
QRectF stepBox(const QList<sequence::Step>& steps, qsizetype step, double stripWidth);

} // namespace hourbloom::ui::timerbars
