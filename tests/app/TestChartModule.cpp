/*
 * Loads the chart module from a file and has it draw, then asks for a chart where no module can be
 * loaded. ChartModule hands out a factory; called with a parent widget, it returns a chart the
 * caller owns, or null, and the chart draws whatever data is passed to show.
 */
#include "TestMain.h"
#include "app/ChartModule.h"

#include <QApplication>

using namespace hourbloom;
using namespace Qt::StringLiterals;

// The review's charts come from a module loaded when first asked for.
class TestChartModule final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsEveryKindOfChart_data()
    {
        QTest::addColumn<ui::ReviewChartData::Kind>("kind");
        QTest::newRow("bars") << ui::ReviewChartData::Kind::Bars;
        QTest::newRow("stacked bars") << ui::ReviewChartData::Kind::StackedBars;
        QTest::newRow("lines with gaps") << ui::ReviewChartData::Kind::Lines;
    }
    void drawsEveryKindOfChart()
    {
        QFETCH(ui::ReviewChartData::Kind, kind);
        // Declared first so that it is destroyed last: the chart, whose code comes from the
        // module, goes before it.
        ChartModule module(QString::fromUtf8(HOURBLOOM_CHART_MODULE));
        QWidget window;
        window.resize(600, 300);
        std::unique_ptr<ui::ReviewChart> chart = module.factory()(&window);
        QVERIFY(chart);
        QCOMPARE(chart->widget()->parentWidget(), &window);
        ui::ReviewChartData data;
        data.kind = kind;
        data.categories = QStringList{u"12-14"_s, u"12-15"_s, u"12-16"_s};
        // One entry for each of the three categories, with nullopt where a day has no value: once
        // in the middle and once at the start.
        data.series = {{u"一"_s, Qt::red, {1.0, std::nullopt, 3.0}},
                       {u"二"_s, Qt::blue, {std::nullopt, 2.0, 2.0}}};
        data.background = Qt::white;
        data.text = Qt::black;
        data.grid = Qt::gray;
        chart->show(data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Shown again with nothing: the old series go, nothing is left over.
        chart->show(ui::ReviewChartData{});
        QVERIFY(!chart->widget()->grab().isNull());
    }

    void aMissingModuleGivesNoChart()
    {
        ChartModule module(u"/nonexistent/hourbloom_charts.so"_s);
        // Covers a single warning, and fails the test if none comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"charts are not shown"_s));
        QWidget window;
        QVERIFY(!module.factory()(&window));
        QVERIFY(!module.factory()(&window)); // said once
    }
};

HOURBLOOM_TEST_MAIN(TestChartModule, QApplication)
#include "TestChartModule.moc"
