#pragma once

#include <QStringList>

// Every path the process asks the C library to open while a log is alive,
// seen through open, openat and fopen as this test program defines them in
// front of the C library's own. Paths listed as refused fail to open, so a
// test can name a device that never ends without hanging when it is read.
class FileOpenLog final
{
public:
    explicit FileOpenLog(const QStringList& refused = {});
    ~FileOpenLog();
    FileOpenLog(const FileOpenLog&) = delete;
    FileOpenLog& operator=(const FileOpenLog&) = delete;

    QStringList paths() const;
};
