/*
 * Shows rendered Markdown without holding up the window: the first piece of HTML is set at once
 * and feed() appends the others in short slices from a timer. Source over the preview limit is
 * shown as a preview while a pool thread renders the whole, and rendered() takes the result on the
 * application's thread. stop() ends what is under way and raises m_generation, by which late
 * results are told apart. completed goes out once nothing is pending and no rendering is awaited.
 */
#include "ui/today/MarkdownBrowser.h"

#include "core/common/ThemeColors.h"
#include "core/today/Markdown.h"
#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"
#include "ui/today/NotesAccessible.h"
#include "ui/today/NotesDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QThreadPool>

namespace hourbloom::ui {

namespace {

// The box of a task item, ticked or not, drawn once per look.
QImage taskBox(bool checked, qreal ratio)
{
    const int side = 16;
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit in from the edge, so that at ratio 1 the outline fills one row of pixels instead
    // of blurring over two.
    const QRectF box(0.5, 0.5, side - 1, side - 1);
    painter.setPen(
        QPen(checked ? themeColor(u"--color-blue") : toQColor(theme::kit().boxOutline), 1));
    painter.setBrush(themeColor(checked ? u"--color-blue" : u"--color-background-light"));
    painter.drawRoundedRect(box, 3, 3);
    if (checked) {
        painter.setPen(QPen(themeColor(u"--color-background"), 1.8, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        const QPointF tick[] = {{4, 8.5}, {7, 11.5}, {12, 5}};
        painter.drawPolyline(tick, 3);
    }
    return image;
}

// Qt gives a block's background to its text as well, so a translucent one shows
// twice behind the words; the same tint laid on the page once is opaque.
QColor onPage(QStringView name)
{
    return toQColor(theme::laidOver(theme::color(name).value_or(Rgba{}),
                                    theme::color(u"--color-background").value_or(Rgba{})));
}

} // namespace

// Rendered Markdown as the panel shows it, as far as Qt's rich text goes.
QString MarkdownBrowser::markdownStyle()
{
    // The numbered places take the colours of arg() in order. %2 serves both `pre` and the `code`
    // inside it, so a code block has one tint and not the inline one on top.
    return QStringLiteral(
               "h1, h2, h3 { margin-top: 0; margin-bottom: 0.1em; }"
               "p { margin-top: 2px; margin-bottom: 2px; line-height: 160%; }"
               "li { line-height: 160%; }"
               "code { background-color: %1; font-family: Consolas, Monaco, 'Courier New', "
               "monospace; }"
               "pre { background-color: %2; font-family: Consolas, Monaco, 'Courier New', "
               "monospace; padding: 6px; }"
               "pre code { background-color: %2; }"
               "blockquote { background-color: %3; margin: 2px; }"
               "ul, ol { margin-top: 0.5em; margin-bottom: 0.5em; -qt-list-indent: 1; }"
               "mark { background-color: %4; }"
               "a { color: %5; }"
               "table { border-collapse: collapse; } td, th { border: 1px solid %6; padding: 2px "
               "6px; }")
        .arg(cssColor(u"--color-red-light"), cssColor(u"--color-background-light"),
             cssColor(onPage(u"--color-text-primary-transparent")),
             cssColor(u"--color-yellow-light"), cssColor(u"--color-blue-dark"),
             cssColor(u"--color-background-dark"));
}

MarkdownBrowser::MarkdownBrowser(QWidget* parent) : QTextBrowser(parent)
{
    enableNotesAccessibility();
    m_notes = new NotesDocument(this);
    setDocument(m_notes);
    // Qt applies the default style sheet only to HTML set after it, so it has to be in place
    // before any page is shown.
    m_notes->setDefaultStyleSheet(markdownStyle());
    // An interval of 0 fires whenever the event loop comes round, so input and painting get their
    // turn between slices.
    m_feed.setInterval(0);
    connect(&m_feed, &QTimer::timeout, this, &MarkdownBrowser::feed);
}

// Draws both boxes for the widget's current pixel ratio and look. Adding a resource under the same
// name replaces the earlier one, so a further call renews them.
void MarkdownBrowser::addTaskBoxes()
{
    const qreal ratio = devicePixelRatioF();
    const QImage checked = taskBox(true, ratio);
    const QImage unchecked = taskBox(false, ratio);
    m_notes->setTaskBoxes(checked, unchecked);
    m_notes->addResource(QTextDocument::ImageResource,
                         QUrl(QStringLiteral("hourbloom-box:checked")), checked);
    m_notes->addResource(QTextDocument::ImageResource,
                         QUrl(QStringLiteral("hourbloom-box:unchecked")), unchecked);
}

QVariant MarkdownBrowser::loadResource(int type, const QUrl& name)
{
    return m_notes->loadResource(type, name);
}

void MarkdownBrowser::stop()
{
    // A rendering in the pool cannot be called off, but with the number raised rendered() will
    // drop its result.
    ++m_generation;
    m_feed.stop();
    m_pending.clear();
    m_firstPiece.clear();
    m_rendering = false;
    m_scrollTo.reset();
}

void MarkdownBrowser::showHtml(const QString& html)
{
    stop();
    setHtml(html);
}

void MarkdownBrowser::showPieces(const QStringList& pieces)
{
    stop();
    // value(0) is an empty string for an empty list, so having no pieces clears the page.
    QString first = pieces.value(0);
    while (pieces.size() > 1 && first.endsWith(u'\n')) {
        first.chop(1); // before another piece, as where pieces are added
    }
    setHtml(first);
    m_pending = pieces.mid(1);
    // Started even with nothing pending, so completed comes from feed() after this call has
    // returned and not from within it.
    m_feed.start();
}

void MarkdownBrowser::showMarkdown(const QString& source)
{
    if (source.size() <= markdown::limits::previewChars) {
        showPieces(markdown::toHtmlPieces(source));
        return;
    }
    // The beginning now, the whole when it is rendered.
    const QString first = markdown::preview(source).pieces.value(0);
    // showPieces calls stop(), which clears m_firstPiece and m_rendering and changes m_generation,
    // so all three are dealt with after it. The timer cannot fire before this method returns, and
    // by then m_rendering holds completed back.
    showPieces({first});
    m_firstPiece = first;
    m_rendering = true;
    const int generation = m_generation;
    // The thread works on its own copy of the source and does not touch the widget. The queued
    // call goes to the application object, since this one may be gone by then; `self` is checked
    // there, on the thread that owns the widget.
    QPointer<MarkdownBrowser> self(this);
    QThreadPool::globalInstance()->start([self, generation, source] {
        QStringList pieces = markdown::toHtmlPieces(source);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [self, generation, pieces = std::move(pieces)] {
                    if (self) {
                        self->rendered(generation, pieces);
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

void MarkdownBrowser::rendered(int generation, const QStringList& pieces)
{
    if (generation != m_generation) {
        return; // another note was asked for since
    }
    m_rendering = false;
    // The page already shows this piece, so only the rest is added and the reader's place is not
    // disturbed.
    if (pieces.value(0) == m_firstPiece) {
        m_pending = pieces.mid(1);
    } else {
        // The preview ended inside its first piece: shown again, where it was read.
        const int at = verticalScrollBar()->value();
        showPieces(pieces);
        // Set after showPieces, because the stop() in it clears m_scrollTo; feed() scrolls once
        // the page is long enough.
        m_scrollTo = at;
        return;
    }
    m_firstPiece.clear();
    m_feed.start();
}

void MarkdownBrowser::feed()
{
    QElapsedTimer slice;
    slice.start();
    // The time is looked at after a piece is added, so each slice gets at least one in, however
    // long that piece takes.
    do {
        if (m_pending.isEmpty()) {
            break;
        }
        m_notes->appendHtml(m_pending.takeFirst());
    } while (slice.elapsed() < sliceMs);
    // With a maximum of 300 so far, a place at 500 waits for a later slice; setting it now would
    // stop at 300.
    if (m_scrollTo && verticalScrollBar()->maximum() >= *m_scrollTo) {
        verticalScrollBar()->setValue(*m_scrollTo);
        m_scrollTo.reset();
    }
    if (m_pending.isEmpty()) {
        m_feed.stop();
        // Everything pending is in, so a place the page still cannot reach is given up.
        m_scrollTo.reset();
        // While the whole is being rendered, only the preview is done: rendered() starts the feed
        // again, and that run emits completed.
        if (!m_rendering) {
            Q_EMIT completed();
        }
    }
}

} // namespace hourbloom::ui
