#pragma once

#include "core/review/ReviewData.h"
#include "core/review/ReviewTable.h"
#include "ui/review/ReviewChart.h"

#include <QWidget>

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

    QComboBox& rangeField() const { return *m_range; }
    QComboBox& periodField() const { return *m_period; }
    QComboBox& aspectField() const { return *m_aspect; }
    QDateEdit& fromField() const { return *m_from; }
    QDateEdit& toField() const { return *m_to; }
    QTableView& table() const { return *m_table; }
    RoundButton& exportButton() const { return *m_export; }
    // The chart, when the charting module could be loaded.
    ReviewChart* chart() const { return m_chart.get(); }
    const review::ReviewTable& shown() const { return m_shown; }
    // Writes the shown table to a file as CSV; false with `error` set when it cannot.
    bool exportTo(const QString& path, QString* error) const;

protected:
    void showEvent(QShowEvent* event) override;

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
    QComboBox* m_range;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_period;
    QComboBox* m_aspect;
    RoundButton* m_export;
    QLabel* m_problem;
    QTableView* m_table;
    QStandardItemModel* m_model;
    std::unique_ptr<ReviewChart> m_chart;
};

} // namespace hourbloom::ui
