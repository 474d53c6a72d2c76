/*
 * Draws one tag as a rounded chip with small buttons and turns mouse input into signals; it never
 * changes the stored tag itself. The chip works on its own copy of the tag, so a new name or
 * colour shows only once the owner builds a new chip. A double click on the name swaps the label
 * for a text field, and the end of editing swaps it back and reports the text. Hover and selection
 * affect only the painting.
 */
#include "ui/activities/ManagedTagChip.h"

#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace hourbloom::ui {

namespace {

constexpr int shadowDepth = 2;

QToolButton* iconButton(QStringView icon, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(fluentIcon(icon, color));
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(18, 18);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ManagedTagChip::ManagedTagChip(const Tag& tag, bool selected, QWidget* parent)
    : QWidget(parent), m_tag(tag), m_selected(selected)
{
    setObjectName(QStringLiteral("managedTag"));
    // The widget is 28 + 2 = 30 px high: the chip itself and the strip its shadow needs. The
    // layout's bottom margin leaves out the same strip, so the contents are centred on the chip
    // and not on the widget.
    setFixedHeight(chipHeight + shadowDepth);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tag.name);
    const QColor text = tagChipColors(tag.color, tag.backgroundColor).text;

    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    QFont nameFont = font();
    nameFont.setPixelSize(15);
    m_name->setFont(nameFont);
    // Only the label is shortened; the tooltip and the rename field take the full name.
    m_name->setText(QFontMetrics(nameFont).elidedText(tag.name, Qt::ElideRight, maxNameWidth));
    m_name->setToolTip(plainTip(tag.name));
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText, text);
    m_name->setPalette(palette);

    m_color = iconButton(u"heart_16_filled", text, tr("文字颜色"), this);
    m_background = iconButton(u"heart_circle_16_regular", text, tr("背景颜色"), this);
    m_remove = iconButton(u"tag_dismiss_16_regular", text, tr("删除标签"), this);
    m_count = new QLabel(u'[' + QString::number(tag.count) + u']', this);
    QFont countFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    countFont.setPixelSize(12);
    countFont.setBold(true);
    m_count->setFont(countFont);
    m_count->setPalette(palette);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 10, shadowDepth);
    row->setSpacing(2);
    row->addWidget(m_name);
    row->addSpacing(4);
    row->addWidget(m_color);
    row->addWidget(m_background);
    row->addWidget(m_remove);
    row->addSpacing(2);
    row->addWidget(m_count);

    connect(m_color, &QToolButton::clicked, this, [this] { Q_EMIT recolor(false); });
    connect(m_background, &QToolButton::clicked, this, [this] { Q_EMIT recolor(true); });
    connect(m_remove, &QToolButton::clicked, this, &ManagedTagChip::removeRequested);
}

void ManagedTagChip::startRename()
{
    if (m_editor) {
        return;
    }
    m_editor = new QLineEdit(m_tag.name, this);
    m_editor->setObjectName(QStringLiteral("renameField"));
    m_editor->setFont(m_name->font());
    m_editor->setFrame(false);
    // Measured from the full name and set once: a name of 100 px gives a field of 108, one of 10
    // px the minimum of 32. Longer text scrolls inside the field.
    const int width = std::max(32, m_editor->fontMetrics().horizontalAdvance(m_tag.name) + 8);
    m_editor->setFixedWidth(width);
    m_name->hide();
    // The cast holds because the constructor installs a QHBoxLayout. Index 0 is the place of the
    // hidden name.
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_editor);
    m_editor->setFocus(Qt::MouseFocusReason);
    m_editor->selectAll();
    connect(m_editor, &QLineEdit::editingFinished, this, &ManagedTagChip::finishRename);
}

// Return and a loss of focus can both end the same edit, so the first call clears m_editor and
// later ones return at once. The signal comes last, when the chip is whole again, because its
// receiver may replace the chip. It is sent for unchanged or empty text too; judging the text is
// the receiver's part.
void ManagedTagChip::finishRename()
{
    if (!m_editor) {
        return;
    }
    const QString text = m_editor->text();
    m_editor->deleteLater();
    m_editor = nullptr;
    m_name->show();
    Q_EMIT renamed(text);
}

void ManagedTagChip::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the chip cancels the click. A double click brings two releases, so
    // receivers must bear a repeated signal.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

void ManagedTagChip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_name->geometry().contains(event->position().toPoint())) {
        startRename();
    }
}

void ManagedTagChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ManagedTagChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ManagedTagChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Unselected chips float on a shadow and rise a little more under the pointer.
    const qreal lift = m_selected ? 0 : (m_hovered ? 1.5 : 0.5);
    // The top edge lies at 2 px at rest, at 1 px under the pointer and at 2.5 px when selected.
    // The shadow's offset contains the same lift, which cancels out: its top stays at 3 px while
    // the chip moves.
    QRectF chip(0.5, shadowDepth - lift + 0.5, width() - 1, chipHeight - 1);
    if (!m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeColor(u"--color-text-secondary-transparent"));
        painter.drawRoundedRect(chip.translated(0, lift + 0.5), 16, 16);
    }
    const QColor background = tagChipColors(m_tag.color, m_tag.backgroundColor).background;
    // The tag colours may be see-through: a white base keeps them as stored.
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(u"--color-background"));
    painter.drawRoundedRect(chip, 16, 16);
    painter.setBrush(background);
    painter.setPen(m_selected ? QPen(themeColor(u"--color-background-dark"), 2)
                              : QPen(background, 1));
    // The selected outline is 2 px wide and reaches 1 px beyond its path, so the half pixel inset
    // keeps it inside the widget.
    painter.drawRoundedRect(chip.adjusted(m_selected ? 0.5 : 0, m_selected ? 0.5 : 0,
                                          m_selected ? -0.5 : 0, m_selected ? -0.5 : 0),
                            16, 16);
}

} // namespace hourbloom::ui
