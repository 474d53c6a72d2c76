/*
 * Checks the key-value store at the level of raw texts: single and grouped writes, removal, the
 * kept-aside list, and the opening and reading of the SQLite file. Cases work on a fresh
 * StoreFixture or open a store themselves, and they look through storedText, which tells an absent
 * key from an empty text. Some reach into the database with SQL to set up states that plain writes
 * would not give, such as a schema number from the future or a refusing trigger.
 */
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"

using namespace hourbloom;

class TestKeyValueStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setGetRemoveAndKeys()
    {
        StoreFixture f;
        QCOMPARE(storedText(*f.store, QStringLiteral("tag")), std::nullopt);
        f.put(QStringLiteral("tag"), QStringLiteral("[]"));
        f.put(QStringLiteral("activitySheet"),
              QStringLiteral("[{\"activityTitle\":\"写报告 🍅\"}]"));
        f.put(QStringLiteral("tag"), QStringLiteral("[{\"id\":1}]")); // replaces
        QCOMPARE(storedText(*f.store, QStringLiteral("tag")), QStringLiteral("[{\"id\":1}]"));
        // Two writes to tag leave one key, and names come back sorted rather than in order of
        // writing.
        QCOMPARE(storedKeys(*f.store),
                 (QStringList{QStringLiteral("activitySheet"), QStringLiteral("tag")}));
        QVERIFY(f.store->remove(QStringLiteral("tag")).ok());
        QCOMPARE(storedText(*f.store, QStringLiteral("tag")), std::nullopt);
        // An empty text is a value, not an absence.
        f.put(QStringLiteral("empty"), QString());
        QCOMPARE(storedText(*f.store, QStringLiteral("empty")), QString());
    }

    void valuesSurviveReopeningInWalMode()
    {
        StoreFixture f;
        const QString big(2 * 1024 * 1024, QLatin1Char('x'));
        f.put(QStringLiteral("taskTrack"), big);
        f.put(QStringLiteral("title"), QStringLiteral("读书 📚"));
        f.reopen();
        QCOMPARE(storedText(*f.store, QStringLiteral("taskTrack"))->size(), big.size());
        QCOMPARE(storedText(*f.store, QStringLiteral("title")), QStringLiteral("读书 📚"));
        auto mode = f.store->database().prepare("PRAGMA journal_mode");
        QVERIFY(mode && mode->step());
        QCOMPARE(mode->columnText(0), QStringLiteral("wal"));
    }

    void aNewerSchemaIsNotTouched()
    {
        StoreFixture f;
        f.put(QStringLiteral("globalSettings"), QStringLiteral("{}"));
        QVERIFY(
            f.store->database().exec("UPDATE meta SET value = '99' WHERE name = 'schema_version'"));
        // The first store is released before the file is opened again, so open() has to find the
        // changed version in the file.
        f.store.reset();
        QString error;
        QVERIFY(!KeyValueStore::open(f.path(), f.clock, &error));
        QVERIFY2(error.contains(QStringLiteral("newer version")), qPrintable(error));
    }

    void aFailedWriteIsReported()
    {
        StoreFixture f;
        f.put(QStringLiteral("tag"), QStringLiteral("[]"));
        // Comes after the put, which needs a working store; the old text must then outlive the
        // failed set.
        f.refuseWrites();
        const StoreResult result = f.store->set(QStringLiteral("tag"), QStringLiteral("[1]"));
        QVERIFY(!result.ok());
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(storedText(*f.store, QStringLiteral("tag")), QStringLiteral("[]"));
    }

    void setAllWritesEverythingOrNothing()
    {
        StoreFixture f;
        f.put(QStringLiteral("a"), QStringLiteral("1"));
        // Covers both kinds of write in one call: a is replaced, b is new.
        QVERIFY(f.store
                    ->setAll({{QStringLiteral("a"), QStringLiteral("2")},
                              {QStringLiteral("b"), QStringLiteral("3")}})
                    .ok());
        QCOMPARE(storedText(*f.store, QStringLiteral("a")), QStringLiteral("2"));
        QCOMPARE(storedText(*f.store, QStringLiteral("b")), QStringLiteral("3"));

        // A constraint failure half-way leaves the first pair unwritten too.
        QVERIFY(f.store->database().exec(
            "CREATE TRIGGER refuse_c BEFORE INSERT ON kv WHEN NEW.key = 'c' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // RAISE(ABORT) undoes just the failing statement and leaves a transaction open, so an
        // earlier write of a has to be rolled back by setAll. Otherwise a would read 9 instead of
        // 2.
        QVERIFY(!f.store
                     ->setAll({{QStringLiteral("a"), QStringLiteral("9")},
                               {QStringLiteral("c"), QStringLiteral("9")}})
                     .ok());
        QCOMPARE(storedText(*f.store, QStringLiteral("a")), QStringLiteral("2"));
        QCOMPARE(storedText(*f.store, QStringLiteral("c")), std::nullopt);
    }

    void keptAsideTextsAreKeptOncePerDistinctText()
    {
        StoreFixture f;
        QVERIFY(f.store->keepAside(QStringLiteral("tag"), QStringLiteral("[broken")).ok());
        // The same key and text again adds nothing, which keeps repeated loads of one broken text
        // from piling up copies.
        QVERIFY(f.store->keepAside(QStringLiteral("tag"), QStringLiteral("[broken")).ok());
        // Separates the two times: the first entry carries now - 1000, and entries come oldest
        // first.
        f.clock.advanceMs(1000);
        QVERIFY(f.store->keepAside(QStringLiteral("tag"), QStringLiteral("{also broken")).ok());
        const QList<KeptAsideEntry> kept = f.store->keptAside();
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].text, QStringLiteral("[broken"));
        QCOMPARE(kept[0].keptAtMs, f.clock.nowMs() - 1000);
        QCOMPARE(kept[1].text, QStringLiteral("{also broken"));
    }

    void inMemoryStore()
    {
        ManualClock clock;
        QString error;
        // SQLite's name for a database that lives in memory and has no file.
        auto store = KeyValueStore::open(QStringLiteral(":memory:"), clock, &error);
        QVERIFY2(store, qPrintable(error));
        QVERIFY(store->set(QStringLiteral("k"), QStringLiteral("v")).ok());
        QCOMPARE(storedText(*store, QStringLiteral("k")), QStringLiteral("v"));
    }

    // Another thread reads through a connection of its own: the texts as the
    // store holds them, as one snapshot; never for a store in memory or a
    // file that is not there (the caller then reads through the store).
    void readingAside()
    {
        StoreFixture f;
        f.put(QStringLiteral("todayTodo"), QStringLiteral("[1]"));
        f.put(QStringLiteral("taskTrack"), QStringLiteral("[]"));
        const auto aside = KeyValueStore::readAside(
            f.path(),
            {QStringLiteral("todayTodo"), QStringLiteral("missing"), QStringLiteral("taskTrack")});
        QVERIFY(aside);
        // One result per asked key, in the order asked, with absent keys holding their place.
        QCOMPARE(aside->size(), 3);
        QCOMPARE((*aside)[0].utf8, std::optional<QByteArray>("[1]"));
        // No text and no failure together mean absent; a caller must be able to tell that from a
        // read error.
        QVERIFY(!(*aside)[1].utf8 && !(*aside)[1].failed());
        QCOMPARE((*aside)[2].utf8, std::optional<QByteArray>("[]"));
        // Nothing is written through it: the store goes on as before.
        f.put(QStringLiteral("todayTodo"), QStringLiteral("[2]"));
        QCOMPARE(storedText(*f.store, QStringLiteral("todayTodo")), QStringLiteral("[2]"));

        // A plain in-memory database belongs to its connection, so a second one could not see its
        // contents.
        QVERIFY(!KeyValueStore::readAside(QStringLiteral(":memory:"), {QStringLiteral("k")}));
        QVERIFY(!KeyValueStore::readAside(f.dir.filePath(QStringLiteral("none.sqlite3")),
                                          {QStringLiteral("k")}));
        // Looking must not create the file, as SQLite's default open mode can.
        QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("none.sqlite3"))));
    }

    void anUnopenableFileIsAnError()
    {
        QTemporaryDir dir;
        // Takes the name that the path below uses as a folder.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ManualClock clock;
        QString error;
        // The folder cannot be made where a file stands.
        QVERIFY(!KeyValueStore::open(dir.filePath(QStringLiteral("file/hourbloom.sqlite3")), clock,
                                     &error));
        QVERIFY(!error.isEmpty());
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestKeyValueStore)
#include "TestKeyValueStore.moc"
