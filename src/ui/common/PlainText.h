#pragma once

#include <QString>

namespace hourbloom::ui {

// Stored or typed text for a tooltip, where Qt guesses rich text: shown as it
// was written, never read as markup (which could name a file to load).
QString plainTip(const QString& text);

} // namespace hourbloom::ui
