#pragma once

#include <QUrl>

namespace hourbloom::links {

// Whether an address may leave the app: web addresses with a host, mail and
// phone addresses with a recipient; never local files, scripts or bare paths.
bool isOpenable(const QUrl& url);

} // namespace hourbloom::links
