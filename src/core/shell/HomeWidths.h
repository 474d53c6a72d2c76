#pragma once

namespace hourbloom::homewidths {

// The activity sheet's width on screen, from the one stored and the width the
// middle column and the sheet share. Narrow windows take it from the sheet
// before the day's tables lose their actions column. While the sheet is
// `automatic` (at the width it starts with, never dragged), wide windows give
// their extra width to it first, so its titles show; a width the user chose
// is kept as long as the middle keeps its minimum.
int sheetWidth(int stored, int shared, bool automatic);

// The day's tables with every column whole (the title at its narrowest).
constexpr int minMiddle = 370;
// Past this the middle column has all it needs; more goes to the sheet.
constexpr int comfortableMiddle = 720;
constexpr int minSheet = 120;
// The sheet with its bar of buttons whole: it gives way no further than this
// (a user may still drag it narrower).
constexpr int sheetContent = 276;
// The stored width every store starts with, and how far it grows by itself.
constexpr int defaultSheet = 300;
constexpr int grownSheet = 480;

} // namespace hourbloom::homewidths
