#include "app/DamagedStoreDialog.h"

#include "core/common/AppIdentity.h"
#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StoreRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <functional>

namespace hourbloom {

bool DamagedStoreDialog::recover(const QString& path, const QString& error)
{
    const SystemClock clock;
    const QString folder = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("backups"));
    const QString salvaged = path + QStringLiteral(".salvaged");
    const std::optional<int> saved = recovery::salvage(path, salvaged, clock);
    const std::optional<QString> copy = recovery::newestCopy(folder);
    QMessageBox box(
        QMessageBox::Critical, QString::fromLatin1(identity::displayName),
        QCoreApplication::translate("hourbloom::DamagedStoreDialog", "无法打开保存的数据：%1")
            .arg(error));
    box.setInformativeText(
        QCoreApplication::translate(
            "hourbloom::DamagedStoreDialog",
            "文件：%1\n这个文件不会被覆盖；选择恢复时，它会改用带时间的名字留在原处。")
            .arg(QDir::toNativeSeparators(path)));
    QPushButton* fromCopy =
        copy ? box.addButton(QCoreApplication::translate("hourbloom::DamagedStoreDialog",
                                                         "从最新的自动备份开始（%1）")
                                 .arg(QFileInfo(*copy).fileName()),
                             QMessageBox::AcceptRole)
             : nullptr;
    QPushButton* fromSalvage =
        saved ? box.addButton(QCoreApplication::translate("hourbloom::DamagedStoreDialog",
                                                          "使用仍能读出的 %1 项数据")
                                  .arg(*saved),
                              QMessageBox::AcceptRole)
              : nullptr;
    QPushButton* quit =
        box.addButton(QCoreApplication::translate("hourbloom::DamagedStoreDialog", "退出"),
                      QMessageBox::RejectRole);
    box.setDefaultButton(quit);
    box.exec();
    const auto give = [&](const std::function<bool()>& putInPlace) {
        if (!recovery::moveAside(path, clock)) {
            std::fprintf(stderr, "hourbloom: the damaged file could not be moved aside\n");
            return false;
        }
        return putInPlace();
    };
    bool placed = false;
    if (fromCopy && box.clickedButton() == fromCopy) {
        placed = give([&] { return bool(autobackup::restore(*copy, path)); });
    } else if (fromSalvage && box.clickedButton() == fromSalvage) {
        placed = give([&] { return QFile::rename(salvaged, path); });
    }
    QFile::remove(salvaged);
    return placed;
}

} // namespace hourbloom
