/*
 * Shows the recorded button presses as a three-column table under a heading with a delete button.
 * The statistics store owns the data: the view keeps no copy and rebuilds the whole table in
 * refresh, once at construction and then on each changed signal. The delete button only tells the
 * store to clear its clicks, so the table follows through that same signal. With no clicks, a
 * single row spanning the three columns says so.
 */
#include "ui/review/StatisticView.h"

#include "core/review/StatisticsStore.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/RoundButton.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcStatisticView, "hourbloom.ui.statistics")

namespace {

// The timestamp is milliseconds since the epoch and is shown in the machine's local time; the date
// follows the locale, the time is fixed to 24 hours with seconds.
QString localDateTime(qint64 timestamp)
{
    const QLocale locale; // the chosen language's
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(timestamp);
    return locale.toString(at.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(at.time(), QStringLiteral("HH:mm:ss"));
}

// Makes a cell that is enabled but neither selectable nor editable, since ItemIsEnabled is its
// only flag. The caller hands it to the table, which then owns it.
QTableWidgetItem* centred(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

StatisticView::StatisticView(StatisticsStore& statistics, QWidget* parent)
    : QWidget(parent), m_statistics(statistics)
{
    setObjectName(QStringLiteral("statistic-container"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(16);
    auto* heading = new QLabel(tr("番茄时间点击记录"), this);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(24);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    m_delete = new RoundButton(tr("Del"), RoundButton::Kind::Secondary, this);
    m_delete->setObjectName(QStringLiteral("deleteClicks"));
    // 48 px wide, or as wide as the word in the interface's language.
    m_delete->setFixedHeight(28);
    m_delete->setMinimumWidth(48);
    headingRow->addWidget(heading);
    headingRow->addWidget(m_delete);
    headingRow->addStretch();
    column->addLayout(headingRow);
    column->addSpacing(12);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("clickTable"));
    m_table->setHorizontalHeaderLabels({tr("序号"), tr("操作名称"), tr("点击时间")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(true);
    m_table->setStyleSheet(
        QStringLiteral("QTableWidget { gridline-color: %1; border: 1px solid %1; background: %2; }"
                       "QTableWidget::item { padding: 8px; }"
                       "QHeaderView::section { padding: 8px; border: none; border-right: 1px solid "
                       "%1; border-bottom: 1px solid %1; background: %3; font-weight: bold; }")
            .arg(cssColor(u"--color-background-dark"), cssColor(u"--color-background"),
                 cssColor(u"--color-background-light")));
    column->addWidget(m_table, 1);

    connect(m_delete, &QPushButton::clicked, this, [this] {
        qCInfo(lcStatisticView) << "click";
        // No row is touched here: refresh runs when the store reports the change.
        m_statistics.clearClicks();
    });
    connect(&m_statistics, &StatisticsStore::changed, this, &StatisticView::refresh);
    refresh();
}

void StatisticView::refresh()
{
    const QList<ClickRecord>& clicks = m_statistics.clicks();
    // The empty state leaves a span over row 0. Without clearing it first, the first click would
    // show its number across the whole row and hide its label and time.
    m_table->clearSpans();
    if (clicks.isEmpty()) {
        m_table->setRowCount(1);
        const QString none = tr("暂无点击记录");
        m_table->setItem(0, 0, centred(none));
        // The cells under the span are still cells to a screen reader.
        for (int column = 1; column < 3; ++column) {
            auto* covered = new QTableWidgetItem;
            covered->setData(Qt::AccessibleTextRole, none);
            m_table->setItem(0, column, covered);
        }
        m_table->setSpan(0, 0, 1, 3);
        return;
    }
    // Shrinking drops the surplus rows, and setItem deletes the item it replaces, so rebuilding
    // over old rows leaks nothing.
    m_table->setRowCount(int(clicks.size()));
    for (int row = 0; row < clicks.size(); ++row) {
        const ClickRecord& click = clicks[row];
        m_table->setItem(row, 0, centred(QString::number(click.id)));
        m_table->setItem(row, 1, centred(click.label));
        m_table->setItem(row, 2, centred(localDateTime(click.timestamp)));
    }
}

} // namespace hourbloom::ui
