#pragma once

// Store files in the states a crash, a bad disk or another program leaves
// them in, and what a test needs to see that nobody wrote into them.

#include "core/common/Clock.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>

// Files this process writes may grow to `bytes` while it lives, as on a disk
// with that much room left: a write past it fails (EFBIG) instead of landing.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

namespace damaged {

constexpr qint64 pageSize = 4096;
constexpr qint64 logHeaderSize = 32;
constexpr qint64 frameSize = 24 + pageSize;

// The file's bytes as a hash; empty when there is no such file.
inline QByteArray hashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// While it lives, no file of this process grows: every write past a file's
// end fails, as on a full disk (for root too, unlike permissions).
struct FullDisk final
{
    const FileSizeLimit limit{0};
};

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(at));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline void truncate(const QString& path, qint64 size)
{
    QVERIFY(QFile::resize(path, size));
}

inline QString keyName(int i)
{
    return QStringLiteral("key%1").arg(i, 2, 10, QLatin1Char('0'));
}

inline QString valueOf(int i)
{
    return QString(3000, QChar(u'a' + i % 26));
}

// Sixty keys in the file itself and `logged` more ("late0", …) each saved in
// a transaction of its own that only reached the log, as when the program
// was killed: the log is kept, not written back, when the store closes.
inline void writeStore(const QString& path, const hourbloom::Clock& clock, int logged = 0)
{
    QString error;
    auto store = hourbloom::KeyValueStore::open(path, clock, &error);
    QVERIFY2(store, qPrintable(error));
    for (int i = 0; i < 60; ++i) {
        QVERIFY(store->set(keyName(i), valueOf(i)).ok());
    }
    QVERIFY(store->database().exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    for (int i = 0; i < logged; ++i) {
        QVERIFY(store->set(QStringLiteral("late%1").arg(i), QStringLiteral("[%1]").arg(i)).ok());
    }
    if (logged > 0) {
        sqlite3_db_config(store->database().handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
}

// The first page of a table's tree, read without writing anything back.
inline qint64 rootPage(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    qint64 page = 0;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            page = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return page;
}

} // namespace damaged
