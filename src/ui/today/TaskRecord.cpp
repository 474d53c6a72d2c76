/*
 * Shows a task's Markdown source as rendered text and swaps in a plain text editor on a click,
 * both being pages of one stacked layout. m_description holds the source, and render derives the
 * display from it, so each change is stored there first and rendered after. A click goes from
 * eventFilter through clickRendered to startEditing; Escape, loss of focus or a new task leads to
 * finishEditing, which emits the text. Ticking a box takes a shorter path through anchorClicked,
 * without the editor.
 */
#include "ui/today/TaskRecord.h"

#include "core/common/LinkRules.h"
#include "core/today/Markdown.h"
#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"
#include "ui/today/CaretMark.h"
#include "ui/today/MarkdownBrowser.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextBrowser>

namespace hourbloom::ui {

// Category for the links that anchorClicked declines to open.
Q_LOGGING_CATEGORY(lcTaskRecord, "hourbloom.task")

TaskRecord::TaskRecord(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("taskRecord"));
    m_display = new MarkdownBrowser(this);
    m_display->setAccessibleName(tr("任务描述"));
    m_display->setObjectName(QStringLiteral("renderedDescription"));
    // The browser must not follow links by itself: a click would replace the description with the
    // link's target. anchorClicked decides instead.
    m_display->setOpenLinks(false);
    m_display->setOpenExternalLinks(false);
    m_display->setToolTip(tr("单击启动编辑"));
    m_display->viewport()->setCursor(Qt::IBeamCursor);
    // Mouse events of a scroll area arrive at its viewport, so the filter sits there and not on
    // the browser.
    m_display->viewport()->installEventFilter(this);
    m_display->document()->setDocumentMargin(10);
    // The box's border is painted here: a style sheet would slow the first frame.
    m_display->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_display->palette();
    // A transparent base lets the box and background drawn by paintEvent show through the browser.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_display->setPalette(palette);

    m_stack = new QStackedLayout(this);
    // One pixel is left free all round so that the pages do not cover the painted border.
    m_stack->setContentsMargins(1, 1, 1, 1);
    m_stack->addWidget(m_display);
    connect(m_display, &QTextBrowser::anchorClicked, this, &TaskRecord::anchorClicked);
    // Renders the hint for no task; the display has to exist by now.
    setTask(std::nullopt, QString());
}

QPlainTextEdit& TaskRecord::editor()
{
    if (m_editor) {
        return *m_editor;
    }
    // Made at the first edit.
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("descriptionEditor"));
    m_editor->setToolTip(tr("激活时Esc退出编辑"));
    m_editor->setAccessibleName(m_display->accessibleName());
    QFont typed = m_editor->font();
    typed.setPixelSize(14);
    m_editor->setFont(typed);
    m_editor->document()->setDocumentMargin(10);
    m_editor->setTabChangesFocus(false);
    // Keys and focus changes go to the editor itself, unlike the mouse events watched on the
    // display's viewport.
    m_editor->installEventFilter(this);
    m_editor->setStyleSheet(
        QStringLiteral(
            "QPlainTextEdit { border: 1px solid %1; border-radius: 4px; background: %2; }"
            "QPlainTextEdit:focus { border-color: %3; }")
            .arg(cssColor(u"--color-background-dark"), cssColor(u"--color-background"),
                 cssColor(u"--color-primary")));
    m_stack->addWidget(m_editor);
    return *m_editor;
}

void TaskRecord::paintEvent(QPaintEvent*)
{
    // The editor's style sheet draws its own border and background.
    if (isEditing()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(themeColor(u"--color-background-dark"), 1));
    painter.setBrush(m_background);
    // The half-pixel inset puts the 1-pixel pen on whole pixels: in a box 100 wide the line is
    // centred at 0.5 and 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

bool TaskRecord::isEditing() const
{
    return m_editor && m_stack->currentWidget() == m_editor;
}

void TaskRecord::setTask(std::optional<qint64> taskId, const QString& description)
{
    // Must come before the members change: finishEditing takes over the open text and emits it
    // while m_taskId is still the old task.
    if (isEditing()) {
        finishEditing();
    }
    m_taskId = taskId;
    m_description = description;
    render();
}

// Chooses between three states: no task, a task without text, and a task with text. Each sets the
// cursor and m_background as well, since the state before may have left others; update then has
// paintEvent use the new background.
void TaskRecord::render()
{
    m_display->addTaskBoxes();
    const QString hint = QStringLiteral("<p style=\"color:%1; font-style:italic\">%2</p>");
    if (!m_taskId) {
        m_display->setHtml(hint.arg(cssColor(u"--color-text-secondary"),
                                    tr("请选择追踪的任务...").toHtmlEscaped()));
        m_display->viewport()->setCursor(Qt::ForbiddenCursor);
        m_background = themeColor(u"--color-background-light-transparent");
    } else if (m_description.isEmpty()) {
        m_display->setHtml(hint.arg(cssColor(u"--color-text-secondary"),
                                    tr(" 点击此处编辑任务描述... ").toHtmlEscaped()));
        m_display->viewport()->setCursor(Qt::IBeamCursor);
        m_background = themeColor(u"--color-background");
    } else {
        m_display->setHtml(markdown::toHtml(m_description));
        m_display->viewport()->setCursor(Qt::IBeamCursor);
        m_background = themeColor(u"--color-background");
    }
    update();
}

void TaskRecord::anchorClicked(const QUrl& url)
{
    if (url.scheme() == QStringView(markdown::taskLinkScheme)) {
        // "N/checked": the box's number and what it shows now.
        const QStringList parts = url.path().split(u'/');
        bool ok = false;
        const qsizetype n = parts.value(0).toLongLong(&ok);
        if (!ok || !m_taskId) {
            return;
        }
        // The link tells the present state, so the new one is its opposite: \"3/checked\" unticks
        // box 3. A missing second part counts as unticked.
        const bool checked = parts.value(1) == u"checked";
        const QString next = markdown::setTaskLine(m_description, n, !checked);
        // When the text comes back unchanged, nothing is rendered or emitted.
        if (next != m_description) {
            m_description = next;
            render();
            Q_EMIT contentChanged(m_description);
        }
        return;
    }
    if (!links::isOpenable(url)) {
        qCInfo(lcTaskRecord).noquote() << "A link that is not a web, mail or phone address is not "
                                          "opened:"
                                       << url.toDisplayString();
        return;
    }
    Q_EMIT linkRequested(url);
}

void TaskRecord::startEditing(std::optional<qsizetype> caret)
{
    if (!m_taskId) {
        return;
    }
    // The call to editor creates the widget when needed, so it must precede the direct uses of
    // m_editor below.
    editor().setPlainText(m_description);
    m_stack->setCurrentWidget(m_editor);
    m_editor->setFocus(Qt::MouseFocusReason);
    if (caret) {
        QTextCursor cursor = m_editor->textCursor();
        // A cursor ignores a position beyond the text, so the caret is capped: 50 in a text of 12
        // characters becomes 12.
        cursor.setPosition(int(std::min<qsizetype>(*caret, m_description.size())));
        m_editor->setTextCursor(cursor);
        showCaretMark();
    }
}

void TaskRecord::showCaretMark()
{
    const QRect caret = m_editor->cursorRect();
    // The caret's rectangle is in viewport coordinates, hence the viewport as parent.
    auto* mark = new CaretMark(m_editor->viewport());
    mark->showAt(caret.topLeft(), m_editor->fontMetrics().lineSpacing());
}

// Rendered positions do not match the source, which also holds the Markdown signs. So the click is
// turned into a piece of text with its neighbours, and caretAfter looks for that sequence in the
// source.
void TaskRecord::clickRendered(const QPoint& point)
{
    if (!m_taskId) {
        return;
    }
    if (m_description.isEmpty()) {
        // Only the hint is on show, which has no counterpart in the source to search for.
        startEditing();
        return;
    }
    // The text pieces of the document in order, with the breaks between blocks
    // and lines as pieces of their own.
    QStringList pieces;
    qsizetype clicked = -1;
    const int position = m_display->cursorForPosition(point).position();
    for (QTextBlock block = m_display->document()->begin(); block.isValid(); block = block.next()) {
        if (!pieces.isEmpty()) {
            pieces.append(QStringLiteral("\n"));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // An image is a single object character in the document, with no text to find in the
            // source.
            if (!fragment.isValid() || fragment.charFormat().isImageFormat()) {
                continue;
            }
            int start = fragment.position();
            // Non-breaking spaces are replaced one for one, so lengths and positions still agree
            // with the document.
            const QStringList lines =
                fragment.text().replace(QChar::Nbsp, u' ').split(QChar::LineSeparator);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) {
                    pieces.append(QStringLiteral("\n"));
                    // Steps over the separator, which takes up one position: for \"ab\" and \"cd\"
                    // in a fragment at 10, the lines span 10 to 12 and 13 to 15.
                    ++start;
                }
                const int end = start + int(lines[i].size());
                // Both ends count as inside. Where two pieces meet, the earlier one wins, as
                // clicked is set only once; its value is the index the piece is about to get.
                if (clicked < 0 && position >= start && position <= end) {
                    clicked = pieces.size();
                }
                pieces.append(lines[i]);
                start = end;
            }
        }
    }
    // The click fell in no piece, such as on an empty block; the editor opens without a chosen
    // caret.
    if (clicked < 0) {
        startEditing();
        return;
    }
    // Up to two pieces on either side tell repeated words apart. Clicking piece 7 of 20 gives
    // pieces 5 to 9; piece 0 gives 0 to 2, and piece 19 gives 17 to 19.
    const qsizetype from = std::max<qsizetype>(0, clicked - 2);
    const QStringList window =
        pieces.mid(from, std::min<qsizetype>(clicked + 3, pieces.size()) - from);
    startEditing(markdown::caretAfter(m_description, window));
}

// Does nothing unless the editor is on show, so the callers need not check. The text is taken over
// before render, which reads m_description, and is emitted even if it was not altered.
void TaskRecord::finishEditing()
{
    if (!isEditing()) {
        return;
    }
    m_description = m_editor->toPlainText();
    m_stack->setCurrentWidget(m_display);
    render();
    update();
    Q_EMIT contentChanged(m_description);
}

bool TaskRecord::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_display->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const bool onLink = !m_display->anchorAt(at).isEmpty();
            const bool selecting = m_display->textCursor().hasSelection();
            // Opens the editor only for a plain click. Movement counts as the sum of both axes: 3
            // across is still a click, 2 across and 2 down is not. Releases on links go on to the
            // browser, which reports them to anchorClicked.
            if (!onLink && !selecting && (at - m_pressedAt).manhattanLength() < 4) {
                clickRendered(at);
                return true;
            }
        }
    } else if (m_editor && watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                finishEditing();
                return true;
            }
            // Four spaces take the place of a tab character; Tab with a modifier is left to the
            // editor.
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
                m_editor->insertPlainText(QStringLiteral("    "));
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A popup of the editor's own (its menu) is not leaving it.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                // No return here: the editor must still receive the event to handle its own loss
                // of focus.
                finishEditing();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hourbloom::ui
