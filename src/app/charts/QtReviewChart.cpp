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

namespace hourbloom::charts {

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
    xAxis->append(data.categories);
    // Many days stand their labels on end, in a smaller size; past what can
    // be read, the table below names them.
    QFont small = xAxis->labelsFont();
    small.setPixelSize(data.categories.size() > 20 ? 9 : 11);
    xAxis->setLabelsFont(small);
    xAxis->setLabelsAngle(data.categories.size() > 20 ? -90 : 0);
    xAxis->setLabelsVisible(data.categories.size() <= 120);
    auto* yAxis = new QValueAxis(chart);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(xAxis), static_cast<QAbstractAxis*>(yAxis)}) {
        axis->setLabelsColor(data.text);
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
    yAxis->setRange(0, top > 0 ? top * 1.1 : 1);
    yAxis->applyNiceNumbers();
}

} // namespace hourbloom::charts
