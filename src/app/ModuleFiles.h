#pragma once

#include <QStringList>

namespace hourbloom {

// Where a module the program loads later may be: beside the executable in a
// build, in lib/hourbloom when installed; only its full paths, never a search.
QStringList moduleCandidates(const char* name);

} // namespace hourbloom
