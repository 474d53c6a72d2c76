/*
 * Draws an activity's row as a set of input-like fields and supplies the editor that takes their
 * place in the focused row. Painting, editor placement and tooltips all take their rectangles from
 * geometry, so what is drawn, typed into and hovered stays aligned. The static text helpers choose
 * between the appointment and the task reading of a field. Row heights are cached per shape, and
 * the cache must be emptied through forgetHeights when tag names change. The edited activity and
 * the hovered row are set from outside before a repaint.
 */
#include "ui/activities/ActivityDelegate.h"

#include "core/activities/SheetRows.h"
#include "core/common/Clock.h"
#include "core/shell/HomeSelection.h"
#include "ui/activities/ActivityRowEditor.h"
#include "ui/activities/SheetModel.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace hourbloom::ui {

namespace {

QColor statusColor(ActivityStatus status)
{
    switch (status) {
    case ActivityStatus::Ongoing:
        return themeColor(u"--color-red");
    case ActivityStatus::Delayed:
        return themeColor(u"--color-blue");
    case ActivityStatus::Suspended:
        return themeColor(u"--color-orange");
    case ActivityStatus::Cancelled:
        return themeColor(u"--color-text-primary");
    default:
        return themeColor(u"--color-text-secondary");
    }
}

// An interruption takes precedence: its icon is chosen by its own class, and only an activity
// without one is told apart as appointment or task.
QStringView kindIcon(const Activity& a)
{
    if (a.interruption.has()) {
        return *a.interruption == InterruptionClass::I ? u"chat_24_regular"
                                                       : u"video_person_call_24_regular";
    }
    return SheetRowGeometry::isAppointment(a) ? u"accessibility_24_regular"
                                              : u"approvals_app_24_regular";
}

// None gives the plain background colour, which paintField recognises and does not paint as a
// tint.
QColor countdownColor(sheetrows::Countdown countdown)
{
    switch (countdown) {
    case sheetrows::Countdown::Red:
        return themeColor(u"--color-red-light-transparent");
    case sheetrows::Countdown::DeepOrange:
        return themeColor(u"--color-orange-dark-transparent");
    case sheetrows::Countdown::Orange:
        return themeColor(u"--color-orange-light-transparent");
    case sheetrows::Countdown::Yellow:
        return themeColor(u"--color-yellow-transparent");
    case sheetrows::Countdown::Blue:
        return themeColor(u"--color-blue-light-transparent");
    case sheetrows::Countdown::None:
        break;
    }
    return themeColor(u"--color-background");
}

// Tomato, the default type, keeps the plain background, so only Grape and Cherry are tinted.
QColor typeColor(PomoType type)
{
    switch (type) {
    case PomoType::Grape:
        return themeColor(u"--color-purple-light-transparent");
    case PomoType::Cherry:
        return themeColor(u"--color-green-light-transparent");
    case PomoType::Tomato:
        break;
    }
    return themeColor(u"--color-background");
}

// Draws the frame over the plain background first and lays the tint on top, half a pixel further
// in, so a translucent tint blends with the field's own background rather than the row's highlight
// and leaves the border clear.
void paintField(QPainter& painter, const QRect& rect, const QColor& fill, bool focused = false)
{
    // Pen, brush and antialiasing are put back at the end, so the texts and icons drawn afterwards
    // do not inherit them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toQColor(focused ? theme::kit().fieldFocus : theme::kit().fieldBorder), 1));
    painter.setBrush(themeColor(u"--color-background"));
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, 3, 3);
    if (fill != themeColor(u"--color-background")) {
        painter.setBrush(fill);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    painter.restore();
}

// An empty text is replaced by the placeholder in the secondary colour. The text is cut to the
// width by the painter's current font, so the font must be set before the call; the pen stays
// changed until the caller restores the painter.
void paintFieldText(QPainter& painter, const QRect& rect, const QString& text,
                    const QString& placeholder, Qt::Alignment alignment)
{
    const bool empty = text.isEmpty();
    painter.setPen(themeColor(empty ? u"--color-text-secondary" : u"--color-text-primary"));
    const QString shown = empty ? placeholder : text;
    painter.drawText(rect, int(alignment | Qt::AlignVCenter),
                     painter.fontMetrics().elidedText(shown, Qt::ElideRight, rect.width()));
}

} // namespace

ActivityDelegate::ActivityDelegate(const SheetModel& model, const HomeSelection& selection,
                                   const Clock& clock, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_selection(selection), m_clock(clock)
{
}

// An appointment shows its duration and a task its estimate. A Cherry task shows 4 whatever
// estimate it holds.
QString ActivityDelegate::numberText(const Activity& a)
{
    if (SheetRowGeometry::isAppointment(a)) {
        return a.dueRange.has() ? a.dueRange->duration : QString();
    }
    if (a.effectivePomoType() == PomoType::Cherry) {
        return QStringLiteral("4");
    }
    return a.estPomoI.valueOr(QString());
}

// The one source for both the date text and the countdown tint: an appointment's start or a task's
// due date, and nothing when that is not set.
std::optional<qint64> ActivityDelegate::dateValue(const Activity& a)
{
    if (SheetRowGeometry::isAppointment(a)) {
        return a.dueRange.has() ? a.dueRange->start : std::nullopt;
    }
    return a.dueDate.optional();
}

// The milliseconds are read as local time, so the same value can show another hour or day in
// another time zone.
QString ActivityDelegate::dateText(const Activity& a)
{
    const std::optional<qint64> value = dateValue(a);
    if (!value) {
        return {};
    }
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(*value);
    return SheetRowGeometry::isAppointment(a) ? when.toString(QStringLiteral("HH:mm"))
                                              : when.toString(QStringLiteral("MM/dd"));
}

QString ActivityDelegate::numberTip(const Activity& a)
{
    if (SheetRowGeometry::isAppointment(a)) {
        return tr("持续时间(分钟)");
    }
    return tr("输入估计") +
           (a.pomoType.has() ? recordjson::pomoTypeText(*a.pomoType) : QStringLiteral("🍅")) +
           tr("数量");
}

QString ActivityDelegate::dateTip(const Activity& a)
{
    return SheetRowGeometry::isAppointment(a) ? tr("约定时间") : tr("死线日期");
}

QString ActivityDelegate::titlePlaceholder(const Activity& a)
{
    return a.isUntaetigkeit.valueOr(false) ? tr("无所事事") : tr("任务描述");
}

SheetRowGeometry ActivityDelegate::geometry(const QRect& row, int modelRow, const QFont& font) const
{
    return SheetRowGeometry::lay(row, m_model.activityAt(modelRow), m_model.depthAt(modelRow),
                                 m_model.chipTags(modelRow), font);
}

// Rows without visible tags have the fixed line height and never reach the cache; the others need
// a layout of their chips, which is done once for each shape.
QSize ActivityDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    // A narrower rectangle, an empty one included, is measured as if it were 200 wide.
    const int width = std::max(option.rect.width(), 200);
    const Activity& activity = m_model.activityAt(row);
    if (!m_model.showTags() || !activity.tagIds.has()) {
        return {width, SheetRowGeometry::lineHeight};
    }
    // The font is not part of the key, so a change of font has to drop all the heights measured
    // with the old one.
    if (option.font != m_heightsFont) {
        m_heights.clear();
        m_heightsFont = option.font;
    }
    const int depth = m_model.depthAt(row);
    // Two rows 300 wide at depth 1 with tags 4 and 7 share one entry. The same tags in the order
    // 7, 4 make another key, since lists compare in order and chips may wrap differently.
    const HeightKey key{width, depth, *activity.tagIds};
    auto found = m_heights.constFind(key);
    if (found == m_heights.cend()) {
        found =
            m_heights.insert(key, SheetRowGeometry::heightFor(width, activity, depth,
                                                              m_model.chipTags(row), option.font));
    }
    return {width, *found};
}

// Paints from back to front: the row's highlight, then each field's frame with its text over it,
// and the chips last. For the edited activity the field texts are left out, because the editor
// above shows them.
void ActivityDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const int row = index.row();
    const Activity& a = m_model.activityAt(row);
    const SheetRowGeometry g = geometry(option.rect, row, option.font);
    painter->save();
    painter->setFont(option.font);

    // Selection wins over the drop target, so a selected row looks the same while something is
    // dragged across it.
    if (m_selection.selectedActivityId() == a.id.optional()) {
        painter->fillRect(option.rect, themeColor(u"--color-yellow-light"));
    } else if (m_hoveredTarget == row) {
        painter->fillRect(option.rect, themeColor(u"--color-background-light"));
    }

    // The title field, with the handle's kind icons and the tag icon inside it.
    const bool inputs = m_editedActivity && a.id.optional() == m_editedActivity;
    paintField(*painter, g.titleField, themeColor(u"--color-background"), inputs);
    const QColor status = statusColor(a.status.valueOr(ActivityStatus::Idle));
    // The next free icon slot. An idle period puts the cloud in slot 0 and its kind in slot 1; any
    // other activity has its kind in slot 0. The size check keeps the kind icon from being drawn
    // into a slot the geometry did not provide.
    int icon = 0;
    if (a.isUntaetigkeit.valueOr(false)) {
        paintFluentIcon(*painter, g.kindIcons[icon++], u"cloud_24_regular",
                        themeColor(u"--color-blue"));
    }
    if (icon < g.kindIcons.size()) {
        paintFluentIcon(*painter, g.kindIcons[icon], kindIcon(a), status);
    }
    const bool tagged = a.tagIds.has();
    paintFluentIcon(*painter, g.tagIcon, tagged ? u"tag_16_filled" : u"tag_16_regular",
                    themeColor(tagged ? u"--color-blue" : u"--color-text-secondary"));
    if (!inputs) {
        paintFieldText(*painter, g.titleText, a.title.valueOr(QString()), titlePlaceholder(a),
                       Qt::AlignLeft);
    }

    // An empty rectangle means the geometry gave this row no location field.
    if (!g.location.isEmpty()) {
        paintField(*painter, g.location, themeColor(u"--color-background"));
        if (!inputs) {
            paintFieldText(*painter, g.location.adjusted(6, 0, -4, 0),
                           a.location.valueOr(QString()), tr("地点"), Qt::AlignLeft);
        }
    }

    const bool appointment = SheetRowGeometry::isAppointment(a);
    paintField(*painter, g.number,
               appointment ? themeColor(u"--color-background") : typeColor(a.effectivePomoType()));
    if (inputs) {
        // The inputs show the texts.
    } else if (appointment) {
        // The smaller font has to be set before paintFieldText measures the text, and is put back
        // so the date is drawn in the row's own font.
        QFont small = option.font;
        small.setPixelSize(12);
        painter->setFont(small);
        paintFieldText(*painter, g.number, numberText(a), QStringLiteral("min"), Qt::AlignHCenter);
        painter->setFont(option.font);
    } else {
        paintFieldText(*painter, g.number, numberText(a),
                       recordjson::pomoTypeText(a.effectivePomoType()), Qt::AlignHCenter);
    }

    // The day comes from the injected clock and is taken in local time, as the date text is.
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
    paintField(*painter, g.date, countdownColor(sheetrows::countdown(dateValue(a), today)));
    if (!inputs) {
        paintFieldText(*painter, g.date, dateText(a),
                       appointment ? QStringLiteral("HH:mm") : QStringLiteral("MM/dd"),
                       Qt::AlignHCenter);
    }

    g.chips.paint(*painter);
    painter->restore();
}

QWidget* ActivityDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const
{
    auto* editor = new ActivityRowEditor(m_clock, parent);
    // The view calls this method as const, but the editor's signal is forwarded through the
    // delegate's own signal, which needs a non-const receiver.
    auto* self = const_cast<ActivityDelegate*>(this);
    connect(editor, &ActivityRowEditor::updateActivity, self, &ActivityDelegate::updateActivity);
    return editor;
}

void ActivityDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* row = qobject_cast<ActivityRowEditor*>(editor)) {
        row->setActivity(m_model.activityAt(index.row()));
    }
}

void ActivityDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    auto* row = qobject_cast<ActivityRowEditor*>(editor);
    if (!row) {
        return;
    }
    // The geometry is in the view's coordinates while the inputs are placed inside the editor, so
    // the line's top left corner is handed on as the origin to subtract.
    const SheetRowGeometry g = geometry(option.rect, index.row(), option.font);
    row->setGeometry(g.line);
    row->place(g, g.line.topLeft());
}

bool ActivityDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const Activity& a = m_model.activityAt(index.row());
    const SheetRowGeometry g = geometry(option.rect, index.row(), option.font);
    QString tip;
    // The areas are tested in order and the first hit decides. Outside all of them the tip stays
    // empty.
    if (g.handle.contains(event->pos())) {
        tip = a.status.valueOr(ActivityStatus::Idle) == ActivityStatus::Cancelled
                  ? tr("不支持顺序修改")
                  : tr("拖拽调整顺序");
    } else if (g.tagIcon.contains(event->pos())) {
        tip = a.tagIds.has() ? tr("Alt+点击=切换显示 | 点击=管理标签") : tr("添加标签");
    } else if (g.number.contains(event->pos())) {
        tip = numberTip(a);
    } else if (g.date.contains(event->pos())) {
        tip = dateTip(a);
    }
    // Hides a tip left from a neighbouring field before the base class gets its turn.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace hourbloom::ui
