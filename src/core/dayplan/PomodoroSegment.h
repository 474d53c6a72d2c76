#pragma once

#include <QList>
#include <QString>

namespace hourbloom {

enum class SegmentType
{
    Work,
    Break,
    Schedule,     // "schedule"
    Untaetigkeit, // "untaetigkeit": idle time
};

// One piece of the day's plan: 25 minutes of work, the 5-minute break after
// it, or a merged run of appointments.
struct PomodoroSegment
{
    // Its place in the day's list: segments are compared by it, so a segment
    // copied into a sub-list is still the same segment.
    int index = -1;
    QString parentBlockId; // "S" for appointments
    SegmentType type = SegmentType::Work;
    qint64 start = 0;
    qint64 end = 0;
    // "working" or "living" (or a block's unknown category) for work and
    // breaks; "schedule" or "untaetigkeit" otherwise.
    QString category;
    int pomoIndex = 0; // work only: running number within the category, from 1

    bool isWork() const { return type == SegmentType::Work; }

    friend bool operator==(const PomodoroSegment&, const PomodoroSegment&) = default;
};

using PomodoroSegments = QList<PomodoroSegment>;

QString segmentTypeText(SegmentType type);

} // namespace hourbloom
