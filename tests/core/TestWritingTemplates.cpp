/*
 * Exercises WritingTemplates on a store made fresh for each test. Confirming id 0 does nothing, a
 * known id replaces that entry and an unknown one appends. The results are also read back from the
 * store, not just from the list in memory.
 */
#include "StoreFixture.h"
#include "TestMain.h"
#include "core/store/JsonStorage.h"
#include "core/today/WritingTemplates.h"

using namespace hourbloom;

class TestWritingTemplates final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmAddsReplacesOrIgnores()
    {
        StoreFixture f;
        WritingTemplates list(*f.store);
        list.confirm({0, QStringLiteral("ignored"), QString()});
        QVERIFY(list.templates().isEmpty());
        // A received id unknown to the list means "new": it gets the next id.
        list.confirm({-1, QStringLiteral(" 复盘 "), QStringLiteral(" 今天学到了什么？ ")});
        list.confirm({-1, QStringLiteral("计划"), QStringLiteral("- [ ] ")});
        QCOMPARE(list.templates().size(), 2);
        QCOMPARE(list.templates()[0].value(QStringLiteral("id")).toInt(), 1);
        // The spaces around the title were trimmed on the way in.
        QCOMPARE(list.templates()[0].value(QStringLiteral("title")).toString(),
                 QStringLiteral("复盘"));
        QCOMPARE(list.templates()[1].value(QStringLiteral("id")).toInt(), 2);

        list.confirm({1, QStringLiteral("复盘 v2"), QStringLiteral("新内容")});
        QCOMPARE(list.templates()[0].value(QStringLiteral("title")).toString(),
                 QStringLiteral("复盘 v2"));
        QCOMPARE(list.templates().size(), 2); // edited in its place

        // A second list on the same store sees the edits, so confirming has already written them;
        // no separate save call is needed.
        WritingTemplates reread(*f.store);
        QCOMPARE(reread.templates(), list.templates());
    }

    void deletedLargestIdsComeBack()
    {
        StoreFixture f;
        WritingTemplates list(*f.store);
        list.confirm({-1, QStringLiteral("a"), QString()});
        list.confirm({-1, QStringLiteral("b"), QString()});
        list.remove(2);
        list.confirm({-1, QStringLiteral("c"), QString()});
        // A new id is the largest one present plus 1: with 2 removed, 1 is the largest, so 2 is
        // handed out again.
        QCOMPARE(list.templates().last().value(QStringLiteral("id")).toInt(), 2);
        list.remove(99); // nothing to remove, nothing written
        QCOMPARE(loadWritingTemplates(*f.store).size(), 2);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestWritingTemplates)
#include "TestWritingTemplates.moc"
