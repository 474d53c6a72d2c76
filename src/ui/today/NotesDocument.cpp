#include "ui/today/NotesDocument.h"

#include "core/today/Markdown.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

namespace hourbloom::ui {

namespace {

// The character that closes a table in a document's text.
constexpr QChar frameEnd(0xFDD1);

// Qt gives each picture of HTML a frame of its own and scans every frame of
// the document again after each change that adds one: the pictures of a
// piece become plain characters before it is added.
void unframePictures(QTextDocument& document)
{
    QList<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            if (!picture.isValid() || picture.objectIndex() < 0) {
                continue;
            }
            picture.setObjectIndex(-1);
            for (int i = 0; i < fragment.length(); ++i) {
                pictures.append({fragment.position() + i, picture});
            }
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const auto& [position, picture] : std::as_const(pictures)) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), picture);
    }
    cursor.endEditBlock();
}

} // namespace

NotesDocument::NotesDocument(QObject* parent) : QTextDocument(parent)
{
    setUndoRedoEnabled(false); // shown, never edited
}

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

void NotesDocument::appendHtml(const QString& html)
{
    NotesDocument piece;
    piece.setDefaultStyleSheet(defaultStyleSheet());
    QString text = html;
    while (text.endsWith(u'\n')) {
        text.chop(1); // the end of a text would keep it as a blank
    }
    piece.setHtml(text);
    unframePictures(piece);
    // A fragment's first block joins the block it is put in. An empty block
    // in front of it joins instead; a table brings one of its own.
    const QTextBlock first = piece.begin();
    const QTextBlock second = first.next();
    const bool tableFirst = first.text().isEmpty() && !first.textList() && second.isValid() &&
                            piece.frameAt(second.position()) != piece.rootFrame();
    if (!tableFirst) {
        QTextCursor(&piece).insertBlock();
    }
    QTextCursor end(this);
    end.movePosition(QTextCursor::End);
    const int at = end.position();
    // After a table comes an empty block, which one HTML text would have
    // given to what follows.
    const bool afterTable = !tableFirst && end.block().text().isEmpty() &&
                            !end.block().textList() && at > 0 && characterAt(at - 1) == frameEnd;
    end.insertFragment(QTextDocumentFragment(&piece));
    if (afterTable) {
        const QTextBlock added = findBlock(at + 1);
        const QTextBlockFormat format = added.blockFormat();
        const QTextCharFormat charFormat = added.charFormat();
        QTextCursor join(this);
        join.setPosition(at);
        join.deleteChar();
        join.setBlockFormat(format);
        join.setBlockCharFormat(charFormat);
    }
}

} // namespace hourbloom::ui
