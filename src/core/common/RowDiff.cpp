#include "core/common/RowDiff.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace hourbloom::rowdiff {

namespace {

// Each id's row; nothing when an id repeats.
std::optional<QHash<qint64, int>> rowsOf(const QList<qint64>& ids)
{
    QHash<qint64, int> rows;
    rows.reserve(ids.size());
    for (int row = 0; row < ids.size(); ++row) {
        if (rows.contains(ids[row])) {
            return std::nullopt;
        }
        rows.insert(ids[row], row);
    }
    return rows;
}

// The positions in `ranks` of a longest strictly increasing run of them.
QSet<int> longestRun(const QList<int>& ranks)
{
    QList<int> tails; // tails[k]: where the best run of length k + 1 ends
    QList<int> previous(ranks.size(), -1);
    for (int i = 0; i < ranks.size(); ++i) {
        const auto at = std::lower_bound(tails.cbegin(), tails.cend(), ranks[i],
                                         [&](int tail, int rank) { return ranks[tail] < rank; });
        const qsizetype length = at - tails.cbegin();
        if (length > 0) {
            previous[i] = tails[length - 1];
        }
        if (length == tails.size()) {
            tails.append(i);
        } else {
            tails[length] = i;
        }
    }
    QSet<int> run;
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous[i]) {
        run.insert(i);
    }
    return run;
}

} // namespace

std::optional<QList<Step>> steps(const QList<qint64>& before, const QList<qint64>& after,
                                 int moveLimit)
{
    const std::optional<QHash<qint64, int>> beforeRows = rowsOf(before);
    const std::optional<QHash<qint64, int>> afterRows = rowsOf(after);
    if (!beforeRows || !afterRows) {
        return std::nullopt;
    }
    QList<Step> result;

    // Removals, from the last run up, so that the rows above keep their numbers.
    for (int row = int(before.size()) - 1; row >= 0; --row) {
        if (afterRows->contains(before[row])) {
            continue;
        }
        const int last = row;
        while (row > 0 && !afterRows->contains(before[row - 1])) {
            --row;
        }
        result.append({Step::Kind::Remove, row, last, 0});
    }

    // The rows kept, as they stand, and in the order they take.
    QList<qint64> current;
    QList<qint64> target;
    current.reserve(before.size());
    target.reserve(after.size());
    for (const qint64 id : before) {
        if (afterRows->contains(id)) {
            current.append(id);
        }
    }
    for (const qint64 id : after) {
        if (beforeRows->contains(id)) {
            target.append(id);
        }
    }
    // Not QList's ==: Qt 6.4 hands memcmp the null data of an empty list.
    if (!std::ranges::equal(current, target)) {
        QHash<qint64, int> targetRows;
        targetRows.reserve(target.size());
        for (int row = 0; row < target.size(); ++row) {
            targetRows.insert(target[row], row);
        }
        QList<int> ranks;
        ranks.reserve(current.size());
        for (const qint64 id : std::as_const(current)) {
            ranks.append(targetRows.value(id));
        }
        const QSet<int> run = longestRun(ranks);
        QSet<qint64> staying;
        for (const int at : run) {
            staying.insert(current[at]);
        }
        if (current.size() - run.size() > moveLimit) {
            result.append({Step::Kind::Reorder, 0, int(current.size()) - 1, 0});
        } else {
            // Each row that moves goes right after the one it follows in the
            // new order, which is in its place already.
            for (int row = 0; row < target.size(); ++row) {
                if (staying.contains(target[row])) {
                    continue;
                }
                const int from = int(current.indexOf(target[row]));
                int to = row == 0 ? 0 : int(current.indexOf(target[row - 1])) + 1;
                if (from < to) {
                    --to;
                }
                if (from != to) {
                    current.move(from, to);
                    result.append({Step::Kind::Move, from, from, to});
                }
            }
        }
    }

    // Insertions, from the first run down: the rows above are already in place.
    for (int row = 0; row < after.size(); ++row) {
        if (beforeRows->contains(after[row])) {
            continue;
        }
        const int first = row;
        while (row + 1 < after.size() && !beforeRows->contains(after[row + 1])) {
            ++row;
        }
        result.append({Step::Kind::Insert, first, row, 0});
    }
    return result;
}

} // namespace hourbloom::rowdiff
