#include "ui/review/SearchCard.h"

#include "core/common/LinkRules.h"
#include "core/common/ThemeColors.h"
#include "ui/common/Theme.h"
#include "ui/today/MarkdownBrowser.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

constexpr int padding = 12;
// Marking stops here: a one-letter search of a long diary marks enough.
constexpr int maxMarks = 300;

} // namespace

SearchCard::SearchCard(const QString& html, const QString& query, QWidget* parent) : QFrame(parent)
{
    setFixedWidth(cardWidth);
    // As tall as its text, even when one card alone could fill the page.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, 4, padding);
    m_browser = new MarkdownBrowser(this);
    m_browser->setObjectName(QStringLiteral("cardText"));
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    QPalette palette = m_browser->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_browser->setPalette(palette);
    m_browser->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 8px; background: %1; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 4px; "
                       "min-height: 20px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
            .arg(toQColor(theme::kit().searchScrollTrack).name(),
                 toQColor(theme::kit().searchScrollThumb).name()));
    m_browser->addTaskBoxes();
    m_browser->document()->setDocumentMargin(0);
    m_browser->setHtml(html);
    mark(query);
    column->addWidget(m_browser);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Task boxes tick only in the task panel; the search changes nothing.
        if (links::isOpenable(url)) {
            Q_EMIT linkRequested(url);
        }
    });
    // Measured at the card's width: setting the text lays it out at the
    // unshown browser's own width.
    const int textWidth = cardWidth - padding - 4 - 10;
    m_browser->document()->setTextWidth(textWidth);
    const int height = int(m_browser->document()->size().height()) + 2;
    m_browser->setFixedHeight(std::min(height, maxHeight - 2 * padding));
    setAccessibleName(m_browser->document()->firstBlock().text());
    m_browser->setAccessibleName(accessibleName());
}

void SearchCard::mark(const QString& query)
{
    if (query.isEmpty()) {
        return;
    }
    QTextDocument* document = m_browser->document();
    // A hit shows inside a highlighted passage too: the strong yellow, with
    // whichever of the page's two colours reads on it.
    const Rgba back = theme::color(u"--color-yellow").value_or(Rgba{});
    const Rgba text = theme::color(u"--color-text-primary").value_or(Rgba{});
    const Rgba page = theme::color(u"--color-background").value_or(Rgba{});
    QTextCharFormat marked;
    marked.setBackground(toQColor(back));
    marked.setForeground(toQColor(
        theme::contrastRatio(text, back) >= theme::contrastRatio(page, back) ? text : page));
    // One edit for all the marks: each change alone would lay the card out again.
    QTextCursor edit(document);
    edit.beginEditBlock();
    QTextCursor at(document);
    for (int marks = 0; marks < maxMarks; ++marks) {
        at = document->find(query, at);
        if (at.isNull()) {
            break;
        }
        at.mergeCharFormat(marked);
    }
    edit.endEditBlock();
}

void SearchCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(themeColor(u"--color-background-light"));
    painter.setBrush(themeColor(u"--color-background"));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace hourbloom::ui
