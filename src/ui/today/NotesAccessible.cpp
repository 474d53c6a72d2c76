/*
 * Gives assistive technology a readable view of a MarkdownBrowser: its text, caret and selection,
 * plus a child check box for each task box picture. The document is flattened into a text and a
 * list of boxes, and that copy is kept until the document reports a change or is replaced. The
 * notes and their check boxes both answer from it; a check box holds only its index and looks its
 * data up again when asked. Ticking one emits the browser's anchorClicked signal and leaves the
 * text alone. The factory at the end makes these objects once it is installed.
 */
#include "ui/today/NotesAccessible.h"

#include "core/today/Markdown.h"
#include "ui/kit/AccessibleChildren.h"
#include "ui/today/MarkdownBrowser.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <optional>

namespace hourbloom::ui {

namespace {

constexpr char16_t checkedBox = u'☑';
constexpr char16_t emptyBox = u'☐';

// A task box in the rendered text.
struct TaskBox
{
    // Counted from the start of the document, not of the block.
    int position = 0;
    bool checked = false;
    QString link; // what a click on it opens
    QString name; // the words of its line
};

// The notes as read aloud: one character for each of the document's, so that
// offsets stay the caret's positions.
struct ReadableText
{
    QString text;
    QList<TaskBox> boxes;
};

// Works in two passes: the first swaps characters one for one, the second finds the box pictures
// and writes their marks over the blanks the first left. Neither may insert or remove a character,
// or later offsets would drift from the caret's.
ReadableText readable(const QTextDocument& document)
{
    ReadableText out;
    out.text = document.toRawText();
    for (QChar& c : out.text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // where a frame (a table, a cell) begins
        case 0xfdd1: // and ends
            c = u'\n';
            break;
        case QChar::ObjectReplacementCharacter:
            c = u' '; // a picture the notes do not say anything about
            break;
        default:
            break;
        }
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                continue;
            }
            const QUrl image(format.toImageFormat().name());
            // A picture of any other scheme stays the blank written above and gets no check box.
            if (image.scheme() != QStringView(markdown::boxImageScheme)) {
                continue;
            }
            TaskBox box;
            box.position = fragment.position();
            box.checked = image.path() == u"checked";
            box.link = format.anchorHref();
            // The name starts one character past the picture. With the block at 40 and its box at
            // 42, mid(3) takes what follows the box and leaves out what stands before it.
            box.name = block.text()
                           .mid(box.position - block.position() + 1)
                           .remove(QChar::ObjectReplacementCharacter)
                           .trimmed();
            if (box.position < out.text.size()) {
                // Each mark is a single UTF-16 unit, as the picture's placeholder was, so the
                // length does not change.
                out.text[box.position] = box.checked ? checkedBox : emptyBox;
            }
            out.boxes.append(box);
        }
    }
    return out;
}

class NotesAccessible;

// A task box: a check box named by its line, ticked as a click ticks it.
class BoxAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    BoxAccessible(MarkdownBrowser* browser, qsizetype index) : m_browser(browser), m_index(index) {}

    bool isValid() const override;
    // A box is a picture in the document and has no QObject of its own; parent() is what ties it
    // to the browser.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_browser ? m_browser->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_browser.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? box().name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            // A client may still hold this object after the browser is gone or the notes have
            // fewer boxes, so it then reports the invalid flag and nothing else.
            state.invalid = true;
            return state;
        }
        state.invisible = !m_browser->isVisible();
        state.checkable = true;
        state.checked = box().checked;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() ? QStringList{toggleAction()} : QStringList();
    }
    void doAction(const QString& action) override
    {
        // A box picture with no anchor around it has an empty link, and pressing it emits nothing.
        if (action == toggleAction() && isValid() && !box().link.isEmpty()) {
            // What a click on the box does; the page showing the notes decides.
            Q_EMIT m_browser->anchorClicked(QUrl(box().link));
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Returned by value, because the list it comes from is dropped as soon as the notes change.
    TaskBox box() const;

    // Turns null when the browser is destroyed, which isValid() checks first.
    QPointer<MarkdownBrowser> m_browser;
    // A place in the current list, not an identity: after the notes change, the same object
    // describes whichever box now stands there.
    qsizetype m_index;
};

// Offsets here are document positions throughout. As content() keeps the text's length, caret,
// selection and characters share one count and need no conversion.
class NotesAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit NotesAccessible(MarkdownBrowser* browser)
        : QAccessibleWidget(browser, QAccessible::StaticText)
    {
    }
    // The watch's lambda captures this object but lives as long as the browser, so without the
    // disconnect a later change to the notes would call into a destroyed object.
    ~NotesAccessible() override { QObject::disconnect(m_watch); }

    // The cast rests on notesFactory(), which makes this object for a MarkdownBrowser only.
    MarkdownBrowser* browser() const { return static_cast<MarkdownBrowser*>(widget()); }
    // Kept until the notes change, as a screen reader asks many times per line.
    const ReadableText& content() const
    {
        QTextDocument* document = browser()->document();
        // A replaced document is noticed at the next question: the watch moves to it and the old
        // copy is dropped. A deleted document makes m_read null, so a new one at the same address
        // is not taken for it.
        if (document != m_read) {
            QObject::disconnect(m_watch);
            // A change only drops the copy, so many changes between two questions cost one
            // rebuild.
            m_watch = QObject::connect(document, &QTextDocument::contentsChanged, browser(),
                                       [this] { m_content.reset(); });
            m_read = document;
            m_content.reset();
        }
        if (!m_content) {
            m_content = readable(*document);
        }
        // The reference holds only until the notes next change, which empties the optional behind
        // it.
        return *m_content;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = browser()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The task boxes first, then the widget's own parts.
    int childCount() const override
    {
        return int(content().boxes.size()) + QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        const int boxes = int(content().boxes.size());
        if (index < 0) {
            return nullptr;
        }
        // With three boxes and two parts of the widget, indexes 0 to 2 are boxes, while 3 and 4
        // reach the base class as 0 and 1.
        if (index >= boxes) {
            return QAccessibleWidget::child(index - boxes);
        }
        if (QAccessibleInterface* kept = m_boxes.find(index)) {
            return kept;
        }
        // Made when first asked for and handed to m_boxes, where the lookup above searches for it
        // next time.
        return m_boxes.keep(index, new BoxAccessible(browser(), index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const int box = m_boxes.indexOf(child); box >= 0) {
            return box;
        }
        const int own = QAccessibleWidget::indexOfChild(child);
        // The base's -1 must not be shifted: with three boxes it would become 2, a valid index.
        return own < 0 ? -1 : own + int(content().boxes.size());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int boxes = int(content().boxes.size());
        for (int i = 0; i < boxes; ++i) {
            // The boxes are not widgets, so the base class would not find them. The point and
            // rect() are both in screen coordinates.
            if (QAccessibleInterface* box = child(i); box && box->rect().contains(x, y)) {
                return box;
            }
        }
        return QAccessibleWidget::childAt(x, y);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = browser()->textCursor();
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // A text cursor holds one selection, so adding one replaces what was selected.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) {
            QTextCursor cursor = browser()->textCursor();
            cursor.clearSelection();
            browser()->setTextCursor(cursor);
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0) {
            return;
        }
        QTextCursor cursor = browser()->textCursor();
        // The first call moves anchor and caret, the second the caret alone, so a start beyond the
        // end selects backwards.
        cursor.setPosition(clamp(startOffset));
        cursor.setPosition(clamp(endOffset), QTextCursor::KeepAnchor);
        browser()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return browser()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = browser()->textCursor();
        cursor.setPosition(clamp(position));
        browser()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override
    {
        const QString& all = content().text;
        const int start = std::clamp(startOffset, 0, int(all.size()));
        // A negative end means the rest of the text, and an end before the start gives an empty
        // string: of 10 characters, (4, -1) takes 4 to 9 and (7, 3) takes none.
        const int end =
            endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override
    {
        // The document also counts its closing paragraph separator, so an empty one counts 1 and
        // gives 0 here.
        return std::max(0, browser()->document()->characterCount() - 1);
    }
    QRect characterRect(int offset) const override
    {
        QTextCursor at(browser()->document());
        at.setPosition(clamp(offset));
        const QRect here = browser()->cursorRect(at);
        QTextCursor next(at);
        next.movePosition(QTextCursor::NextCharacter);
        const QRect there = browser()->cursorRect(next);
        // The width is the distance to the next caret place. At a line's end that place is on
        // another line, and at the document's end the cursor does not move, so an average width
        // stands in.
        const int width = there.top() == here.top() && there.left() > here.left()
                              ? there.left() - here.left()
                              : browser()->fontMetrics().averageCharWidth();
        return QRect(browser()->viewport()->mapToGlobal(here.topLeft()),
                     QSize(width, here.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = browser()->viewport()->mapFromGlobal(point);
        return browser()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        QTextCursor from(browser()->document());
        from.setPosition(clamp(startIndex));
        QTextCursor to(browser()->document());
        to.setPosition(clamp(endIndex));
        // These rectangles are relative to the viewport, so a negative top is how far the text
        // lies above the visible part.
        const QRect span = browser()->cursorRect(from).united(browser()->cursorRect(to));
        QScrollBar* bar = browser()->verticalScrollBar();
        const int height = browser()->viewport()->height();
        if (span.top() < 0) {
            bar->setValue(bar->value() + span.top());
        } else if (span.bottom() > height) {
            // Scrolling down stops once the start reaches the top. In a view 300 high, a span from
            // 250 to 700 moves by min(250, 400) = 250, which keeps its start in sight.
            bar->setValue(bar->value() + std::min(span.top(), span.bottom() - height));
        }
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // Whatever the offset, the answer is one run over the whole text with no attributes.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // Keeps a client's offset within what setPosition() accepts; the count itself is allowed, as
    // the caret's place after the last character.
    int clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // These are mutable because const questions fill them on demand.
    mutable AccessibleChildren m_boxes;
    mutable QPointer<QTextDocument> m_read;
    mutable QMetaObject::Connection m_watch;
    mutable std::optional<ReadableText> m_content;
};

bool BoxAccessible::isValid() const
{
    if (!m_browser) {
        return false;
    }
    auto* notes = dynamic_cast<NotesAccessible*>(QAccessible::queryAccessibleInterface(m_browser));
    // Checked against the current list each time, so a box turns invalid when the notes shrink and
    // valid again if they grow back.
    return notes && m_index < notes->content().boxes.size();
}

TaskBox BoxAccessible::box() const
{
    auto* notes = dynamic_cast<NotesAccessible*>(QAccessible::queryAccessibleInterface(m_browser));
    // An index past the end gives a default TaskBox, with no name and no link.
    return notes ? notes->content().boxes.value(m_index) : TaskBox();
}

QRect BoxAccessible::rect() const
{
    // An empty rectangle contains no point, so childAt() passes over the boxes of a hidden
    // browser.
    if (!isValid() || !m_browser->isVisible()) {
        return {};
    }
    QTextCursor at(m_browser->document());
    at.setPosition(box().position);
    const QRect caret = m_browser->cursorRect(at);
    // The caret in front of the picture gives the place and the height; the width is fixed.
    const QRect local(caret.left(), caret.top(), 16, caret.height());
    return QRect(m_browser->viewport()->mapToGlobal(local.topLeft()), local.size());
}

// Qt offers objects of other classes here too, and a null answer lets it go on to another factory.
QAccessibleInterface* notesFactory(const QString&, QObject* object)
{
    auto* browser = qobject_cast<MarkdownBrowser*>(object);
    return browser ? new NotesAccessible(browser) : nullptr;
}

} // namespace

void enableNotesAccessibility()
{
    // The static is initialised once, so later calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&notesFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace hourbloom::ui
