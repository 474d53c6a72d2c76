/*
 * Checks an address against the link rules, then passes it to a handler that can be replaced.
 */
#include "app/LinkOpener.h"

#include "core/common/LinkRules.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcLinks, "hourbloom.links")

LinkOpener::LinkOpener(Handler handler) : m_handler(std::move(handler))
{
    // Calling an empty std::function throws, so open relies on a handler being set here.
    if (!m_handler) {
        m_handler = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
}

bool LinkOpener::isAllowed(const QUrl& url)
{
    return links::isOpenable(url);
}

bool LinkOpener::open(const QUrl& url) const
{
    if (!isAllowed(url)) {
        qCWarning(lcLinks).noquote() << "Refused to open" << url.toDisplayString()
                                     << "- only http, https, mailto and tel addresses open";
        return false;
    }
    // Reached only by allowed addresses; the handler's own success is returned.
    return m_handler(url);
}

} // namespace hourbloom
