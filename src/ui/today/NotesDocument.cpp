#include "ui/today/NotesDocument.h"

#include "core/today/Markdown.h"

#include <QUrl>

namespace hourbloom::ui {

NotesDocument::NotesDocument(QObject* parent) : QTextDocument(parent) {}

void NotesDocument::setTaskBoxes(const QImage& checked, const QImage& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
}

QVariant NotesDocument::loadResource(int type, const QUrl& name)
{
    if (type == ImageResource && name.scheme() == QStringView(markdown::boxImageScheme)) {
        const QImage& box = name.path() == u"checked" ? m_checked : m_unchecked;
        if (!box.isNull()) {
            return box;
        }
    }
    return emptyResource(type);
}

QVariant NotesDocument::emptyResource(int type)
{
    if (type == ImageResource) {
        // Not a null picture: Qt would then read the address as a file.
        static const QImage blank = [] {
            QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            return image;
        }();
        return blank;
    }
    return QString();
}

} // namespace hourbloom::ui
