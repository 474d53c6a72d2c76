/*
 * Builds modal message boxes about the stored data. Each one blocks in exec() until it is
 * answered, and nothing here touches a file: the two that ask a question return the answer and
 * leave the action to the caller. No state is kept between calls.
 */
#include "app/StoreDialogs.h"

#include "core/common/AppIdentity.h"

#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace hourbloom {

namespace {

QString title()
{
    return QString::fromLatin1(identity::displayName);
}

} // namespace

void StoreDialogs::cannotOpen(const QString& path, const QString& reason)
{
    QMessageBox box(QMessageBox::Critical, title(), tr("无法打开保存的数据。"));
    // Both values go in through one arg() call, so a "%2" inside a path is not taken for a
    // placeholder.
    box.setInformativeText(
        tr("文件：%1\n原因：%2\n数据没有被改动。请检查磁盘空间和这个文件夹的权限，"
           "然后重新打开 Hourbloom。")
            .arg(QDir::toNativeSeparators(path), reason));
    box.addButton(tr("退出"), QMessageBox::RejectRole);
    box.exec();
}

bool StoreDialogs::openLockedElsewhere(const QString& folder, const QString& host,
                                       const QDateTime& written, qint64 nowMs)
{
    QMessageBox box(QMessageBox::Warning, title(),
                    tr("这些数据被另一台电脑（%1）上的 Hourbloom 锁定。").arg(host));
    box.setInformativeText(
        tr("文件夹：%1\n锁写于 %2（%3前）。\n如果那台电脑上的 Hourbloom "
           "已经关闭（例如数据是从备份恢复"
           "或从那台电脑搬来的），可以在这里打开；如果它仍在使用这些数据，两边会互相覆盖。")
            .arg(QDir::toNativeSeparators(folder),
                 QLocale().toString(written, QLocale::ShortFormat),
                 age(nowMs - written.toMSecsSinceEpoch())));
    QPushButton* open = box.addButton(tr("仍然打开"), QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(tr("退出"), QMessageBox::RejectRole);
    // Enter picks the choice that leaves the data alone. Escape does too, being tied to the only
    // button with RejectRole, so opening takes a deliberate click.
    box.setDefaultButton(quit);
    box.exec();
    return box.clickedButton() == open;
}

void StoreDialogs::logDamaged(const QString& copy, qint64 lostCommits)
{
    QMessageBox box(QMessageBox::Warning, title(),
                    tr("保存记录中有一段已损坏，其后的 %1 次保存无法读出。").arg(lostCommits));
    box.setInformativeText(tr("Hourbloom 从损坏之前的数据继续。整份保存记录已原样复制到：\n%1")
                               .arg(QDir::toNativeSeparators(copy)));
    box.addButton(tr("知道了"), QMessageBox::AcceptRole);
    box.exec();
}

bool StoreDialogs::askToRecover(const QString& error)
{
    QMessageBox box(QMessageBox::Critical, title(), tr("保存的数据已损坏：%1").arg(error));
    box.setInformativeText(tr("Hourbloom 可以关闭窗口，从最新的自动备份或仍能读出的数据重新开始；"
                              "损坏的文件会原样保留。"));
    QPushButton* recover = box.addButton(tr("恢复数据"), QMessageBox::AcceptRole);
    QPushButton* later = box.addButton(tr("稍后"), QMessageBox::RejectRole);
    // As above, the default is the answer that changes nothing.
    box.setDefaultButton(later);
    box.exec();
    return box.clickedButton() == recover;
}

// Moves to the next unit only from two of it on: 119 minutes stay minutes, 120 become 2 hours, 47
// h 59 min gives 47 hours and 48 h gives 2 days. Division drops the remainder.
QString StoreDialogs::age(qint64 ms)
{
    // A lock written by a clock running ahead gives a negative age, shown as 0 minutes.
    const qint64 minutes = qMax<qint64>(0, ms / 60'000);
    if (minutes >= 48 * 60) {
        return tr("%1 天").arg(minutes / (24 * 60));
    }
    if (minutes >= 120) {
        return tr("%1 小时").arg(minutes / 60);
    }
    return tr("%1 分钟").arg(minutes);
}

} // namespace hourbloom
