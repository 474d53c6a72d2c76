/*
 * Defines the C library's open, openat and fopen, with their 64-bit forms, in the program itself,
 * so that calls binding to these names come here first. Each wrapper has the path recorded and
 * checked against the refused list, then either fails or passes its arguments to the next
 * definition. All FileOpenLog objects share one process-wide log, which a constructor starts
 * afresh and a destructor stops.
 */
#include "FileOpenLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Log
{
    // Not recursive: code that holds it must not open a file through the wrappers, or the thread
    // would wait for itself.
    std::mutex mutex;
    bool on = false;
    std::vector<std::string> paths;
    std::vector<std::string> refused;
};

Log& log()
{
    static Log* made = new Log; // outlives every static that opens a file at exit
    return *made;
}

// False when the path is refused.
bool note(const char* path)
{
    if (!path) {
        return true;
    }
    Log& l = log();
    const std::lock_guard lock(l.mutex);
    if (!l.on) {
        return true;
    }
    // Recorded before the refusal check, so paths() also lists the attempts that were refused.
    l.paths.emplace_back(path);
    for (const std::string& refused : l.refused) {
        // Compares the exact text: with "/dev/zero" refused, "/dev/./zero" still opens.
        if (refused == path) {
            return false;
        }
    }
    return true;
}

template <typename F> F next(const char* name)
{
    // RTLD_NEXT searches past this program's own definition; finding the wrapper again would
    // recurse without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Calls the C library's `name` with `args`, or fails as for a file without
// permission when `path` is refused.
template <typename Real, typename... Args>
std::invoke_result_t<Real, Args...> unlessRefused(const char* name, const char* path, Args... args)
{
    if (!note(path)) {
        errno = EACCES;
        // Chosen at compile time, as nullptr does not convert to int: the fopen forms fail with
        // null, the others with -1.
        if constexpr (std::is_pointer_v<std::invoke_result_t<Real, Args...>>) {
            return nullptr;
        } else {
            return -1;
        }
    }
    return next<Real>(name)(args...);
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

FileOpenLog::FileOpenLog(const QStringList& refused)
{
    Log& l = log();
    const std::lock_guard lock(l.mutex);
    l.paths.clear();
    l.refused.clear();
    for (const QString& path : refused) {
        l.refused.push_back(path.toStdString());
    }
    l.on = true;
}

FileOpenLog::~FileOpenLog()
{
    Log& l = log();
    const std::lock_guard lock(l.mutex);
    // The recorded paths stay until the next constructor clears them.
    l.on = false;
    l.refused.clear();
}

QStringList FileOpenLog::paths() const
{
    Log& l = log();
    const std::lock_guard lock(l.mutex);
    QStringList out;
    for (const std::string& path : l.paths) {
        out.append(QString::fromStdString(path));
    }
    return out;
}

extern "C" {

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    // The first path is for the log, the second is the call's own argument.
    return unlessRefused<int (*)(const char*, int, ...)>("open64", path, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return unlessRefused<int (*)(int, const char*, int, ...)>("openat64", path, dir, path, flags,
                                                              mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    return unlessRefused<FILE* (*)(const char*, const char*)>("fopen64", path, path, mode);
}

// Where the headers do not already name these the 64-bit ones.
#ifndef __USE_FILE_OFFSET64
int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return unlessRefused<int (*)(const char*, int, ...)>("open", path, path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    // The directory is not logged: a relative "a.txt" is noted and compared as just "a.txt".
    return unlessRefused<int (*)(int, const char*, int, ...)>("openat", path, dir, path, flags,
                                                              mode);
}

FILE* fopen(const char* path, const char* mode)
{
    return unlessRefused<FILE* (*)(const char*, const char*)>("fopen", path, path, mode);
}
#endif
}
