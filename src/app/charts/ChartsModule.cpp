// The entry point of the chart module, which the review page loads when it first opens.

#include "app/charts/QtReviewChart.h"

extern "C" Q_DECL_EXPORT hourbloom::ui::ReviewChart* hourbloom_create_review_chart(QWidget* parent)
{
    return new hourbloom::charts::QtReviewChart(parent);
}
