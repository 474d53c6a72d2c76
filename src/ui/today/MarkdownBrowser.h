#pragma once

#include <QStringList>
#include <QTextBrowser>
#include <QTimer>
#include <optional>

namespace hourbloom::ui {

class NotesDocument;

// Shows task notes rendered from Markdown, styled as the task panel shows
// them. Its pictures are the task boxes made here, never a file or an
// address the notes name. A long note shows its first piece at once and the
// rest a little at a time, so the window keeps answering.
class MarkdownBrowser final : public QTextBrowser
{
    Q_OBJECT
    // Every piece of what was asked for is shown (`completed` tells when).
    Q_PROPERTY(bool complete READ isComplete)

public:
    // What one turn of the event loop spends adding pieces.
    static constexpr int sliceMs = 20;

    explicit MarkdownBrowser(QWidget* parent = nullptr);

    // The ticked and empty task boxes, drawn for this screen; call before showing notes.
    void addTaskBoxes();
    // The notes' style, for documents shown elsewhere.
    static QString markdownStyle();

    // Rendered from Markdown; a note longer than a preview is rendered on
    // another thread, its beginning shown meanwhile.
    void showMarkdown(const QString& source);
    // HTML of its own, such as a hint.
    void showHtml(const QString& html);

    QVariant loadResource(int type, const QUrl& name) override;

Q_SIGNALS:
    void completed();

private:
    // HTML pieces, the first at once.
    void showPieces(const QStringList& pieces);
    // Every piece of what was asked for is shown.
    bool isComplete() const { return !m_rendering && m_pending.isEmpty(); }
    void stop();
    void feed();
    void rendered(int generation, const QStringList& pieces);

    NotesDocument* m_notes;
    QStringList m_pending;
    QString m_firstPiece; // shown of a note still being rendered
    QTimer m_feed;
    int m_generation = 0;
    bool m_rendering = false;
    std::optional<int> m_scrollTo;
};

} // namespace hourbloom::ui
