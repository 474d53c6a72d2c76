#pragma once

namespace hourbloom::ui {

// What a screen reader gets of rendered notes (a `MarkdownBrowser`): their
// text without the characters Qt puts in place of pictures and around tables,
// a task box read as "☑" or "☐" there, and each task box as a check box with
// its line's words for a name, ticked as a click ticks it. The first call puts
// this in place for the whole program.
void enableNotesAccessibility();

} // namespace hourbloom::ui
