#pragma once

#include "core/review/ReviewData.h"
#include "core/review/ReviewStats.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <array>

namespace hourbloom::review {

// What the review page can show.
enum class Aspect
{
    Plan,          // planned and done, estimates, accuracy over time
    Tags,          // the same by tag
    Interruptions, // per real pomodoro, over time
    Ratings,       // energy and reward over time
    Hours,         // energy and reward by the hour of the day
    Types,         // real pomodoros by type over time
};

// A line or row of bars of the chart, coloured by a theme colour's name.
struct ChartLine
{
    QString name;
    QString colorName;
    QList<std::optional<double>> values;
};

// The table the page shows (and exports), and the chart drawn from it.
struct ReviewTable
{
    enum class Chart
    {
        Bars,
        StackedBars,
        Lines,
    };
    QStringList header;
    QList<QStringList> rows; // over time: the newest first
    Chart chart = Chart::Lines;
    QStringList categories; // the chart's labels, short; unique; oldest first
    // The labels the chart's axis writes: every few of the categories, so that
    // they stand level and apart; empty for the rest.
    QStringList axisLabels;
    // The chart counts pomodoros or todos: its axis reads whole numbers.
    bool wholeCounts = false;
    QList<ChartLine> lines;
};

// At most this many labels under the chart.
inline constexpr int maxAxisLabels = 12;

// Every k-th label, so that at most `most` are written, the others empty;
// when some are left out, none is written at either end.
QStringList thinnedLabels(const QStringList& labels, int most = maxAxisLabels);

struct ReviewQuery
{
    Aspect aspect = Aspect::Plan;
    QDate from;
    QDate to;
    Period period = Period::Day;
};

// What the whole range adds up to, for the figures above the chart.
Figures rangeTotal(const ReviewLists& lists, QDate from, QDate to);
// Those figures as the table writes them: accuracy, interruptions per
// pomodoro and pomodoros done.
std::array<QString, 3> headlineTexts(const Figures& total, const QLocale& locale = QLocale());

// Texts in the table follow `locale` for numbers; dates are ISO (a day, or
// the first day of a week) or "yyyy-MM" for a month, the same in any language.
ReviewTable buildReviewTable(const ReviewLists& lists, const QHash<qint64, QString>& tagNames,
                             const ReviewQuery& query, const QLocale& locale = QLocale());

} // namespace hourbloom::review
