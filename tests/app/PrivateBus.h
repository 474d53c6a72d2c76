#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// A session bus of the test's own, in a temporary folder; `address` stays
// empty when dbus-daemon could not be started.
struct PrivateBus
{
    QTemporaryDir dir;
    QProcess daemon;
    QString address;

    PrivateBus()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) {
            return;
        }
        daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1"),
                               QStringLiteral("--address=unix:dir=") + dir.path()});
        if (daemon.waitForReadyRead(10'000)) {
            address = QString::fromUtf8(daemon.readLine()).trimmed();
        }
    }
    ~PrivateBus()
    {
        daemon.kill();
        daemon.waitForFinished(5'000);
    }
};
