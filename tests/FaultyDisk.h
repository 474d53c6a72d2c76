#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

// A disk under SQLite that fails on cue. Installed as the default VFS (take
// `instance()` before opening the connections it is to reach), it
// passes every call to the real one, except in files whose path holds the
// chosen part: there writes fail with SQLITE_FULL (as a full disk answers)
// once the files have grown by more than the room left, and reads fail with
// SQLITE_IOERR_READ while told to. Pages SQLite holds in its cache are not
// read again, so a read fault reaches only connections opened after it.
class FaultyDisk final
{
public:
    static constexpr qint64 unlimited = -1;

    // The disk of this process; installed on first use.
    static FaultyDisk& instance()
    {
        static FaultyDisk disk;
        return disk;
    }

    // Only files whose path contains `part` are affected.
    void setScope(const QByteArray& part)
    {
        const std::lock_guard lock(m_mutex);
        m_scope = part;
    }
    // Bytes the affected files may still grow by; `unlimited` for no limit.
    void setRoom(qint64 bytes) { m_room = bytes; }
    qint64 room() const { return m_room; }
    void failReads(bool on) { m_failReads = on; }
    // The disk as it came: no limit, no failing reads.
    void heal()
    {
        m_room = unlimited;
        m_failReads = false;
    }
    int refusedWrites() const { return m_refusedWrites; }

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file* real;
        bool inScope;
    };

    FaultyDisk()
    {
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "faulty-disk";
        m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = &FaultyDisk::open;
        m_methods.iVersion = 3;
        m_methods.xClose = [](sqlite3_file* f) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xClose(real);
        };
        m_methods.xRead = [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
            File* file = self(f);
            if (file->inScope && instance().m_failReads) {
                return SQLITE_IOERR_READ;
            }
            return file->real->pMethods->xRead(file->real, buffer, amount, offset);
        };
        m_methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            File* file = self(f);
            if (file->inScope && !instance().take(file->real, offset + amount)) {
                return SQLITE_FULL;
            }
            return file->real->pMethods->xWrite(file->real, data, amount, offset);
        };
        m_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            File* file = self(f);
            sqlite3_int64 before = 0;
            if (file->inScope &&
                file->real->pMethods->xFileSize(file->real, &before) == SQLITE_OK &&
                before > size) {
                instance().giveBack(before - size);
            }
            return file->real->pMethods->xTruncate(file->real, size);
        };
        m_methods.xSync = [](sqlite3_file* f, int flags) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xSync(real, flags);
        };
        m_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xFileSize(real, size);
        };
        m_methods.xLock = [](sqlite3_file* f, int level) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xLock(real, level);
        };
        m_methods.xUnlock = [](sqlite3_file* f, int level) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xUnlock(real, level);
        };
        m_methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xCheckReservedLock(real, out);
        };
        m_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xFileControl(real, op, arg);
        };
        m_methods.xSectorSize = [](sqlite3_file* f) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xSectorSize(real);
        };
        m_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xDeviceCharacteristics(real);
        };
        m_methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend,
                               void volatile** out) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xShmMap(real, region, size, extend, out);
        };
        m_methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xShmLock(real, offset, n, flags);
        };
        m_methods.xShmBarrier = [](sqlite3_file* f) {
            sqlite3_file* real = self(f)->real;
            real->pMethods->xShmBarrier(real);
        };
        m_methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xShmUnmap(real, deleteFlag);
        };
        m_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xFetch(real, offset, amount, out);
        };
        m_methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
            sqlite3_file* real = self(f)->real;
            return real->pMethods->xUnfetch(real, offset, page);
        };
        sqlite3_vfs_register(&m_vfs, 1);
    }

    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags)
    {
        auto& disk = *static_cast<FaultyDisk*>(vfs->pAppData);
        File* file = self(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        {
            const std::lock_guard lock(disk.m_mutex);
            file->inScope =
                name && !disk.m_scope.isEmpty() && std::strstr(name, disk.m_scope.constData());
        }
        const int rc = disk.m_real->xOpen(disk.m_real, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &disk.m_methods : nullptr;
        return rc;
    }

    // Room for a write that ends at `end`: only growth uses it up.
    bool take(sqlite3_file* real, sqlite3_int64 end)
    {
        sqlite3_int64 size = 0;
        if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || end <= size) {
            return true;
        }
        const qint64 growth = end - size;
        qint64 room = m_room.load();
        do {
            if (room == unlimited) {
                return true;
            }
            if (growth > room) {
                ++m_refusedWrites;
                return false;
            }
        } while (!m_room.compare_exchange_weak(room, room - growth));
        return true;
    }

    void giveBack(qint64 bytes)
    {
        qint64 room = m_room.load();
        while (room != unlimited && !m_room.compare_exchange_weak(room, room + bytes)) {
        }
    }

    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
    sqlite3_io_methods m_methods{};
    std::mutex m_mutex;
    QByteArray m_scope;
    std::atomic<qint64> m_room{unlimited};
    std::atomic<bool> m_failReads{false};
    std::atomic<int> m_refusedWrites{0};
};
