/*
 * Escapes text that Qt would take for markup and returns other text unchanged.
 */
#include "ui/common/PlainText.h"

#include <QTextDocument>

namespace hourbloom::ui {

QString plainTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace hourbloom::ui
