#pragma once

#include <QString>

class QFont;

namespace hourbloom::ui {

// The width a text is painted at, rounded up with a pixel to spare: what a box
// must give it. A width rounded down has the painter, which measures in
// fractions, cut the last letter ("Work" became "W…").
int wholeTextWidth(const QFont& font, const QString& text);

} // namespace hourbloom::ui
