#pragma once

#include <QHostAddress>
#include <QUrl>

namespace hourbloom {

// An address on this machine: tests' servers, the only ones plain http may reach.
inline bool isLoopback(const QUrl& url)
{
    if (url.host() == u"localhost") {
        return true;
    }
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace hourbloom
