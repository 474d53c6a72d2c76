#pragma once

#include <QTextBrowser>

namespace hourbloom::ui {

class NotesDocument;

// Shows task notes rendered from Markdown, styled as the task panel shows
// them. Its pictures are the task boxes made here, never a file or an
// address the notes name.
class MarkdownBrowser final : public QTextBrowser
{
    Q_OBJECT

public:
    explicit MarkdownBrowser(QWidget* parent = nullptr);

    // The ticked and empty task boxes, drawn for this screen; call before setHtml.
    void addTaskBoxes();
    // The notes' style, for documents shown elsewhere.
    static QString markdownStyle();

    QVariant loadResource(int type, const QUrl& name) override;

private:
    NotesDocument* m_notes;
};

} // namespace hourbloom::ui
