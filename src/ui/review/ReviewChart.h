#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace hourbloom::ui {

// One line or row of bars: a value for each category, or none for a gap.
struct ChartSeries
{
    QString name;
    QColor color;
    QList<std::optional<double>> values;
};

struct ReviewChartData
{
    enum class Kind
    {
        Bars,
        StackedBars,
        Lines,
    };
    Kind kind = Kind::Lines;
    QStringList categories; // along the bottom, in order
    // What the bottom axis writes under each category: a few, level; empty for the rest.
    QStringList axisLabels;
    // Counts of pomodoros or todos: the side axis steps by whole numbers.
    bool wholeCounts = false;
    QList<ChartSeries> series;
    // The chart's own colours, from the theme (the module cannot read it).
    QColor background;
    QColor text;
    QColor grid;
};

// A chart of the review page. Drawn by a module loaded when the page first
// opens, so the program's start does not pay for the charting library.
class ReviewChart
{
public:
    virtual ~ReviewChart() = default;
    virtual QWidget* widget() = 0;
    virtual void show(const ReviewChartData& data) = 0;
};

// Makes the page's chart, or nothing when charts cannot be drawn here.
using ReviewChartFactory = std::function<std::unique_ptr<ReviewChart>(QWidget* parent)>;

} // namespace hourbloom::ui
