/*
 * Builds the two paths at which a module's file may lie, both anchored to the executable's own
 * folder.
 */
#include "app/ModuleFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace hourbloom {

QStringList moduleCandidates(const char* name)
{
    const QString file = QString::fromLatin1(name);
    const QDir here(QCoreApplication::applicationDirPath());
    return {here.filePath(file), here.filePath(QStringLiteral("../lib/hourbloom/") + file)};
}

} // namespace hourbloom
