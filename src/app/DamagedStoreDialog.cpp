/*
 * Gathers what can be rescued before asking, so that the dialog offers only choices that exist.
 * The replacement is complete in a file beside the store before the damaged one is moved aside,
 * and a rename then puts it in place. Failures after the answer remove the working files and end
 * through tellNothingChanged; quitting removes them without a further message.
 */
#include "app/DamagedStoreDialog.h"

#include "core/common/AppIdentity.h"
#include "core/store/AutoBackup.h"
#include "core/store/StoreRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace hourbloom {

// The result is false in each case, so recover can return this call directly. The reason goes to
// stderr as well as to the dialog.
bool DamagedStoreDialog::tellNothingChanged(const QString& what)
{
    std::fprintf(stderr, "hourbloom: %s\n", qPrintable(what));
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(identity::displayName), what);
    box.setInformativeText(tr("损坏的文件没有被改动，仍在原处。"));
    box.addButton(tr("退出"), QMessageBox::RejectRole);
    box.exec();
    return false;
}

bool DamagedStoreDialog::recover(const QString& path, const QString& error, const Clock& clock)
{
    const QString folder = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("backups"));
    // Both working files lie in the store's own folder, so the final rename does not have to cross
    // file systems.
    const QString salvaged = path + QStringLiteral(".salvaged");
    const QString restored = path + QStringLiteral(".restored");
    const std::optional<int> saved = recovery::salvage(path, salvaged, clock);
    const std::optional<QString> copy = recovery::newestCopy(folder);
    const auto cleanUp = [&] {
        QFile::remove(salvaged);
        QFile::remove(restored);
    };
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(identity::displayName),
                    tr("无法打开保存的数据：%1").arg(error));
    box.setInformativeText(
        tr("文件：%1\n这个文件不会被覆盖；选择恢复时，它会改用带时间的名字留在原处。")
            .arg(QDir::toNativeSeparators(path)));
    // Without a copy there is no button, and the pointer stays null. The tests after exec() check
    // for that first, so a missing button cannot match a null clickedButton().
    QPushButton* fromCopy =
        copy ? box.addButton(tr("从最新的自动备份开始（%1）").arg(QFileInfo(*copy).fileName()),
                             QMessageBox::AcceptRole)
             : nullptr;
    QPushButton* fromSalvage =
        saved ? box.addButton(tr("使用仍能读出的 %1 项数据").arg(*saved), QMessageBox::AcceptRole)
              : nullptr;
    QPushButton* quit = box.addButton(tr("退出"), QMessageBox::RejectRole);
    // Pressing Enter quits; recovering takes a deliberate choice.
    box.setDefaultButton(quit);
    box.exec();

    QString replacement;
    if (fromCopy && box.clickedButton() == fromCopy) {
        if (const StoreResult made = autobackup::restore(*copy, restored); !made) {
            cleanUp();
            return tellNothingChanged(tr("无法从自动备份恢复：%1").arg(made.error));
        }
        replacement = restored;
    } else if (fromSalvage && box.clickedButton() == fromSalvage) {
        replacement = salvaged;
    } else {
        cleanUp();
        return false;
    }
    const std::optional<QString> aside = recovery::moveAside(path, clock);
    if (!aside) {
        cleanUp();
        return tellNothingChanged(
            tr("无法把损坏的文件移到一旁：%1").arg(QDir::toNativeSeparators(path)));
    }
    // QFile::rename does not overwrite, so this works only because moveAside has just freed the
    // path.
    if (!QFile::rename(replacement, path)) {
        // Back where it was, with its log, so that the next start finds it
        // and not an empty store.
        for (const char* part : {"", "-wal", "-shm"}) {
            QFile::rename(*aside + QLatin1String(part), path + QLatin1String(part));
        }
        cleanUp();
        return tellNothingChanged(
            tr("无法把恢复的数据放到原处：%1").arg(QDir::toNativeSeparators(path)));
    }
    // The chosen file has already lost its working name, so this deletes only the other one: after
    // a restore from the backup, .restored has become the store and .salvaged is removed.
    cleanUp();
    return true;
}

} // namespace hourbloom
