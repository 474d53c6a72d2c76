// The search page over a plan kept for years (5,000 todos, 2,000 schedules)
// and 2,000 task records of a few hundred words: opening the page against its
// opening on an empty store, the first search, and a keystroke to updated,
// painted results; on a quiet machine, then with the other core busy.

#include "BulkPlan.h"
#include "BusyCore.h"
#include "PageBench.h"
#include "Timing.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StorageKeys.h"
#include "ui/review/SearchCard.h"
#include "ui/review/SearchView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace hourbloom;
using namespace hourbloom::ui;
using namespace benchtiming;

namespace {

// A diary entry of about three hundred words, different for each record.
QString notes(int i)
{
    QStringList lines{QStringLiteral("## 第 %1 天的笔记").arg(i)};
    for (int p = 0; p < 12; ++p) {
        lines.append(QStringLiteral("- [x] 读完第 %1 节，整理 **关键结论** 和 `softmax` 的推导，"
                                    "记下 review item %2 and notes on attention number %3")
                         .arg(p)
                         .arg(i * 13 + p)
                         .arg(i % 97));
    }
    lines.append(QStringLiteral("> 先理解，再记忆。"));
    return lines.join(u'\n');
}

void addTaskRecords(KeyValueStore& store)
{
    const QJsonArray todos = QJsonDocument::fromJson(*store.read(StorageKeys::TODO).utf8).array();
    QJsonArray records;
    for (int i = 0; i < 2000; ++i) {
        const QJsonObject todo = todos[i * 2].toObject();
        records.append(QJsonObject{
            {QStringLiteral("id"), double(9'000'000 + i)},
            {QStringLiteral("activityTitle"), todo.value(QStringLiteral("activityTitle"))},
            {QStringLiteral("source"), QStringLiteral("todo")},
            {QStringLiteral("sourceId"), todo.value(QStringLiteral("id"))},
            {QStringLiteral("description"), notes(i)}});
    }
    (void)store.setUtf8(StorageKeys::TASK, QJsonDocument(records).toJson(QJsonDocument::Compact));
}

struct Figures
{
    double emptyOpen;
    double open;
    double firstSearch;
    double keystroke;
    double fill;
};

Figures measure(KeyValueStore& empty, KeyValueStore& store)
{
    Figures f{};
    // Pages are closed after the timing: closing is not opening. The empty
    // and the full store in turns, so both see the same machine.
    std::vector<std::unique_ptr<SearchView>> opened;
    std::vector<double> emptyTimes, times;
    for (int i = 0; i < 11; ++i) {
        for (KeyValueStore* on : {&empty, &store}) {
            QElapsedTimer timer;
            timer.start();
            opened.push_back(std::make_unique<SearchView>(*on));
            opened.back()->resize(1000, 700);
            opened.back()->show();
            opened.back()->repaint();
            (on == &empty ? emptyTimes : times).push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    opened.clear();
    std::sort(emptyTimes.begin(), emptyTimes.end());
    std::sort(times.begin(), times.end());
    f.emptyOpen = median(emptyTimes);
    f.open = median(times);

    SearchView page(store);
    page.resize(1000, 700);
    page.show();
    QCoreApplication::processEvents();
    // The first word comes a moment after the page opened.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    QElapsedTimer first;
    first.start();
    page.field().setText(QStringLiteral("attention number 4"));
    page.repaint();
    f.firstSearch = double(first.nsecsElapsed()) / 1e6;

    // Typing: one character more or less each time, the results painted.
    const QStringList typed{QStringLiteral("attention number 42"),
                            QStringLiteral("attention number 4"),
                            QStringLiteral("关键"),
                            QStringLiteral("关键结"),
                            QStringLiteral("活动 49"),
                            QStringLiteral("活动 499"),
                            QStringLiteral("review item 1"),
                            QStringLiteral("review item 12")};
    f.keystroke = medianMs(41, [&](int i) {
        page.field().setText(typed[i % typed.size()]);
        page.repaint();
    });
    // The rest of a page of cards, made while the user reads.
    f.fill = medianMs(9, [&](int i) {
        page.field().setText(typed[(i + 1) % typed.size()]);
        while (page.property("filling").toBool()) {
            QCoreApplication::processEvents();
        }
        page.repaint();
    });
    return f;
}

void report(const char* when, const Figures& f)
{
    const double ratio = f.open / f.emptyOpen;
    std::printf("%s: search page opened with two years: %6.2f ms, on an empty store %6.2f ms, "
                "%.2f of it (target at most 1.20: %s)\n",
                when, f.open, f.emptyOpen, ratio, verdict(ratio <= 1.2));
    std::printf("%s: the first keystroke, 0.3 s after:   %6.2f ms, painted (target at most 16 ms: "
                "%s)\n",
                when, f.firstSearch, verdict(f.firstSearch <= 16));
    std::printf("%s: a keystroke to updated results:     %6.2f ms, painted (target at most 16 ms: "
                "%s)\n",
                when, f.keystroke, verdict(f.keystroke <= 16));
    std::printf("%s: a whole page of %d cards:           %6.2f ms\n", when, SearchView::pageSize,
                f.fill);
}

} // namespace

int main(int argc, char** argv)
{
    const PageBench bench(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir emptyDir;
    auto context = bulkplan::openFilled(dir.path());
    QString error;
    auto emptyContext = AppContext::open(emptyDir.filePath(QStringLiteral("empty.sqlite3")),
                                         std::make_unique<SystemClock>(), &error);
    if (!context || !emptyContext) {
        return 1;
    }
    KeyValueStore& store = context->store();
    addTaskRecords(store);

    report("quiet", measure(emptyContext->store(), store));
    {
        const BusyCore busy;
        report("the other core busy", measure(emptyContext->store(), store));
    }
    return 0;
}
