/*
 * Serves where no update service exists, giving the built-in version and answering a release query
 * with an error.
 */
#include "core/shell/UpdateHost.h"

#include "core/common/AppIdentity.h"

#include <QTimer>

namespace hourbloom {

QString NoUpdateHost::appVersion() const
{
    return QString::fromLatin1(identity::version);
}

void NoUpdateHost::fetchLatestRelease(QObject* context,
                                      std::function<void(const ReleaseAnswer&)> done)
{
    // Zero delay still defers the answer until the caller has returned.
    QTimer::singleShot(0, context, [done = std::move(done)] {
        done({std::nullopt, QStringLiteral("this build has no release address")});
    });
}

} // namespace hourbloom
