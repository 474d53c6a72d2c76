#pragma once

#include <QList>
#include <optional>

namespace hourbloom::rowdiff {

// One step from a list's old rows to its new ones, in the coordinates of the
// rows as they are when the step is taken.
struct Step
{
    enum class Kind
    {
        Remove,  // rows first..last go
        Move,    // the row `first` goes to row `to` (its place once moved)
        Reorder, // the rows kept take their new order at once
        Insert,  // rows first..last come, from the new list's same rows
    };
    Kind kind;
    int first = 0;
    int last = 0;
    int to = 0;

    friend bool operator==(const Step&, const Step&) = default;
};

// The steps that turn the rows `before` into `after` (each an id, at most once
// in each list): removals from the end, then the moves, then insertions from
// the start. Only rows off the longest run still in order move, so one row
// dragged elsewhere is one move; past `moveLimit` moves, the kept rows are
// reordered in one step. Nothing when an id repeats.
std::optional<QList<Step>> steps(const QList<qint64>& before, const QList<qint64>& after,
                                 int moveLimit = 32);

} // namespace hourbloom::rowdiff
