#include "core/records/PomoSums.h"

namespace hourbloom {

namespace {

double sum(const Todo& todo, const RecordField<QList<qint64>>& groups)
{
    double total = 0;
    if (groups.has()) {
        for (qint64 n : *groups) {
            total += double(n);
        }
    }
    // Halving is why the sums are double: Cherry groups of 3 and 2 give 2.5.
    return todo.effectivePomoType() == PomoType::Cherry ? total / 2 : total;
}

} // namespace

double estimateSum(const Todo& todo)
{
    return sum(todo, todo.estPomo);
}

double realSum(const Todo& todo)
{
    return sum(todo, todo.realPomo);
}

double effectivePomoCount(const Todo& todo)
{
    return todo.status.optional() == ActivityStatus::Done ? realSum(todo) : estimateSum(todo);
}

} // namespace hourbloom
