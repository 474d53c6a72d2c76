#pragma once

#include <QWidget>

class QTableWidget;

namespace hourbloom {
class StatisticsStore;
}

namespace hourbloom::ui {

class RoundButton;

// The page "statistics": every press of the timer's buttons, oldest first.
class StatisticView final : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticView(StatisticsStore& statistics, QWidget* parent = nullptr);

private:
    void refresh();

    StatisticsStore& m_statistics;
    QTableWidget* m_table;
    RoundButton* m_delete;
};

} // namespace hourbloom::ui
