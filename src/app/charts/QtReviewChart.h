#pragma once

#include "ui/review/ReviewChart.h"

#include <QtCharts/QChartView>

namespace hourbloom::charts {

// The review page's chart, drawn with Qt Charts: bars, stacked bars or lines
// over the table's categories.
class QtReviewChart final : public ui::ReviewChart
{
public:
    explicit QtReviewChart(QWidget* parent);
    ~QtReviewChart() override;

    QWidget* widget() override { return m_view; }
    void show(const ui::ReviewChartData& data) override;

private:
    QChartView* m_view; // owned by its parent widget
};

} // namespace hourbloom::charts
