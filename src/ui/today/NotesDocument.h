#pragma once

#include <QImage>
#include <QTextDocument>

namespace hourbloom::ui {

// The rich text of task notes. Its only pictures are the task boxes it is
// given: any other address, a file's, a web page's or data in the text, is
// an empty picture, so showing notes never reads a file. It grows by pieces
// of HTML added at its end.
class NotesDocument final : public QTextDocument
{
    Q_OBJECT

public:
    explicit NotesDocument(QObject* parent = nullptr);

    void setTaskBoxes(const QImage& checked, const QImage& unchecked);
    // Adds a piece after the text, laid out as if it had been part of one
    // HTML text with it.
    void appendHtml(const QString& html);

    QVariant loadResource(int type, const QUrl& name) override;
    // Nothing of the kind: an empty picture, an empty text.
    static QVariant emptyResource(int type);

private:
    QImage m_checked;
    QImage m_unchecked;
};

} // namespace hourbloom::ui
