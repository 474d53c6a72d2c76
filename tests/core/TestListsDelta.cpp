#include "TestMain.h"
#include "core/records/ListsDelta.h"
#include "core/records/Todo.h"
#include "core/store/JsonStorage.h"
#include "core/store/ListText.h"

#include <QRandomGenerator>

using namespace hourbloom;

namespace {

// The four sets share one type, so the compiler cannot catch a swap: the order is inserted,
// removed, moved, updated, as the rows below rely on.
RecordChanges changes(QSet<qint64> inserted, QSet<qint64> removed, QSet<qint64> moved,
                      QSet<qint64> updated)
{
    return RecordChanges{std::move(inserted), std::move(removed), std::move(moved),
                         std::move(updated)};
}

// The whole list converted, as a first write would.
QByteArray whole(const TodoList& todos)
{
    QByteArray text = "[";
    for (qsizetype i = 0; i < todos.size(); ++i) {
        // The comma goes before each record but the first, so an empty list gives "[]".
        if (i > 0) {
            text += ',';
        }
        json::appendCompact(text, todos[i].toJson());
    }
    return text + ']';
}

Todo todo(qint64 id, const QString& title)
{
    Todo t;
    t.id.set(id);
    t.activityTitle.set(title);
    return t;
}

} // namespace

class TestListsDelta final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What one change and the next add up to, as a listener that missed
    // neither would see it.
    void changesAddUp_data()
    {
        QTest::addColumn<RecordChanges>("first");
        QTest::addColumn<RecordChanges>("then");
        QTest::addColumn<RecordChanges>("together");
        QTest::newRow("updated twice") << changes({}, {}, {}, {1}) << changes({}, {}, {}, {1, 2})
                                       << changes({}, {}, {}, {1, 2});
        // Id 1 stays inserted and its update is dropped, as a new row has to be converted anyway.
        // The move of 3 is unrelated and is carried over.
        QTest::newRow("inserted, then updated: inserted")
            << changes({1}, {}, {}, {}) << changes({}, {}, {3}, {1}) << changes({1}, {}, {3}, {});
        QTest::newRow("inserted, then removed: never there")
            << changes({1}, {}, {}, {}) << changes({}, {1}, {}, {}) << changes({}, {}, {}, {});
        QTest::newRow("updated and moved, then removed: removed")
            << changes({}, {}, {1}, {1}) << changes({}, {1}, {}, {}) << changes({}, {1}, {}, {});
        // The row may come back with other content and in another place, so it counts as both
        // updated and moved, not as inserted.
        QTest::newRow("removed, then back: the same row, changed and moved")
            << changes({}, {1}, {}, {}) << changes({1}, {}, {}, {}) << changes({}, {}, {1}, {1});
    }
    void changesAddUp()
    {
        QFETCH(RecordChanges, first);
        QFETCH(RecordChanges, then);
        first += then;
        QTEST(first, "together");
        ListsDelta delta;
        QVERIFY(delta.isEmpty());
        delta.todos.update(1);
        QVERIFY(!delta.isEmpty());
        // An update leaves the rows and their order as they are, while a removal reshapes the
        // list. A missing id cannot go into a set, so it is noted in withoutId.
        QVERIFY(!delta.todos.reshapes());
        delta.activities.remove(std::optional<qint64>());
        QVERIFY(delta.activities.withoutId && delta.activities.reshapes());
    }

    // The text written after any run of changes is the whole list converted,
    // though only what was said to change is converted again.
    void theTextFollowsWhatWasSaidToChange()
    {
        // The fixed seed makes a failing round come up again on the next run.
        QRandomGenerator random(29);
        TodoList list;
        qint64 nextId = 1;
        for (; nextId <= 20; ++nextId) {
            list.append(todo(nextId, QStringLiteral("t%1").arg(nextId)));
        }
        ListText<Todo> text;
        QCOMPARE(text.text(list), whole(list));
        for (int round = 0; round < 300; ++round) {
            RecordChanges said;
            // bounded(4) gives 0 to 3 and the loop runs down to 0, so a round makes one to four
            // changes.
            for (int change = int(random.bounded(4)); change >= 0; --change) {
                // An empty list gives 0, which still suits the insertion; the other cases check
                // the size before they use the index.
                const qsizetype at = list.isEmpty() ? 0 : random.bounded(list.size());
                switch (random.bounded(4)) {
                case 0:
                    list.insert(at, todo(nextId, QStringLiteral("new %1").arg(nextId)));
                    // The id goes up after it is reported, so the report names the row just
                    // inserted and no id is used twice.
                    said.insert(nextId++);
                    break;
                case 1:
                    if (!list.isEmpty()) {
                        // The id is read before the row goes; afterwards the index would name the
                        // next row or none.
                        said.remove(*list[at].id);
                        list.removeAt(at);
                    }
                    break;
                case 2:
                    if (list.size() > 1) {
                        const qsizetype to = random.bounded(list.size());
                        said.move(*list[at].id);
                        list.move(at, to);
                    }
                    break;
                default:
                    if (!list.isEmpty()) {
                        list[at].activityTitle.set(QStringLiteral("edit %1").arg(round));
                        said.update(*list[at].id);
                    }
                    break;
                }
            }
            // Noted in each round, even when no text is asked for below. A report left out here
            // would leave old text in a later comparison.
            text.note(said);
            // Some writes wait, as typing's do: the changes add up.
            if (random.bounded(3) != 0) {
                QCOMPARE(text.text(list), whole(list));
            }
        }
    }

    // A record without an id cannot be named in a change: it is converted
    // every time, as are records that share an id.
    void recordsWithoutAnIdAreAlwaysConvertedAgain()
    {
        TodoList list{todo(1, QStringLiteral("a")), todo(2, QStringLiteral("b"))};
        Todo anonymous;
        anonymous.activityTitle.set(QStringLiteral("no id"));
        list.append(anonymous);
        list.append(todo(2, QStringLiteral("twin")));
        ListText<Todo> text;
        QCOMPARE(text.text(list), whole(list));
        list[2].activityTitle.set(QStringLiteral("still no id"));
        RecordChanges said;
        // An update without an id says that some unnamed record changed, not which one.
        said.update(std::optional<qint64>());
        text.note(said);
        QCOMPARE(text.text(list), whole(list));
        // Edited before the removal, which moves the twin from index 3 to 2.
        list[3].activityTitle.set(QStringLiteral("twin edited"));
        list.removeAt(0);
        said = {};
        // Id 2 stands for two rows here, so the report cannot tell which twin changed; the text
        // must still show the edited one.
        said.update(2);
        said.remove(1);
        text.note(said);
        QCOMPARE(text.text(list), whole(list));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestListsDelta)
#include "TestListsDelta.moc"
