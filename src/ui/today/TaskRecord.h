#pragma once

#include <QWidget>
#include <optional>

class QPlainTextEdit;
class QStackedLayout;

namespace hourbloom::ui {

class MarkdownBrowser;

// A task record's description: rendered from Markdown, with task boxes that
// tick and text that opens the editor where it was clicked; edited as plain
// text until Escape or leaving the editor.
class TaskRecord final : public QWidget
{
    Q_OBJECT

public:
    explicit TaskRecord(QWidget* parent = nullptr);

    // No task: the hint to pick one, and clicks do nothing.
    void setTask(std::optional<qint64> taskId, const QString& description);
    bool isEditing() const;

Q_SIGNALS:
    // The whole new text, to be stored.
    void contentChanged(const QString& text);
    // A web, mail or phone link of the description was clicked.
    void linkRequested(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit& editor();
    // Edit mode; the caret at `caret` when given.
    void startEditing(std::optional<qsizetype> caret = std::nullopt);
    // The click at a point of the rendered text: the editor opens with the
    // caret after the matching text of the source.
    void clickRendered(const QPoint& viewportPoint);
    void render();
    void finishEditing();
    void anchorClicked(const QUrl& url);
    void showCaretMark();

    std::optional<qint64> m_taskId;
    QString m_description;
    QStackedLayout* m_stack;
    MarkdownBrowser* m_display;
    QPlainTextEdit* m_editor = nullptr;
    QPoint m_pressedAt;
    QColor m_background;
};

} // namespace hourbloom::ui
