#pragma once

#include <QUrl>
#include <functional>

namespace hourbloom {

// Hands web, mail and phone addresses to the system's default handler and
// refuses everything else (local files, scripts, bare paths).
class LinkOpener final
{
public:
    using Handler = std::function<bool(const QUrl&)>;

    // The default handler is the desktop's.
    explicit LinkOpener(Handler handler = {});

    static bool isAllowed(const QUrl& url);
    bool open(const QUrl& url) const;

private:
    Handler m_handler;
};

} // namespace hourbloom
