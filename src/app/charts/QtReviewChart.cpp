#include "app/charts/QtReviewChart.h"

#include <QFont>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace hourbloom::charts {

namespace {

// A category name that writes nothing: zero-width characters spelling the
// index in two digits, so that each stays unique.
QString unseenName(qsizetype index)
{
    QString name;
    do {
        name += (index & 1) != 0 ? QChar(0x200C) : QChar(0x200B);
        index >>= 1;
    } while (index > 0);
    return name + QChar(0x2060);
}

// The side axis's step for counts up to `top`: at most about six steps, each
// a whole 1, 2 or 5 times a power of ten.
double wholeStep(double top)
{
    double step = 1;
    while (top / step > 6) {
        for (const double factor : {2.0, 2.5, 2.0}) {
            step *= factor;
            if (top / step <= 6) {
                break;
            }
        }
    }
    return step;
}

} // namespace

QtReviewChart::QtReviewChart(QWidget* parent) : m_view(new QChartView(parent))
{
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->chart()->legend()->setAlignment(Qt::AlignTop);
    m_view->chart()->setAnimationOptions(QChart::NoAnimation);
    m_view->setMinimumHeight(220);
    // Nothing to operate: the keyboard goes on to the table, which holds the figures.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->viewport()->setFocusPolicy(Qt::NoFocus);
}

QtReviewChart::~QtReviewChart() = default;

void QtReviewChart::show(const ui::ReviewChartData& data)
{
    QChart* chart = m_view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setBackgroundBrush(data.background);
    chart->legend()->setLabelColor(data.text);
    m_view->setBackgroundBrush(data.background);

    auto* xAxis = new QBarCategoryAxis(chart);
    // A few labels, level and apart; the axis needs a name for every category,
    // so those left unwritten get one no one sees.
    QStringList names;
    names.reserve(data.categories.size());
    for (qsizetype i = 0; i < data.categories.size(); ++i) {
        const QString label = data.axisLabels.value(i, data.categories[i]);
        names << (label.isEmpty() ? unseenName(i) : label);
    }
    xAxis->append(names);
    QFont readable = xAxis->labelsFont();
    readable.setPixelSize(12);
    xAxis->setLabelsFont(readable);
    xAxis->setLabelsAngle(0);
    auto* yAxis = new QValueAxis(chart);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(xAxis), static_cast<QAbstractAxis*>(yAxis)}) {
        axis->setLabelsColor(data.text);
        // A written date spans its unwritten neighbours' room; cut, it reads as "1...".
        axis->setTruncateLabels(false);
        axis->setGridLineColor(data.grid);
        axis->setLinePenColor(data.grid);
    }
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    double top = 0;
    if (data.kind == ui::ReviewChartData::Kind::Lines) {
        for (const ui::ChartSeries& line : data.series) {
            // Gaps stay gaps: a line per run of values, dots where one stands alone.
            auto* dots = new QScatterSeries(chart);
            dots->setName(line.name);
            dots->setColor(line.color);
            dots->setBorderColor(line.color);
            dots->setMarkerSize(6);
            QLineSeries* run = nullptr;
            for (qsizetype i = 0; i < line.values.size(); ++i) {
                if (!line.values[i]) {
                    run = nullptr;
                    continue;
                }
                const double value = *line.values[i];
                top = std::max(top, value);
                dots->append(double(i), value);
                if (!run) {
                    run = new QLineSeries(chart);
                    run->setColor(line.color);
                    chart->addSeries(run);
                    run->attachAxis(yAxis);
                    // Category axes place points by index on a hidden value axis.
                    run->attachAxis(xAxis);
                }
                run->append(double(i), value);
            }
            chart->addSeries(dots);
            dots->attachAxis(xAxis);
            dots->attachAxis(yAxis);
        }
        // Only the dots name their line in the legend.
        for (QAbstractSeries* series : chart->series()) {
            if (qobject_cast<QLineSeries*>(series) && !qobject_cast<QScatterSeries*>(series)) {
                for (QLegendMarker* marker : chart->legend()->markers(series)) {
                    marker->setVisible(false);
                }
            }
        }
    } else {
        QAbstractBarSeries* bars =
            data.kind == ui::ReviewChartData::Kind::StackedBars
                ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries(chart))
                : new QBarSeries(chart);
        QList<double> stacked(data.categories.size(), 0.0);
        for (const ui::ChartSeries& line : data.series) {
            auto* set = new QBarSet(line.name, bars);
            set->setColor(line.color);
            set->setBorderColor(line.color);
            for (qsizetype i = 0; i < line.values.size(); ++i) {
                const double value = line.values[i].value_or(0);
                set->append(value);
                if (i < stacked.size()) {
                    stacked[i] += value;
                }
                top = std::max(top, value);
            }
            bars->append(set);
        }
        if (data.kind == ui::ReviewChartData::Kind::StackedBars) {
            for (const double sum : std::as_const(stacked)) {
                top = std::max(top, sum);
            }
        }
        chart->addSeries(bars);
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
    }
    if (data.wholeCounts) {
        // Counts step by 1, 2, 5, 10 and so on: no "2.5" pomodoros on the side.
        const double step = wholeStep(top);
        yAxis->setLabelFormat(QStringLiteral("%d"));
        yAxis->setTickType(QValueAxis::TicksDynamic);
        yAxis->setTickAnchor(0);
        yAxis->setTickInterval(step);
        yAxis->setRange(0, std::max(1.0, std::ceil(top * 1.05 / step)) * step);
    } else {
        yAxis->setRange(0, top > 0 ? top * 1.1 : 1);
        yAxis->applyNiceNumbers();
    }
}

} // namespace hourbloom::charts
