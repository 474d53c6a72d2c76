#pragma once

// Faults the store's tests inject at one step of a store's work.

#include "DamagedFiles.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"

#include <QFile>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>

// Makes every statement on the store's connection fail while it is on, as a
// disk that cannot be read or a file another program holds would.
class FailingReads final
{
public:
    explicit FailingReads(hourbloom::KeyValueStore& store) : m_db(store.database().handle())
    {
        sqlite3_progress_handler(m_db, 1, &FailingReads::interrupt, this);
    }
    ~FailingReads() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    void set(bool on) { m_on = on; }

private:
    static int interrupt(void* self) { return static_cast<FailingReads*>(self)->m_on ? 1 : 0; }

    sqlite3* m_db;
    bool m_on = true;
};

// Zeroes the first byte of a table's root page, as a torn sector would: the
// table can no longer be read or written, the rest of the file still can.
inline void damageTable(const QString& path, const char* table)
{
    qint64 root = 0;
    qint64 pageSize = 0;
    {
        QString error;
        auto db = hourbloom::SqliteDatabase::open(path, &error);
        QVERIFY2(db, qPrintable(error));
        auto query = db->prepare(
            "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
            "WHERE name = ?1");
        QVERIFY(query);
        const QByteArray name(table);
        query->bind(1, name);
        QVERIFY(query->step());
        root = query->columnInt(0);
        pageSize = query->columnInt(1);
        // Closing the last connection moves everything from the WAL into the file.
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek((root - 1) * pageSize));
    QVERIFY(file.write(QByteArray(1, '\0')) == 1);
}
