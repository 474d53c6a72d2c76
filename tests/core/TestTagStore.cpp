/*
 * Drives TagStore over the key-value store of a StoreFixture that each test makes for itself, so
 * ids and counts start from the same point every time. Most tests first seed the catalogue with
 * Tag::defaults(), whose six tags take the ids 1 to 6 that later expectations rest on. What was
 * written is checked through a second TagStore on the same store or through the stored JSON.
 */
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/activities/TagStore.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

using namespace hourbloom;

namespace {

QList<qint64> ids(const QList<Tag>& tags)
{
    QList<qint64> result;
    for (const Tag& tag : tags) {
        result.append(tag.id);
    }
    return result;
}

} // namespace

class TestTagStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row; the rule turns off the
    // category's info messages and leaves its warnings on.
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.tags.info=false")); }

    void theSixDefaultsFillOnlyAnEmptyCatalogue()
    {
        StoreFixture f;
        {
            TagStore tags(*f.store);
            tags.loadInitialTags(Tag::defaults());
            QCOMPARE(ids(tags.tags()), (QList<qint64>{1, 2, 3, 4, 5, 6}));
            QCOMPARE(tags.getTag(1)->name, QStringLiteral("Urgent"));
            QCOMPARE(tags.getTag(6)->backgroundColor, QStringLiteral("rgba(255, 249, 196, 0.6)"));
            tags.removeTag(2);
        }
        // Removing tag 2 leaves five stored tags, so a second store over the same data does not
        // count as empty and the defaults do not bring 2 back.
        TagStore again(*f.store);
        again.loadInitialTags(Tag::defaults());
        QCOMPARE(ids(again.tags()), (QList<qint64>{1, 3, 4, 5, 6}));
        QVERIFY(storedText(*f.store, StorageKeys::TAG)
                    ->startsWith(QStringLiteral("[{\"backgroundColor\":")));
    }

    void addingAndFinding()
    {
        StoreFixture f;
        TagStore tags(*f.store);
        tags.loadInitialTags(Tag::defaults());
        const Tag reading = tags.addTag(QStringLiteral("  阅读 📚 "), QStringLiteral("#333"),
                                        QStringLiteral("#eee"));
        QCOMPARE(reading.id, 7);
        QCOMPARE(reading.name, QStringLiteral("阅读 📚"));
        // The same name, trimmed and in any case, is the same tag.
        QCOMPARE(tags.addTag(QStringLiteral(" work "), QString(), QString()).id, 3);
        QCOMPARE(tags.tags().size(), 7);

        // The search text is trimmed and matched anywhere in a name, whatever the case: " OR "
        // finds Work, which is tag 3.
        QCOMPARE(ids(tags.findByName(QStringLiteral(" OR "))), (QList<qint64>{2, 3}));
        QCOMPARE(ids(tags.findByName(QStringLiteral("T"))), (QList<qint64>{1, 2, 4}));
        // The result follows the order asked for, not the catalogue's, and 99, which no tag has,
        // is left out.
        QCOMPARE(ids(tags.getTagsByIds({6, 99, 1})), (QList<qint64>{6, 1}));
        QCOMPARE(tags.getTagNamesByIds({6, 99, 1}), QStringLiteral("Idea, Urgent"));
        QCOMPARE(tags.getTagNamesByIds({}), QString());
    }

    void countsNeverGoBelowZero()
    {
        StoreFixture f;
        TagStore tags(*f.store);
        tags.loadInitialTags(Tag::defaults());
        tags.incrementTagCount(4);
        tags.incrementTagCount(4);
        tags.decrementTagCount(4);
        QCOMPARE(tags.getTag(4)->count, 1);
        tags.decrementTagCount(4);
        // The count is already 0 before this call, so the floor has to hold it there instead of
        // letting it reach -1.
        tags.decrementTagCount(4);
        QCOMPARE(tags.getTag(4)->count, 0);
        tags.setTagCount(5, 12);
        TagStore reread(*f.store);
        QCOMPARE(reread.getTag(5)->count, 12);
        tags.incrementTagCount(99); // unknown ids change nothing
        QCOMPARE(tags.tags().size(), 6);
    }

    // A deleted tag's id stays in activities; a new tag must not take it over.
    void deletedIdsStillReferencedAreNotReused_data()
    {
        QTest::addColumn<QString>("activities");
        QTest::addColumn<qint64>("expected");
        // With tag 6 removed the highest id left is 5. The activity still names 6, so the next id
        // is 7; without such a reference 6 is given out again.
        QTest::newRow("referenced by an activity")
            << QStringLiteral("[{\"id\":1,\"activityTitle\":\"x\",\"tagIds\":[2,6]}]") << qint64(7);
        QTest::newRow("referenced by nothing") << QStringLiteral("[]") << qint64(6);
        QTest::newRow("an unreadable sheet keeps the plain rule") << QString() << qint64(6);
    }
    void deletedIdsStillReferencedAreNotReused()
    {
        QFETCH(QString, activities);
        StoreFixture f;
        if (!activities.isEmpty()) {
            f.put(StorageKeys::ACTIVITY, activities);
        }
        TagStore tags(*f.store);
        tags.loadInitialTags(Tag::defaults());
        tags.removeTag(6);
        QTEST(tags.addTag(QStringLiteral("New"), QStringLiteral("#333"), QStringLiteral("#eee")).id,
              "expected");
    }

    void unknownMembersSurvive()
    {
        StoreFixture f;
        f.put(StorageKeys::TAG,
              QStringLiteral("[{\"id\":3,\"name\":\"Work\",\"color\":\"#2080f0\","
                             "\"backgroundColor\":\"#eee\",\"count\":2,\"icon\":\"💼\"}]"));
        TagStore tags(*f.store);
        tags.incrementTagCount(3);
        // Looks at the stored JSON itself, because the count must go from 2 to 3 without the
        // rewrite dropping the icon beside it.
        const QJsonObject stored = loadTags(*f.store).first().toObject();
        QCOMPARE(stored.value(QStringLiteral("icon")).toString(), QStringLiteral("💼"));
        QCOMPARE(stored.value(QStringLiteral("count")).toInt(), 3);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestTagStore)
#include "TestTagStore.moc"
