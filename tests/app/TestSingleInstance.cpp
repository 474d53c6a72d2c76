#include "DamagedFiles.h"
#include "TestMain.h"
#include "app/SingleInstance.h"

#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace hourbloom;

namespace {

// The environment a test sets for the runtime folder, put back when it ends.
class Environment final
{
public:
    void set(const char* name, const QByteArray& value)
    {
        if (!m_saved.contains(name)) {
            m_saved.insert(name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt);
        }
        qputenv(name, value);
    }
    ~Environment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value()) {
                qputenv(it.key().constData(), *it.value());
            } else {
                qunsetenv(it.key().constData());
            }
        }
    }

private:
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
};

QString lockPath(const QTemporaryDir& data)
{
    return data.filePath(QStringLiteral("hourbloom.lock"));
}

// A lock left by a process of this machine that died without removing it.
void leaveLockOfADeadProcess(const QString& path)
{
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        QLockFile lock(path);
        _exit(lock.tryLock(0) ? 0 : 1); // the lock file stays: no destructor runs
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(path));
}

} // namespace

class TestSingleInstance final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("qt.core.*=false")); }

    // A folder restored from a backup or moved from another machine still
    // opens, but only when the user says so: the lock names the other host.
    void aLockFromAnotherHostIsNamedAndTakenOverOnlyWhenAsked()
    {
        QTemporaryDir data;
        QFile file(lockPath(data));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("4242\nhourbloom\nfar-away-host\n");
        file.close();
        const QDateTime written = QDateTime::currentDateTime().addDays(-3);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();

        SingleInstance instance(data.path());
        QString error;
        QCOMPARE(instance.claim(&error), SingleInstance::Claim::HeldByOtherHost);
        const std::optional<SingleInstance::Holder> holder = instance.holder();
        QVERIFY(holder);
        QCOMPARE(holder->host, QStringLiteral("far-away-host"));
        QCOMPARE(holder->pid, 4242);
        QCOMPARE(holder->written.toSecsSinceEpoch(), written.toSecsSinceEpoch());
        // Asking again changes nothing: it is never taken over by itself.
        QCOMPARE(instance.claim(&error), SingleInstance::Claim::HeldByOtherHost);

        QVERIFY2(instance.takeOver(&error), qPrintable(error));
        SingleInstance second(data.path());
        QCOMPARE(second.claim(&error), SingleInstance::Claim::HeldByOther);
        QCOMPARE(second.holder()->host, QSysInfo::machineHostName());
    }

    // On a full disk the lock of a process that died cannot be replaced:
    // that is said, not taken for a second Hourbloom.
    void aLockThatCannotBeWrittenIsNotAnotherInstance()
    {
        QTemporaryDir data;
        leaveLockOfADeadProcess(lockPath(data));
        const QByteArray left = damaged::bytesOf(lockPath(data));
        {
            SingleInstance instance(data.path());
            QString error;
            damaged::FullDisk full;
            QCOMPARE(instance.claim(&error), SingleInstance::Claim::Failed);
            QVERIFY2(error.contains(QStringLiteral("cannot write the lock")), qPrintable(error));
        }
        SingleInstance instance(data.path());
        QString error;
        QCOMPARE(instance.claim(&error), SingleInstance::Claim::Taken);
        QVERIFY(damaged::bytesOf(lockPath(data)) != left);
    }

    // The socket is made only in a folder of this user's alone; elsewhere
    // another user could make it first and be asked to show the window.
    void theSocketOnlyInAPrivateFolder_data()
    {
        QTest::addColumn<QString>("runtime");  // what XDG_RUNTIME_DIR names, in the test folder
        QTest::addColumn<QString>("fallback"); // what $TMPDIR/runtime-<user> is: "file", "open", ""
        QTest::addColumn<bool>("listens");
        QTest::newRow("a private runtime folder") << QStringLiteral("private") << QString() << true;
        QTest::newRow("no runtime folder, and the fallback is no folder")
            << QStringLiteral("missing-file") << QStringLiteral("file") << false;
        QTest::newRow("a runtime folder others can enter")
            << QStringLiteral("open") << QStringLiteral("file") << false;
    }
    void theSocketOnlyInAPrivateFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, fallback);
        QTemporaryDir temp;
        QTemporaryDir data;
        Environment environment;
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("tmp")));
        const QString tmp = temp.filePath(QStringLiteral("tmp"));
        environment.set("TMPDIR", QFile::encodeName(tmp));
        if (fallback == u"file") {
            const passwd* user = getpwuid(geteuid());
            QVERIFY(user);
            QFile file(tmp + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString folder = temp.filePath(runtime);
        if (runtime == u"private" || runtime == u"open") {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(),
                            runtime == u"private" ? 0700 : 0755) == 0);
        } else {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        environment.set("XDG_RUNTIME_DIR", QFile::encodeName(folder));

        SingleInstance instance(data.path());
        QString error;
        QCOMPARE(instance.claim(&error), SingleInstance::Claim::Taken);
        QFETCH(bool, listens);
        QCOMPARE(instance.listen(&error), listens);
        if (listens) {
            QCOMPARE(QFileInfo(instance.socketPath()).path(), folder);
            struct stat status; // filled by lstat
            QVERIFY(::lstat(QFile::encodeName(folder).constData(), &status) == 0);
            QCOMPARE(status.st_mode & 07777, 0700u);
            QCOMPARE(status.st_uid, ::geteuid());
            return;
        }
        QVERIFY2(error.contains(QStringLiteral("private runtime folder")), qPrintable(error));
        // No socket anywhere another user could have made one first.
        for (const QString& place : {tmp, folder}) {
            for (const QFileInfo& entry :
                 QDir(place).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden)) {
                QVERIFY2(!entry.fileName().startsWith(QStringLiteral("hourbloom-")),
                         qPrintable(entry.filePath()));
            }
        }
        SingleInstance second(data.path());
        QCOMPARE(second.claim(&error), SingleInstance::Claim::HeldByOther);
        QVERIFY(!second.askToRaise());
    }
};

HOURBLOOM_TEST_MAIN(TestSingleInstance, QCoreApplication)
#include "TestSingleInstance.moc"
