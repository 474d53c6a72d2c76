#pragma once

#include "core/review/ReviewData.h"
#include "core/review/ReviewTable.h"
#include "ui/review/ReviewChart.h"

#include <QWidget>
#include <array>
#include <optional>
#include <utility>

class QComboBox;
class QDateEdit;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace hourbloom {
class Clock;
class KeyValueStore;
class TagStore;
} // namespace hourbloom

namespace hourbloom::ui {

class RoundButton;

// The page "review": how estimates, real pomodoros, interruptions, energy and
// reward went over the chosen days, as a table (which can be exported as CSV)
// and a chart. Reads the store, writes nothing.
class ReviewView final : public QWidget
{
    Q_OBJECT

public:
    ReviewView(const KeyValueStore& store, const TagStore& tags, const Clock& clock,
               ReviewChartFactory charts, QWidget* parent = nullptr);
    ~ReviewView() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reload();
    void refresh();
    void chooseRange(int index);
    void exportCsv();

    const KeyValueStore& m_store;
    const TagStore& m_tags;
    const Clock& m_clock;
    quint64 m_revision = 0;
    bool m_loaded = false;
    review::ReviewLists m_lists;
    review::ReviewTable m_shown;
    // The range's figures, read again only when the range or the lists change.
    review::Figures m_total;
    std::optional<std::pair<QDate, QDate>> m_totalRange;
    QComboBox* m_range;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_period;
    QComboBox* m_aspect;
    RoundButton* m_export;
    QLabel* m_problem;
    // The range in three figures: estimate accuracy, interruptions per
    // pomodoro, pomodoros done.
    std::array<QLabel*, 3> m_figures{};
    std::array<QString, 3> m_figureNames;
    QTableView* m_table;
    QStandardItemModel* m_model;
    std::unique_ptr<ReviewChart> m_chart; // none when the charting module could not be loaded
};

} // namespace hourbloom::ui
