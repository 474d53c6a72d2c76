// libFuzzer target: any bytes as a stored description must render.
#include "core/today/Markdown.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The pieces a long note is shown in make up the whole of it.
    const QStringList pieces = hourbloom::markdown::toHtmlPieces(text);
    const QString html = pieces.join(QString());
    if (html != hourbloom::markdown::toHtml(text)) {
        std::abort();
    }
    (void)hourbloom::markdown::preview(text);
    // The task-line rewrite and the caret search take the same text.
    (void)hourbloom::markdown::setTaskLine(text, 0, true);
    (void)hourbloom::markdown::caretAfter(text, {html.left(16)});
    return 0;
}
