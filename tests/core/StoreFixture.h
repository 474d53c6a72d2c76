#pragma once

#include "core/common/Clock.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

// A fresh store in its own temporary folder, on a clock the test moves by hand.
struct StoreFixture
{
    QTemporaryDir dir;
    hourbloom::ManualClock clock{1'765'800'000'000};
    std::unique_ptr<hourbloom::KeyValueStore> store;

    StoreFixture() { reopen(); }

    QString path() const { return dir.filePath(QStringLiteral("data/hourbloom.sqlite3")); }

    void reopen()
    {
        store.reset();
        QString error;
        store = hourbloom::KeyValueStore::open(path(), clock, &error);
        QVERIFY2(store, qPrintable(error));
    }

    // Makes every later write fail, as a full or locked disk would.
    void refuseWrites() { QVERIFY(store->database().exec("PRAGMA query_only = ON")); }

    void put(const QString& key, const QString& text) { QVERIFY(store->set(key, text).ok()); }
};
