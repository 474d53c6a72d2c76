// The search page over a plan kept for years (5,000 todos, 2,000 schedules)
// and 2,000 task records of a few hundred words: opening the page, the first
// search (which reads the store), and a keystroke to updated, painted results.

#include "BulkPlan.h"
#include "PageBench.h"
#include "Timing.h"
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

} // namespace

int main(int argc, char** argv)
{
    const PageBench bench(argc, argv);
    QTemporaryDir dir;
    auto context = bulkplan::openFilled(dir.path());
    if (!context) {
        return 1;
    }
    KeyValueStore& store = context->store();
    addTaskRecords(store);

    // Pages are closed after the timing: closing is not opening.
    std::vector<std::unique_ptr<SearchView>> opened;
    const double open = medianMs(11, [&](int) {
        opened.push_back(std::make_unique<SearchView>(store));
        opened.back()->resize(1000, 700);
        opened.back()->show();
        opened.back()->repaint();
    });
    opened.clear();

    SearchView page(store);
    page.resize(1000, 700);
    page.show();
    QCoreApplication::processEvents();
    // The first word comes a moment after the page opened.
    QThread::msleep(300);
    QElapsedTimer first;
    first.start();
    page.field().setText(QStringLiteral("attention number 4"));
    page.repaint();
    const double firstSearch = double(first.nsecsElapsed()) / 1e6;

    // Typing: one character more or less each time, the results painted.
    const QStringList typed{QStringLiteral("attention number 42"),
                            QStringLiteral("attention number 4"),
                            QStringLiteral("关键"),
                            QStringLiteral("关键结"),
                            QStringLiteral("活动 49"),
                            QStringLiteral("活动 499"),
                            QStringLiteral("review item 1"),
                            QStringLiteral("review item 12")};
    const double keystroke = medianMs(41, [&](int i) {
        page.field().setText(typed[i % typed.size()]);
        page.repaint();
    });
    // The rest of a page of cards, made while the user reads.
    const double fill = medianMs(9, [&](int i) {
        page.field().setText(typed[(i + 1) % typed.size()]);
        while (page.property("filling").toBool()) {
            QCoreApplication::processEvents();
        }
        page.repaint();
    });

    std::printf("search page opened:                 %6.2f ms (target under 50 ms: %s)\n", open,
                verdict(open < 50));
    std::printf("the first keystroke, 0.3 s after:   %6.2f ms, painted (target under 30 ms: %s)\n",
                firstSearch, verdict(firstSearch < 30));
    std::printf("a keystroke to updated results:     %6.2f ms, painted (target under 30 ms: %s)\n",
                keystroke, verdict(keystroke < 30));
    std::printf("a whole page of %d cards:           %6.2f ms\n", SearchView::pageSize, fill);
    return 0;
}
