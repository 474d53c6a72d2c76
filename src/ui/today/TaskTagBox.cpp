/*
 * Lays a list of tags out as chips in a thin rounded frame and offers the same chips to a screen
 * reader. No layout is stored: painting, the accessible parts and the height each lay out m_tags
 * afresh, so they agree only while they share one inset, width and font.
 */
#include "ui/today/TaskTagBox.h"

#include "ui/common/Theme.h"
#include "ui/kit/TagChips.h"

#include <QPainter>

namespace hourbloom::ui {

namespace {

constexpr int padding = 2;

} // namespace

TaskTagBox::TaskTagBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("taskTags"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    enableAccessibleParts();
}

TagChips TaskTagBox::chips() const
{
    return TagChips::lay(m_tags, QPoint(padding + 1, padding + 1), width() - 2 * padding - 2, false,
                         font());
}

QList<PaintedPart> TaskTagBox::accessibleParts() const
{
    QList<PaintedPart> parts;
    const TagChips laid = chips();
    for (const TagChips::Chip& chip : laid.chips()) {
        parts.append({chip.tag.name, QString(), chip.rect, QAccessible::ListItem, std::nullopt});
    }
    return parts;
}

void TaskTagBox::setTags(const QList<Tag>& tags)
{
    m_tags = tags;
    QStringList names;
    for (const Tag& tag : tags) {
        names.append(tag.name);
    }
    setAccessibleName(names.join(QStringLiteral(", ")));
    // The height depends on the tags, so a repaint alone would keep the old size.
    updateGeometry();
    update();
}

// Uses the inset and width of chips(), or the painted chips would not fit the height given. At a
// width of 200 the chips get 200 - 4 - 2 = 194 px, and 6 px are added to their height.
int TaskTagBox::heightForWidth(int width) const
{
    const TagChips chips = TagChips::lay(m_tags, QPoint(padding + 1, padding + 1),
                                         width - 2 * padding - 2, false, font());
    return chips.height() + 2 * padding + 2;
}

QSize TaskTagBox::sizeHint() const
{
    return {200, heightForWidth(width() > 0 ? width() : 200)};
}

void TaskTagBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(themeColor(u"--color-background-dark"), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    chips().paint(painter);
}

} // namespace hourbloom::ui
