#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

namespace hourbloom {

// What the user is told about the data before the window, or instead of it,
// when Hourbloom was started from the desktop (where nobody reads a terminal).
class StoreDialogs final
{
    Q_DECLARE_TR_FUNCTIONS(hourbloom::StoreDialogs)

public:
    // The data cannot be opened (no access, no room, a newer version): where
    // it is and why. Nothing was changed.
    static void cannotOpen(const QString& path, const QString& reason);
    // The lock names another machine, whose Hourbloom may still write this
    // folder: true when the user chose to open it anyway.
    static bool openLockedElsewhere(const QString& folder, const QString& host,
                                    const QDateTime& written, qint64 nowMs);
    // Saves in the log could not be replayed; the log was copied aside first.
    static void logDamaged(const QString& copy, qint64 lostCommits);
    // Reading the data failed because it is damaged: true when the user chose
    // to close the window and recover it now.
    static bool askToRecover(const QString& error);

    // How long ago, in the largest whole unit: "3 天", "5 小时", "12 分钟".
    static QString age(qint64 ms);
};

} // namespace hourbloom
