// libFuzzer target: any bytes as a stored description must render.
#include "core/today/Markdown.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString html = hourbloom::markdown::toHtml(text);
    // The task-line rewrite and the caret search take the same text.
    (void)hourbloom::markdown::setTaskLine(text, 0, true);
    (void)hourbloom::markdown::caretAfter(text, {html.left(16)});
    return 0;
}
