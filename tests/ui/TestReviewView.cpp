#include "ContextFixture.h"
#include "FindChild.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/TagStore.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StorageKeys.h"
#include "ui/kit/RoundButton.h"
#include "ui/review/ReviewView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace hourbloom;
using namespace hourbloom::ui;
using namespace Qt::StringLiterals;

namespace {

// Keeps what the page asked the chart to draw.
class RecordingChart final : public ReviewChart
{
public:
    explicit RecordingChart(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* widget() override { return m_widget; }
    void show(const ReviewChartData& data) override { shown.append(data); }

    QList<ReviewChartData> shown;

private:
    QWidget* m_widget;
};

// Acts on the modal dialog of type T once it is open, as the user would;
// a bounded wait, in case the dialog opens a few turns of the loop later.
template <typename T> void whenOpen(const std::function<void(T&)>& act, int tries = 500)
{
    QTimer::singleShot(10, [act, tries] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            act(*dialog);
        } else if (tries > 0) {
            whenOpen<T>(act, tries - 1);
        }
    });
}

// Types the path into the save dialog about to open and saves.
void saveAs(const QString& path, const std::function<void()>& afterwards = {})
{
    whenOpen<QFileDialog>([path, afterwards](QFileDialog& dialog) {
        auto& name = child<QLineEdit>(dialog, u"fileNameEdit"_s);
        name.setText(path);
        if (afterwards) {
            afterwards();
        }
        QTest::keyClick(&name, Qt::Key_Return);
    });
}

struct Review
{
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-16T10:00:00")};
    RecordingChart* chart = nullptr;
    std::unique_ptr<ReviewView> page;

    Review()
    {
        // Two todos three days ago, one of them finished over its estimate.
        const QString todos =
            u"[{\"id\":%1,\"activityId\":1,\"estPomo\":[2,1],\"realPomo\":[2,2],"
            u"\"status\":\"done\",\"pomoType\":\"🍅\"},"
            u"{\"id\":%2,\"activityId\":2,\"estPomo\":[1],\"realPomo\":[0],"
            u"\"status\":\"ongoing\",\"pomoType\":\"🍅\"}]"_s.arg(at("2026-12-13T09:00:00"))
                .arg(at("2026-12-13T09:01:00"));
        const QString activities = u"[{\"id\":1,\"class\":\"T\",\"title\":\"A\",\"tagIds\":[1]},"
                                   u"{\"id\":2,\"class\":\"T\",\"title\":\"B\"}]"_s;
        QVERIFY(fixture.context->store().set(StorageKeys::TODO, todos));
        QVERIFY(fixture.context->store().set(StorageKeys::ACTIVITY, activities));
        page = std::make_unique<ReviewView>(fixture.context->store(), fixture.context->tags(),
                                            *fixture.clock, [this](QWidget* parent) {
                                                auto made =
                                                    std::make_unique<RecordingChart>(parent);
                                                chart = made.get();
                                                return made;
                                            });
        page->resize(1000, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    QComboBox& field(const QString& name) const { return child<QComboBox>(*page, name); }
    QDateEdit& date(const QString& name) const { return child<QDateEdit>(*page, name); }
    QAbstractItemModel& table() const
    {
        return *child<QTableView>(*page, u"reviewTable"_s).model();
    }
    QString cell(int row, int column) const { return table().index(row, column).data().toString(); }
    void exportCsv() const
    {
        QTest::mouseClick(&child<RoundButton>(*page, u"exportCsv"_s), Qt::LeftButton);
    }
    void choose(QComboBox& box, int index) const
    {
        box.setCurrentIndex(index);
        Q_EMIT box.activated(index);
    }
};

} // namespace

class TestReviewView final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The last 30 days, one row a day and today's on top, read when the page
    // is first shown; the chart reads left to right.
    void theLastThirtyDays()
    {
        Review r;
        QCOMPARE(r.table().rowCount(), 30);
        QCOMPARE(r.cell(0, 0), u"2026-12-16"_s);
        QCOMPARE(r.cell(3, 0), u"2026-12-13"_s);
        QCOMPARE(r.cell(3, 1), u"2"_s);    // planned
        QCOMPARE(r.cell(3, 2), u"1"_s);    // done
        QCOMPARE(r.cell(3, 3), u"3"_s);    // first estimates
        QCOMPARE(r.cell(3, 4), u"1"_s);    // added later
        QCOMPARE(r.cell(3, 5), u"4"_s);    // real
        QCOMPARE(r.cell(3, 6), u"2.00"_s); // 4 real for 2 estimated, finished
        QCOMPARE(r.cell(3, 7), u"50%"_s);
        QVERIFY(r.chart);
        const ReviewChartData& drawn = r.chart->shown.last();
        QCOMPARE(drawn.kind, ReviewChartData::Kind::Bars);
        QCOMPARE(drawn.categories.size(), 30);
        QCOMPARE(drawn.series.size(), 2);
        QCOMPARE(drawn.series[1].values[26], std::optional<double>(4));
        // A few dates under the chart, the newest near the end; pomodoros are whole.
        QCOMPARE(drawn.axisLabels.size(), 30);
        QVERIFY(drawn.axisLabels.count(QString()) >= 30 - review::maxAxisLabels);
        QCOMPARE(drawn.axisLabels[28], u"12-15"_s);
        QVERIFY(drawn.wholeCounts);
        // The range in three figures above the chart.
        QCOMPARE(child<QLabel>(*r.page, u"accuracyFigure"_s).text(), u"2.00"_s);
        QCOMPARE(child<QLabel>(*r.page, u"interruptionsFigure"_s).text(), u"0.00"_s);
        QCOMPARE(child<QLabel>(*r.page, u"doneFigure"_s).text(), u"4"_s);
        // The chart keeps a third of the page; no column takes the width that is left.
        QVERIFY(r.chart->widget()->height() >= r.page->height() / 3);
        const auto& view = child<QTableView>(*r.page, u"reviewTable"_s);
        QVERIFY(!view.horizontalHeader()->stretchLastSection());
        QVERIFY(view.columnWidth(7) < 2 * view.horizontalHeader()->sectionSizeHint(7));
    }

    void rangesPeriodsAndAspects()
    {
        Review r;
        r.choose(r.field(u"range"_s), 0); // the last 7 days
        QCOMPARE(r.table().rowCount(), 7);
        QVERIFY(!r.date(u"fromDate"_s).isEnabled());

        r.choose(r.field(u"range"_s), 3); // chosen by hand
        QVERIFY(r.date(u"fromDate"_s).isEnabled());
        r.date(u"fromDate"_s).setDate(QDate(2026, 12, 1));
        r.date(u"toDate"_s).setDate(QDate(2026, 12, 31));
        QCOMPARE(r.table().rowCount(), 31);
        r.choose(r.field(u"period"_s), 2); // by month
        QCOMPARE(r.table().rowCount(), 1);
        QCOMPARE(r.cell(0, 0), u"2026-12"_s);

        r.choose(r.field(u"aspect"_s), 1); // by tag
        QVERIFY(!r.field(u"period"_s).isEnabled());
        QCOMPARE(r.table().rowCount(), 2);
        QCOMPARE(r.cell(0, 0), u"无标签"_s);
        QCOMPARE(r.cell(1, 0), r.fixture.context->tags().tags().constFirst().name);

        r.choose(r.field(u"aspect"_s), 5); // pomodoro types, week by week
        QCOMPARE(r.chart->shown.last().kind, ReviewChartData::Kind::StackedBars);
        QCOMPARE(r.table().headerData(1, Qt::Horizontal).toString(), u"🍅"_s);
    }

    // The shown table as CSV: a byte-order mark, then the table as it reads.
    void exportsTheShownTable()
    {
        Review r;
        QTemporaryDir folder;
        const QString path = folder.filePath(u"review.csv"_s);
        saveAs(path);
        r.exportCsv();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(text.mid(3)).split(u"\r\n"_s);
        QCOMPARE(lines.size(), 32); // the header, 30 days, and the end of the last line
        QVERIFY(lines[0].startsWith(u"日期,计划,完成"_s));
        QVERIFY(lines[4].startsWith(u"2026-12-13,2,1,3,1,4,2.00,50%"_s));
        // A folder that cannot be written is said, not hidden.
        const QString missing = folder.filePath(u"missing/review.csv"_s);
        QString said;
        saveAs(missing, [&said] {
            whenOpen<QMessageBox>([&said](QMessageBox& box) {
                said = box.text();
                box.button(QMessageBox::Ok)->click();
            });
        });
        r.exportCsv();
        QVERIFY(!QFile::exists(missing));
        const QString cannot = u"无法写入 %1："_s.arg(QDir::toNativeSeparators(missing));
        QVERIFY2(said.startsWith(cannot), qPrintable(said));
        const QString error = said.mid(cannot.size());
        QVERIFY(!error.isEmpty());
    }

    // A store changed elsewhere is read again when the page comes back.
    void readsAgainWhenTheStoreChanged()
    {
        Review r;
        r.page->hide();
        QVERIFY(r.fixture.context->store().set(StorageKeys::TODO, u"[]"_s));
        r.page->show();
        QCOMPARE(r.cell(26, 1), u"0"_s);
    }
};

HOURBLOOM_TEST_MAIN(TestReviewView, QApplication)
#include "TestReviewView.moc"
