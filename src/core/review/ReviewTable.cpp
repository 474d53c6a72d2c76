/*
 * Turns the figures of overTime, byTag and byHour into cells ready to show, together with the
 * chart drawn from the same numbers. buildReviewTable picks the source by the query's aspect and,
 * in one loop over its rows, writes the formatted cells, the chart's categories and the
 * unformatted chart values, so category and value share an index. rangeTotal and headlineTexts
 * serve the few figures above the chart and go through the same formatting. Nothing is kept
 * between calls.
 */
#include "core/review/ReviewTable.h"

#include <algorithm>

namespace hourbloom::review {

namespace {

// The table's texts, translated under one context.
class Texts final
{
    // Gives the class a static tr() without making it a QObject. The name in brackets is the
    // context translations are looked up under, so changing it loses them.
    Q_DECLARE_TR_FUNCTIONS(ReviewTable)
};

// Formats numbers in one locale. A value that does not exist becomes "-", which keeps it apart
// from a real zero.
class Cells
{
public:
    explicit Cells(const QLocale& locale) : m_locale(locale) {}

    // Six significant digits without trailing zeros, so halves show only where there are some:
    // 12.5 stays "12.5" and 12 is "12" in an English locale.
    QString count(double value) const { return m_locale.toString(value, 'g', 6); }
    QString decimal(std::optional<double> value) const
    {
        return value ? m_locale.toString(*value, 'f', 2) : QStringLiteral("-");
    }
    // Takes a share, not a percentage: 0.254 is written as 25%.
    QString percent(std::optional<double> value) const
    {
        return value ? m_locale.toString(*value * 100, 'f', 0) + u'%' : QStringLiteral("-");
    }

private:
    // A reference, so the locale must outlive the Cells. Here each Cells is a local of a function
    // that received the locale as a parameter.
    const QLocale& m_locale;
};

// Takes no locale: the pattern is fixed, so a week starting on 4 March 2024 reads "2024-03-04" and
// that month "2024-03".
QString periodLabel(QDate start, Period period)
{
    return start.toString(period == Period::Month ? QStringLiteral("yyyy-MM")
                                                  : QStringLiteral("yyyy-MM-dd"));
}

// The seven cells after a row's label, shared by the Plan and Tags tables. Their order must match
// the titles in planHeader; change both together.
QStringList planColumns(const Figures& f, const Cells& c)
{
    return {QString::number(f.todosPlanned),
            QString::number(f.todosDone),
            c.count(f.firstEstimate),
            c.count(f.reestimates),
            c.count(f.real),
            c.decimal(f.accuracy()),
            c.percent(f.reestimatedShare())};
}

QStringList planHeader(const QString& first)
{
    return {first,
            Texts::tr("计划"),
            Texts::tr("完成"),
            Texts::tr("首次估计"),
            Texts::tr("追加估计"),
            Texts::tr("实际番茄"),
            Texts::tr("准确度（实际÷首次估计）"),
            Texts::tr("需再估计的待办")};
}

} // namespace

// The result is as long as the input, with empty strings for labels left out, so its positions
// still match the chart's categories.
QStringList thinnedLabels(const QStringList& labels, int most)
{
    const qsizetype count = labels.size();
    // The second test also keeps the division below from dividing by zero.
    if (count <= most || most < 1) {
        return labels;
    }
    // Evenly from the newest back, half a step in from either end: a label
    // wider than its day spans the unwritten days beside it, never past the axis.
    const qsizetype step = (count + most - 1) / most;
    // The step is count / most rounded up. With 30 labels and at most 12, it is (30 + 11) / 12 =
    // 3, and half a step is 1: positions 28, 25 and so on down to 1 are written, ten labels, while
    // 0 and 29 stay empty.
    QStringList shown(count);
    for (qsizetype i = count - 1 - step / 2; i >= step / 2 && i > 0; i -= step) {
        shown[i] = labels[i];
    }
    return shown;
}

Figures rangeTotal(const ReviewLists& lists, QDate from, QDate to)
{
    Figures total;
    // Months are the coarsest period, so there are the fewest rows to add. Figures holds sums and
    // counts rather than averages, which is why ratios can still be taken from the total.
    for (const PeriodRow& row : overTime(lists.todos, lists.tasks, from, to, Period::Month)) {
        total.add(row.figures);
    }
    return total;
}

std::array<QString, 3> headlineTexts(const Figures& total, const QLocale& locale)
{
    const Cells cells(locale);
    // The two ratios show "-" when the range gives no value for them; the pomodoros are a plain
    // sum and always show a number.
    return {cells.decimal(total.accuracy()), cells.decimal(total.interruptionsPerPomodoro()),
            cells.count(total.real)};
}

ReviewTable buildReviewTable(const ReviewLists& lists, const QHash<qint64, QString>& tagNames,
                             const ReviewQuery& query, const QLocale& locale)
{
    const Cells cells(locale);
    ReviewTable table;
    switch (query.aspect) {
    case Aspect::Plan:
    case Aspect::Interruptions:
    case Aspect::Ratings:
    case Aspect::Types: {
        const QList<PeriodRow> rows =
            overTime(lists.todos, lists.tasks, query.from, query.to, query.period);
        // Values of up to three chart lines, one entry per row, oldest first. What each holds
        // depends on the aspect, and c is filled for Types only. An entry may be empty where a
        // ratio has no value.
        QList<std::optional<double>> a, b, c;
        for (const PeriodRow& row : rows) {
            const Figures& f = row.figures;
            const QString label = periodLabel(row.start, query.period);
            // The chart's axis is narrow: the year is left out there.
            table.categories << (query.period == Period::Month
                                     ? label
                                     : row.start.toString(QStringLiteral("MM-dd")));
            switch (query.aspect) {
            case Aspect::Plan:
                table.rows << (QStringList{label} + planColumns(f, cells));
                a << f.firstEstimate;
                b << f.real;
                break;
            case Aspect::Interruptions: {
                // Without real pomodoros there is nothing to divide by, so the result is empty:
                // "-" in the table and no value in the chart. 3 interruptions in 4 pomodoros give
                // 0.75.
                const auto per = [&f](int n) {
                    return f.real > 0 ? std::optional<double>(n / f.real) : std::nullopt;
                };
                table.rows << QStringList{label,
                                          QString::number(f.internalInterruptions),
                                          QString::number(f.externalInterruptions),
                                          cells.count(f.real),
                                          cells.decimal(per(f.internalInterruptions)),
                                          cells.decimal(per(f.externalInterruptions))};
                a << per(f.internalInterruptions);
                b << per(f.externalInterruptions);
                break;
            }
            case Aspect::Ratings:
                // Each average stands beside the number of records it rests on.
                table.rows << QStringList{
                    label, cells.decimal(f.averageEnergy()), QString::number(f.energyCount),
                    cells.decimal(f.averageReward()), QString::number(f.rewardCount)};
                a << f.averageEnergy();
                b << f.averageReward();
                break;
            // Only Types gets here, as the outer switch lets in just the four aspects over time. A
            // new aspect added to that group needs its own case here and in the switch below.
            default:
                table.rows << QStringList{label, cells.count(f.realTomatoes),
                                          cells.count(f.realGrapes), cells.count(f.realCherries)};
                a << f.realTomatoes;
                b << f.realGrapes;
                c << f.realCherries;
                break;
            }
        }
        // Today's row on top; the chart still reads left to right.
        std::reverse(table.rows.begin(), table.rows.end());
        switch (query.aspect) {
        case Aspect::Plan:
            table.header = planHeader(Texts::tr("日期"));
            table.chart = ReviewTable::Chart::Bars;
            table.wholeCounts = true;
            table.lines = {{Texts::tr("首次估计"), QStringLiteral("--color-blue"), a},
                           {Texts::tr("实际番茄"), QStringLiteral("--color-red"), b}};
            break;
        // The chart stays at its defaults, Lines and no whole-number axis, because the values are
        // ratios. Ratings does the same for its averages.
        case Aspect::Interruptions:
            table.header = {Texts::tr("日期"),
                            Texts::tr("内部打扰"),
                            Texts::tr("外部打扰"),
                            Texts::tr("实际番茄"),
                            Texts::tr("每个番茄的内部打扰"),
                            Texts::tr("每个番茄的外部打扰")};
            table.lines = {{Texts::tr("内部打扰"), QStringLiteral("--color-purple"), a},
                           {Texts::tr("外部打扰"), QStringLiteral("--color-orange"), b}};
            break;
        case Aspect::Ratings:
            table.header = {Texts::tr("日期"), Texts::tr("平均精力值"), Texts::tr("精力记录"),
                            Texts::tr("平均愉悦值"), Texts::tr("愉悦记录")};
            table.lines = {{Texts::tr("精力值"), QStringLiteral("--color-green"), a},
                           {Texts::tr("愉悦值"), QStringLiteral("--color-orange"), b}};
            break;
        default:
            table.header = {Texts::tr("日期"), QStringLiteral("🍅"), QStringLiteral("🍇"),
                            QStringLiteral("🍒")};
            table.chart = ReviewTable::Chart::StackedBars;
            table.wholeCounts = true;
            // The stack follows the order of the columns, so each line must get the list filled
            // from its own column above.
            table.lines = {{QStringLiteral("🍅"), QStringLiteral("--color-red"), a},
                           {QStringLiteral("🍇"), QStringLiteral("--color-purple"), b},
                           {QStringLiteral("🍒"), QStringLiteral("--color-orange"), c}};
            break;
        }
        break;
    }
    case Aspect::Tags: {
        QList<std::optional<double>> real, first;
        for (const TagRow& row : byTag(lists.todos, lists.activities, query.from, query.to)) {
            const QString name =
                row.tagId == 0
                    ? Texts::tr("无标签")
                    : tagNames.value(row.tagId, Texts::tr("已删除的标签 %1").arg(row.tagId));
            table.rows << (QStringList{name} + planColumns(row.figures, cells));
            table.categories << name;
            first << row.figures.firstEstimate;
            real << row.figures.real;
        }
        table.header = planHeader(Texts::tr("标签"));
        table.chart = ReviewTable::Chart::Bars;
        table.wholeCounts = true;
        table.lines = {{Texts::tr("首次估计"), QStringLiteral("--color-blue"), first},
                       {Texts::tr("实际番茄"), QStringLiteral("--color-red"), real}};
        break;
    }
    case Aspect::Hours: {
        QList<std::optional<double>> energy, reward;
        for (const HourRow& row : byHour(lists.tasks, query.from, query.to)) {
            // Pads the hour to two digits: 9 becomes "09:00".
            const QString label = QStringLiteral("%1:00").arg(row.hour, 2, 10, QLatin1Char('0'));
            table.rows << QStringList{label, cells.decimal(row.figures.averageEnergy()),
                                      QString::number(row.figures.energyCount),
                                      cells.decimal(row.figures.averageReward()),
                                      QString::number(row.figures.rewardCount)};
            table.categories << label;
            energy << row.figures.averageEnergy();
            reward << row.figures.averageReward();
        }
        // Same columns as Ratings but for the first. These rows are not reversed, and query.period
        // plays no part.
        table.header = {Texts::tr("时段"), Texts::tr("平均精力值"), Texts::tr("精力记录"),
                        Texts::tr("平均愉悦值"), Texts::tr("愉悦记录")};
        table.lines = {{Texts::tr("精力值"), QStringLiteral("--color-green"), energy},
                       {Texts::tr("愉悦值"), QStringLiteral("--color-orange"), reward}};
        break;
    }
    }
    // Done last, for every aspect alike, as it needs the complete categories.
    table.axisLabels = thinnedLabels(table.categories);
    return table;
}

} // namespace hourbloom::review
