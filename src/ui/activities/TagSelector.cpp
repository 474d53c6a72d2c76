/*
 * Shows a popup list of tags for a typed term and reports which one was chosen. TagPicker holds
 * the term, the matches and the highlighted entry, and this widget sizes, paints and hit-tests
 * them. Keyboard steps come in through navigateDown(), navigateUp() and selectHighlighted(), while
 * the mouse sets the same highlight, so both end in the same signals. Painting and hit testing
 * share entryRect(), which keeps what is seen and what is clicked in step.
 */
#include "ui/activities/TagSelector.h"

#include "core/activities/TagStore.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

namespace hourbloom::ui {

namespace {

// Rows start at shadow + margin, so the first one lies at 7, 7 and the third at y = 7 + 2 * 26 =
// 59.
constexpr int entryHeight = 26;
constexpr int margin = 4;
constexpr int shadow = 3;

QFont countFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(14);
    return font;
}

} // namespace

// The widget is wider than its panel by a strip on both sides for the shadow, and the translucent
// background leaves that strip and the rounded corners see-through. Mouse tracking is needed for
// the highlight to follow a pointer with no button held.
TagSelector::TagSelector(const TagStore& tags, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_picker(tags, true)
{
    setObjectName(QStringLiteral("tagSelector"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setFixedWidth(panelWidth + 2 * shadow);
    fit();
}

// A new term can change the number of entries, so the height is fitted again before the repaint.
void TagSelector::setTerm(const QString& term)
{
    m_picker.setTerm(term);
    fit();
    update();
}

void TagSelector::navigateDown()
{
    m_picker.navigateDown();
    update();
}

void TagSelector::navigateUp()
{
    m_picker.navigateUp();
    update();
}

// An existing tag goes before the create option, and with neither highlighted no signal is sent.
void TagSelector::selectHighlighted()
{
    const TagPicker::Choice choice = m_picker.highlightedChoice();
    if (choice.tagId) {
        Q_EMIT selectTag(*choice.tagId);
    } else if (choice.create) {
        Q_EMIT createTag(*choice.create);
    }
}

// An empty list still gets one row, for the "无标签" text. Three entries give 3 * 26 + 8 + 6 = 92
// pixels.
void TagSelector::fit()
{
    const qsizetype rows = std::max<qsizetype>(m_picker.entryCount(), 1);
    setFixedHeight(int(rows) * entryHeight + 2 * margin + 2 * shadow);
}

// The quotes are for display; createTag carries the picker's own text instead.
QString TagSelector::createText() const
{
    return u'"' + m_picker.term().trimmed() + u'"';
}

QStringList TagSelector::entries() const
{
    QStringList shown;
    for (const Tag& tag : m_picker.listed()) {
        shown.append(tag.name);
    }
    if (m_picker.offersCreate()) {
        shown.append(createText());
    }
    return shown;
}

QRect TagSelector::entryRect(qsizetype entry) const
{
    return {shadow + margin, shadow + margin + int(entry) * entryHeight, panelWidth - 2 * margin,
            entryHeight};
}

// Gives -1 over the margins, the shadow and the empty list's text, so a press there chooses
// nothing.
qsizetype TagSelector::entryAt(const QPoint& point) const
{
    for (qsizetype i = 0; i < m_picker.entryCount(); ++i) {
        if (entryRect(i).contains(point)) {
            return i;
        }
    }
    return -1;
}

void TagSelector::mouseMoveEvent(QMouseEvent* event)
{
    const qsizetype entry = entryAt(event->position().toPoint());
    // The highlight stays where it was when the pointer leaves the rows, and a move within one row
    // costs no repaint.
    if (entry >= 0 && entry != m_picker.highlighted()) {
        m_picker.setHighlighted(entry);
        update();
    }
}

void TagSelector::mousePressEvent(QMouseEvent* event)
{
    const qsizetype entry = entryAt(event->position().toPoint());
    if (entry >= 0) {
        m_picker.setHighlighted(entry);
        selectHighlighted();
    }
}

void TagSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(shadow, shadow, panelWidth, height() - 2 * shadow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(u"--color-text-secondary-transparent"));
    // The shadow is the panel moved down 1.5 pixels and grown by 1, so it ends 2.5 pixels below
    // the panel, inside the 3 pixel strip.
    painter.drawRoundedRect(panel.translated(0, 1.5).adjusted(-1, -1, 1, 1), 7, 7);
    painter.setBrush(themeColor(u"--color-background"));
    painter.drawRoundedRect(panel, 6, 6);

    const QList<Tag>& listed = m_picker.listed();
    if (m_picker.entryCount() == 0) {
        painter.setPen(themeColor(u"--color-text-secondary"));
        painter.drawText(entryRect(0), Qt::AlignCenter, tr("无标签"));
        return;
    }
    const QFont counts = countFont();
    for (qsizetype i = 0; i < m_picker.entryCount(); ++i) {
        const QRect entry = entryRect(i);
        const bool lit = i == m_picker.highlighted();
        if (lit) {
            painter.fillRect(entry, toQColor(theme::kit().pickerHighlight));
            painter.fillRect(QRect(entry.left(), entry.top(), 3, entry.height()),
                             toQColor(theme::kit().pickerHighlightBorder));
        }
        QFont name = font();
        name.setBold(lit);
        painter.setFont(name);
        // Tags fill rows 0 to size - 1, so with two tags row 2 is the create option. The loop must
        // go on from here, as listed[i] would be out of range.
        if (i == listed.size()) {
            // The create option: the term as a new tag.
            const QColor info = themeColor(u"--color-blue-dark");
            paintFluentIcon(painter, QRect(entry.left() + 8, entry.center().y() - 7, 14, 14),
                            u"add_20_filled", info);
            painter.setPen(info);
            painter.drawText(
                entry.adjusted(28, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                painter.fontMetrics().elidedText(createText(), Qt::ElideRight, entry.width() - 32));
            continue;
        }
        const Tag& tag = listed[i];
        painter.setPen(Qt::NoPen);
        painter.setBrush(cssTextColor(tag.color, u"--color-text-secondary"));
        painter.drawEllipse(QRectF(entry.left() + 8, entry.center().y() - 4.5, 10, 10));
        const QString count = u'[' + QString::number(tag.count) + u']';
        // The count's width has to be measured in its own font; the name's font is set again
        // below, before the name is measured and elided.
        painter.setFont(counts);
        const int countWidth = painter.fontMetrics().horizontalAdvance(count);
        painter.setPen(lit ? toQColor(theme::kit().pickerHighlightText)
                           : themeColor(u"--color-text-secondary"));
        painter.drawText(entry.adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, count);
        painter.setFont(name);
        painter.setPen(lit ? toQColor(theme::kit().pickerHighlightText)
                           : themeColor(u"--color-text-primary"));
        // The count ends 6 pixels from the right edge, so taking off its width and 10 leaves a gap
        // of 4 after the name.
        const QRect text = entry.adjusted(24, 0, -countWidth - 10, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(tag.name, Qt::ElideRight, text.width()));
    }
}

} // namespace hourbloom::ui
