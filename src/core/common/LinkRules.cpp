/*
 * Accepts a link by its scheme, and only when the part that scheme needs is there.
 */
#include "core/common/LinkRules.h"

namespace hourbloom::links {

bool isOpenable(const QUrl& url)
{
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        return !url.host().isEmpty();
    }
    // These carry the recipient in the path and have no host, so a bare "mailto:" is refused.
    if (scheme == u"mailto" || scheme == u"tel") {
        return !url.path().isEmpty();
    }
    return false;
}

} // namespace hourbloom::links
