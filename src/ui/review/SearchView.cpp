/*
 * Searches while the user types and shows the hits as cards in a scrolling column. performSearch()
 * brings the index up to date, stops if neither the words nor the lists changed, and otherwise
 * clears the cards, takes the new hits and calls addCards(). That builds cards in batches up to
 * m_target, with the m_fill timer between batches so that input is still handled; the "more"
 * button raises the target. m_made is both the number of cards built and the index of the next
 * hit, so it goes back to zero whenever m_hits is replaced.
 */
#include "ui/review/SearchView.h"

#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/RoundButton.h"
#include "ui/review/SearchCard.h"

#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>

namespace hourbloom::ui {

namespace {

constexpr int barWidth = 400;
constexpr int cardGap = 10;

} // namespace

SearchView::SearchView(const KeyValueStore& store, QWidget* parent)
    : QWidget(parent), m_index(store)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 15 + 30, 0, 0);
    page->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(20);
    bar->addStretch(1);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(tr("请输入搜索关键字"));
    addClearButton(*m_field);
    m_field->setStyleSheet(fieldStyleSheet());
    m_field->setFixedHeight(30);
    m_field->setAccessibleName(tr("搜索关键字"));
    m_field->installEventFilter(this);
    m_button = new RoundButton(tr("搜索"), RoundButton::Kind::Info, this);
    m_button->setObjectName(QStringLiteral("searchButton"));
    // Field, gap and button together fill the bar: a button 80 px wide leaves 400 - 20 - 80 = 300
    // px for the field.
    m_field->setFixedWidth(barWidth - 20 - m_button->sizeHint().width());
    bar->addWidget(m_field);
    bar->addWidget(m_button);
    bar->addStretch(1);
    page->addLayout(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(tr("搜索结果"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, themeColor(u"--color-background-light-light"));
    scroll->setPalette(clear);
    m_results = new QWidget(scroll);
    m_column = new QVBoxLayout(m_results);
    m_column->setContentsMargins(0, 45, 0, 20);
    m_column->setSpacing(cardGap);
    m_column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_status = new QLabel(m_results);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    m_status->setTextFormat(Qt::PlainText); // it repeats the typed words
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(u"--color-text-secondary")));
    m_status->hide();
    m_column->addWidget(m_status, 0, Qt::AlignHCenter);
    m_more = new RoundButton(QString(), RoundButton::Kind::Default, m_results);
    m_more->setObjectName(QStringLiteral("moreResults"));
    m_more->hide();
    m_column->addWidget(m_more, 0, Qt::AlignHCenter);
    scroll->setWidget(m_results);
    page->addWidget(scroll, 1);

    // A zero interval fires once the waiting events are handled, so keystrokes get in between two
    // batches.
    m_fill.setInterval(0);
    connect(&m_fill, &QTimer::timeout, this, &SearchView::addCards);
    connect(m_field, &QLineEdit::textChanged, this, &SearchView::performSearch);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchView::performSearch);
    connect(m_button, &QPushButton::clicked, this, &SearchView::performSearch);
    connect(m_more, &QPushButton::clicked, this, [this] {
        // Capped at the number of hits: if a page held 20, then 45 hits would give targets of 20,
        // 40 and 45. Cards already made stay, and the timer adds the rest.
        m_target = std::min(m_hits.size(), m_target + pageSize);
        m_more->hide();
        m_fill.start();
    });
}

void SearchView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The lists are read while the user starts typing, not after.
    m_index.prefetch();
    if (!m_warmed) {
        // Once the page is on screen, a card is drawn out of sight, so the
        // first results are not the ones to load the faces and glyphs cards
        // use (bold, code, Chinese, emoji).
        m_warmed = true;
        // The view is only the context object: if it is destroyed first, the call is dropped. The
        // sample card and its picture live just for this call, as only the loading they cause
        // matters.
        QTimer::singleShot(0, this, [] {
            SearchCard sample(
                QStringLiteral("<p><b>示例 Example 🍅</b></p>") +
                    search::notesHtml(QStringLiteral("**粗体** `code` 文本 text ==标记== 🍅")),
                QStringLiteral("text"));
            QImage canvas(sample.sizeHint().boundedTo(QSize(600, 400)),
                          QImage::Format_ARGB32_Premultiplied);
            sample.render(&canvas);
        });
    }
}

void SearchView::focusField()
{
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

bool SearchView::eventFilter(QObject* watched, QEvent* event)
{
    // Escape clears a filled field and is used up by that. In an empty field it passes on, so it
    // can still act elsewhere.
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_field->text().isEmpty()) {
        m_field->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchView::performSearch()
{
    const QString query = m_field->text();
    m_index.refresh();
    // Must follow refresh(), which may read the lists again; a changed count of reads tells that
    // it did.
    const bool reread = m_index.reads() != m_indexReads;
    m_indexReads = m_index.reads();
    if (m_searched && !reread && query == m_shownQuery) {
        return; // the same words over the same lists: the cards stand
    }
    if (reread) {
        // The rendered notes are looked up by note pointer, and after a new read an old pointer no
        // longer stands for the same note.
        m_renderedNotes.clear();
    }
    m_searched = true;
    m_shownQuery = query;
    clearCards();
    m_hits = m_index.search(query);
    if (query.isEmpty()) {
        return;
    }
    if (m_hits.size() == 0) {
        m_status->setText(tr("没有找到包含“%1”的待办或日程").arg(query));
        m_status->show();
        return;
    }
    m_target = std::min<qsizetype>(m_hits.size(), pageSize);
    // The first cards at once; the rest while the user reads or types on.
    addCards();
}

void SearchView::clearCards()
{
    m_fill.stop();
    // Deleted at once rather than later, because a card still waiting for deletion would keep its
    // place in the layout above the new ones. cards() returns a separate list, so the loop is not
    // disturbed.
    for (SearchCard* card : cards()) {
        delete card;
    }
    m_made = 0;
    m_target = 0;
    m_status->hide();
    m_more->hide();
}

QList<SearchCard*> SearchView::cards() const
{
    return m_results->findChildren<SearchCard*>(Qt::FindDirectChildrenOnly);
}

void SearchView::addCards()
{
    // With batches of 4, a target of 10 and 8 cards made, this pass ends at 10, not 12.
    const qsizetype end = std::min(m_target, m_made + batchSize);
    for (; m_made < end; ++m_made) {
        auto* card = new SearchCard(cardHtml(m_made), m_shownQuery, m_results);
        connect(card, &SearchCard::linkRequested, this, &SearchView::linkRequested);
        // Cards go above the status line and the "more" button.
        m_column->insertWidget(m_column->count() - 2, card, 0, Qt::AlignHCenter);
    }
    if (m_made < m_target) {
        m_fill.start();
        return;
    }
    m_fill.stop();
    // The target is reached but hits remain, so the button offers them with the number still
    // unshown.
    if (m_made < m_hits.size()) {
        m_more->setText(tr("显示更多结果（还有 %1 条）").arg(m_hits.size() - m_made));
        m_more->show();
    }
}

QString SearchView::notesHtml(qint64 sourceId) const
{
    QString html;
    for (const SearchNote* note : m_index.notesOf(sourceId)) {
        auto rendered = m_renderedNotes.find(note);
        if (rendered == m_renderedNotes.end()) {
            rendered = m_renderedNotes.insert(note, search::notesHtml(note->description));
        }
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"2\" cellpadding=\"0\"><tr>"
                               "<td style=\"background-color: %1; padding: 4px 6px;\">%2</td>"
                               "</tr></table>")
                    .arg(cssColor(u"--color-background-light-light"), *rendered);
    }
    return html;
}

QString SearchView::cardHtml(qsizetype hit) const
{
    const bool isTodo = hit < m_hits.todos.size();
    const auto line = [](QStringView colour, const QString& text) {
        // Both values go into one arg() call, so a "%1" inside the text is not taken for a
        // placeholder.
        return QStringLiteral("<p style=\"color: %1; margin: 2px 0;\">%2</p>")
            .arg(cssColor(colour), text.toHtmlEscaped());
    };
    QString title;
    QString lines;
    qint64 id = 0;
    if (isTodo) {
        const Todo& todo = m_index.todos()[m_hits.todos[hit]];
        title = todo.activityTitle.valueOr(QString());
        lines =
            line(u"--color-blue", tr("截止日期: ") + search::formatDate(todo.dueDate.optional()));
        id = todo.id.valueOr(0);
    } else {
        const Schedule& schedule = m_index.schedules()[m_hits.schedules[hit - m_hits.todos.size()]];
        title = schedule.activityTitle.valueOr(QString());
        // A missing range and a range without a start are treated alike: the label stays and the
        // date is empty.
        const std::optional<qint64> start =
            schedule.activityDueRange.has() ? schedule.activityDueRange->start : std::nullopt;
        lines = line(u"--color-red",
                     tr("截止日期: ") + (start ? search::formatDate(start) : QString()));
        const QString place = schedule.location.valueOr(QString());
        lines += line(u"--color-red", tr("位置: ") + (place.isEmpty() ? tr("无") : place));
        id = schedule.id.valueOr(0);
    }
    // The title is plain text and is escaped here; the lines and notes are already HTML, and
    // escaping them again would show their tags.
    return QStringLiteral("<p style=\"font-size: 17px; font-weight: bold; margin: 0;\">%1</p>")
               .arg(title.toHtmlEscaped()) +
           lines + notesHtml(id);
}

void SearchView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeColor(u"--color-background-light-light"));
}

} // namespace hourbloom::ui
