/*
 * Shows review lists from the store as headline figures, a chart and a table. Three steps build on
 * each other: reload() reads the lists and is called only from showEvent(), chooseRange() turns
 * the range box into two dates, and refresh() builds everything visible from the lists in memory
 * and the current choices. Until the first show m_loaded is false and refresh() does nothing, so
 * the constructor can set up the controls without reading the store. The last table built stays in
 * m_shown, which is what the CSV export writes.
 */
#include "ui/review/ReviewView.h"

#include "core/activities/TagStore.h"
#include "core/common/Clock.h"
#include "core/store/KeyValueStore.h"
#include "ui/common/Theme.h"
#include "ui/kit/LabelledComboBox.h"
#include "ui/kit/RoundButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace hourbloom::ui {

namespace {

// Position of the "custom" entry in the range box, after 7, 30 and 90 days at 0 to 2. It must move
// when entries are added before it.
constexpr int customRange = 3;

ReviewChartData chartData(const review::ReviewTable& table)
{
    ReviewChartData data;
    switch (table.chart) {
    case review::ReviewTable::Chart::Bars:
        data.kind = ReviewChartData::Kind::Bars;
        break;
    case review::ReviewTable::Chart::StackedBars:
        data.kind = ReviewChartData::Kind::StackedBars;
        break;
    case review::ReviewTable::Chart::Lines:
        data.kind = ReviewChartData::Kind::Lines;
        break;
    }
    data.categories = table.categories;
    data.axisLabels = table.axisLabels;
    data.wholeCounts = table.wholeCounts;
    data.background = themeColor(u"--color-background");
    data.text = themeColor(u"--color-text-primary");
    data.grid = themeColor(u"--color-background-dark");
    for (const review::ChartLine& line : table.lines) {
        data.series.append({line.name, themeColor(line.colorName), line.values});
    }
    return data;
}

} // namespace

ReviewView::ReviewView(const KeyValueStore& store, const TagStore& tags, const Clock& clock,
                       ReviewChartFactory charts, QWidget* parent)
    : QWidget(parent), m_store(store), m_tags(tags), m_clock(clock)
{
    setObjectName(QStringLiteral("reviewView"));
    m_range = new LabelledComboBox(this);
    m_range->setObjectName(QStringLiteral("range"));
    m_range->setAccessibleName(tr("时间范围"));
    for (const int days : {7, 30, 90}) {
        // The number of days travels as the item's data, and chooseRange() computes the first date
        // from it. The custom entry's 0 is not used for that.
        m_range->addItem(tr("最近 %1 天").arg(days), days);
    }
    m_range->addItem(tr("自定义"), 0);
    m_range->setCurrentIndex(1);
    m_from = new QDateEdit(this);
    m_to = new QDateEdit(this);
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setEnabled(false);
    }
    m_from->setObjectName(QStringLiteral("fromDate"));
    m_from->setAccessibleName(tr("开始日期"));
    m_to->setObjectName(QStringLiteral("toDate"));
    m_to->setAccessibleName(tr("结束日期"));
    m_period = new LabelledComboBox(this);
    m_period->setObjectName(QStringLiteral("period"));
    m_period->setAccessibleName(tr("分组"));
    m_period->addItem(tr("按日"), int(review::Period::Day));
    m_period->addItem(tr("按周"), int(review::Period::Week));
    m_period->addItem(tr("按月"), int(review::Period::Month));
    m_aspect = new LabelledComboBox(this);
    m_aspect->setObjectName(QStringLiteral("aspect"));
    m_aspect->setAccessibleName(tr("内容"));
    m_aspect->addItem(tr("计划与估计"), int(review::Aspect::Plan));
    m_aspect->addItem(tr("按标签"), int(review::Aspect::Tags));
    m_aspect->addItem(tr("打扰"), int(review::Aspect::Interruptions));
    m_aspect->addItem(tr("精力与愉悦"), int(review::Aspect::Ratings));
    m_aspect->addItem(tr("一天中的精力与愉悦"), int(review::Aspect::Hours));
    m_aspect->addItem(tr("番茄类型"), int(review::Aspect::Types));
    m_export = new RoundButton(tr("导出 CSV"), RoundButton::Kind::Info, this);
    m_export->setObjectName(QStringLiteral("exportCsv"));
    m_export->setFixedHeight(28);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    bar->addWidget(m_aspect);
    bar->addWidget(m_range);
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("–"), this));
    bar->addWidget(m_to);
    bar->addWidget(m_period);
    bar->addStretch();
    bar->addWidget(m_export);

    // The range's headline figures: a large number over its name.
    auto* figures = new QHBoxLayout;
    figures->setSpacing(32);
    // Names, object names and the texts from headlineTexts() are matched by position, so the three
    // must keep the same order. The names are kept as a member because refresh() puts them into
    // the accessible names.
    m_figureNames = {tr("准确度（实际÷首次估计）"), tr("每个番茄的打扰"), tr("完成的番茄")};
    const std::array<const char*, 3> figureIds{"accuracyFigure", "interruptionsFigure",
                                               "doneFigure"};
    for (std::size_t i = 0; i < m_figures.size(); ++i) {
        auto* block = new QVBoxLayout;
        block->setSpacing(0);
        m_figures[i] = new QLabel(this);
        m_figures[i]->setObjectName(QString::fromLatin1(figureIds[i]));
        QFont large = m_figures[i]->font();
        large.setPixelSize(22);
        large.setBold(true);
        m_figures[i]->setFont(large);
        auto* name = new QLabel(m_figureNames[i], this);
        QPalette grey = name->palette();
        grey.setColor(QPalette::WindowText, themeColor(u"--color-text-secondary"));
        name->setPalette(grey);
        block->addWidget(m_figures[i]);
        block->addWidget(name);
        figures->addLayout(block);
    }
    figures->addStretch();

    m_problem = new QLabel(this);
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: %1;").arg(themeColor(u"--color-red").name()));
    m_problem->hide();

    m_model = new QStandardItemModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("reviewTable"));
    m_table->setModel(m_model);
    m_table->setAccessibleName(tr("回顾表格"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    // Each column as wide as its figures and its name; none takes the rest.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(false);

    auto* split = new QSplitter(Qt::Vertical, this);
    // An empty std::function would throw when called, so it is tested first. The factory may also
    // return null, and both cases end at the label below, with the table unaffected.
    if (charts) {
        m_chart = charts(split);
    }
    if (m_chart) {
        m_chart->widget()->setAccessibleName(tr("回顾图表"));
        split->addWidget(m_chart->widget());
    } else {
        auto* none = new QLabel(tr("图表无法显示：图表模块没有加载。表格仍然完整。"), split);
        none->setAlignment(Qt::AlignCenter);
        split->addWidget(none);
    }
    split->addWidget(m_table);
    // Spare height is shared 3 to 2 between the chart, or the label in its place, and the table.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(bar);
    column->addLayout(figures);
    column->addWidget(m_problem);
    column->addWidget(split, 1);

    // activated comes only from the user's choice, not from setCurrentIndex(), so code can move a
    // box without setting off a second refresh. The aspect handler below relies on this when it
    // switches to weeks.
    connect(m_range, &QComboBox::activated, this, &ReviewView::chooseRange);
    for (QDateEdit* edit : {m_from, m_to}) {
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            // With a fixed range the dates follow the range box, and chooseRange() does the
            // refresh itself.
            if (m_range->currentIndex() == customRange) {
                refresh();
            }
        });
    }
    connect(m_period, &QComboBox::activated, this, &ReviewView::refresh);
    connect(m_aspect, &QComboBox::activated, this, [this] {
        // Types read best week by week.
        if (m_aspect->currentData().toInt() == int(review::Aspect::Types) &&
            m_period->currentData().toInt() == int(review::Period::Day)) {
            m_period->setCurrentIndex(1);
        }
        refresh();
    });
    connect(m_export, &QPushButton::clicked, this, &ReviewView::exportCsv);
    // Fills in the dates for the preselected 30 days. The refresh() at its end returns early, as
    // nothing is loaded yet.
    chooseRange(m_range->currentIndex());
}

// Members are destroyed before the QWidget base deletes the child widgets, so m_chart goes while
// the splitter it was made in still exists.
ReviewView::~ReviewView() = default;

void ReviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The lists are read again only when the store changed since.
    if (!m_loaded || m_store.revision() != m_revision) {
        reload();
    }
}

void ReviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The chart keeps a third of the page at least; the splitter gives it more.
    if (m_chart) {
        // On a page 900 px high the minimum is 300 px; below 660 px the floor of 220 px takes
        // over.
        m_chart->widget()->setMinimumHeight(std::max(220, height() / 3));
    }
}

void ReviewView::reload()
{
    // Taken before the lists are read, so a revision that moves on afterwards differs from the one
    // kept here and the next show reads again.
    m_revision = m_store.revision();
    m_loaded = true;
    m_lists = review::readReviewLists(m_store);
    // The figures are cached by range alone. Without this reset, new lists under an unchanged
    // range would keep the old figures.
    m_totalRange.reset();
    m_problem->setVisible(!m_lists.readError.isEmpty());
    m_problem->setText(tr("部分数据无法读取（%1），没有计入。").arg(m_lists.readError));
    refresh();
}

// Sets the two dates for a fixed range, or opens them for editing. Choosing "custom" leaves the
// dates as they stand, so the user starts from the range shown before.
void ReviewView::chooseRange(int index)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
    const bool custom = index == customRange;
    m_from->setEnabled(custom);
    m_to->setEnabled(custom);
    if (!custom) {
        // Both dates change as one step: the edits stay silent, so no listener sees a new end date
        // with the old start date.
        const QSignalBlocker quietFrom(m_from);
        const QSignalBlocker quietTo(m_to);
        m_to->setDate(today);
        // Today counts as one of the days, hence the 1: for 7 days on the 10th, adding 1 - 7 = -6
        // gives the 4th, and the 4th to the 10th are seven days.
        m_from->setDate(today.addDays(1 - m_range->itemData(index).toInt()));
    }
    refresh();
}

// Rebuilds the table, figures and chart from the lists already in memory. It does not look at the
// store's revision, so changes in the store show up only after reload().
void ReviewView::refresh()
{
    if (!m_loaded) {
        return; // read when first shown
    }
    QHash<qint64, QString> names;
    for (const Tag& tag : m_tags.tags()) {
        names.insert(tag.id, tag.name);
    }
    review::ReviewQuery query;
    query.aspect = review::Aspect(m_aspect->currentData().toInt());
    query.period = review::Period(m_period->currentData().toInt());
    query.from = m_from->date();
    query.to = m_to->date();
    m_shown = review::buildReviewTable(m_lists, names, query);
    // For these two aspects the grouping box is switched off but keeps its value, which still goes
    // into the query and is there again when another aspect is chosen.
    m_period->setEnabled(query.aspect != review::Aspect::Tags &&
                         query.aspect != review::Aspect::Hours);

    // clear() removes the header labels along with the rows, so they are set again each time. The
    // model takes ownership of the items given to it below.
    m_model->clear();
    m_model->setHorizontalHeaderLabels(m_shown.header);
    m_model->setRowCount(int(m_shown.rows.size()));
    for (int r = 0; r < m_shown.rows.size(); ++r) {
        const QStringList& row = m_shown.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            auto* item = new QStandardItem(row[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            m_model->setItem(r, c, item);
        }
    }
    // An empty m_totalRange differs from any pair, so the first refresh after a reload computes
    // the figures. Changing only the aspect or the grouping leaves the range equal and reuses
    // them.
    if (m_totalRange != std::pair(query.from, query.to)) {
        m_total = review::rangeTotal(m_lists, query.from, query.to);
        m_totalRange = std::pair(query.from, query.to);
    }
    const std::array<QString, 3> values = review::headlineTexts(m_total);
    for (std::size_t i = 0; i < m_figures.size(); ++i) {
        m_figures[i]->setText(values[i]);
        // The number alone would tell a screen reader little, so its name is read with it.
        m_figures[i]->setAccessibleName(m_figureNames[i] + u' ' + values[i]);
    }
    if (m_chart) {
        m_chart->show(chartData(m_shown));
    }
}

// Writes the table as last shown, with its current aspect, grouping and range, without reading the
// store again. A cancelled dialog gives an empty path and ends here quietly.
void ReviewView::exportCsv()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name =
        QStringLiteral("hourbloom-review-%1.csv")
            .arg(QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date().toString(Qt::ISODate));
    const QString path = QFileDialog::getSaveFileName(this, tr("导出 CSV"), folder + u'/' + name,
                                                      tr("CSV 文件 (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing or committing fails, an existing file keeps its old content and the one warning
    // below covers all three.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(review::csv(m_shown.header, m_shown.rows)) < 0 || !file.commit()) {
        QMessageBox::warning(
            this, tr("导出 CSV"),
            tr("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

} // namespace hourbloom::ui
