/*
 * Builds a row of icon buttons and turns their clicks into signals, leaving the work itself to
 * whoever listens. Buttons are known by their index in m_buttons: the constructor adds 0 to 6, and
 * the first opening of the badge's popup adds 7 to 9. setState remembers its arguments so that the
 * popup's buttons, which come later, can be brought to the current state.
 */
#include "ui/activities/ActivityButtons.h"

#include "ui/common/Shortcuts.h"
#include "ui/common/Theme.h"
#include "ui/kit/DotBadge.h"
#include "ui/kit/RoundButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace hourbloom::ui {

namespace {

constexpr int buttonSize = 28;
} // namespace

ActivityButtons::ActivityButtons(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("activityButtons"));
    setFixedSize(barWidth, barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);

    add(QStringLiteral("chevron_circle_left_48_regular"), tr("选择活动"), true, this);
    add(QStringLiteral("chevron_circle_down_48_regular"), tr("追踪任务"), true, this);
    add(QStringLiteral("calendar_add_24_regular"), tr("添加预约"), false, this)
        ->setToolTip(shortcuts::withKeys(tr("添加预约"), shortcuts::Action::NewAppointment));
    add(QStringLiteral("cloud_add_20_regular"), tr("添加无所事事"), false, this);

    RoundButton* todo = add(QStringLiteral("add_circle_24_regular"), tr("添加任务"), false, this);
    todo->setToolTip(shortcuts::withKeys(tr("添加任务"), shortcuts::Action::NewTodo));
    m_badge = new DotBadge(todo, tr("任务缩进|番茄类型"), this);
    m_badge->setObjectName(QStringLiteral("todoBadge"));
    connect(m_badge, &DotBadge::clicked, this, &ActivityButtons::openBadgePopup);

    add(QStringLiteral("arrow_repeat_all_24_regular"), tr("重复活动"), false, this);
    add(QStringLiteral("delete_24_regular"), tr("删除活动"), false, this);

    // The to-do button, m_buttons[4], is placed through its badge, which goes in right after
    // m_buttons[3]; a button that no longer has the bar as its parent is passed over.
    for (RoundButton* button : std::as_const(m_buttons)) {
        if (button->parentWidget() == this) {
            row->addWidget(button);
        }
        if (button == m_buttons[3]) {
            row->addWidget(m_badge);
        }
    }

    // The order must match the add calls above, since m_buttons[i] emits actions[i]: index 4 is
    // both the to-do button and addTodo.
    const QList<void (ActivityButtons::*)()> actions{
        &ActivityButtons::pickActivityTodo, &ActivityButtons::convertActivityToTask,
        &ActivityButtons::addAppointment,   &ActivityButtons::addIdlePeriod,
        &ActivityButtons::addTodo,          &ActivityButtons::repeatActivity,
        &ActivityButtons::deleteActivity};
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const auto signal = actions[i];
        connect(m_buttons[i], &RoundButton::clicked, this, [this, signal] {
            Q_EMIT(this->*signal)();
        });
    }
    setState(std::nullopt, false);
}

// Appends the button to m_buttons, so the order of the calls fixes the indexes that the
// constructor and setState rely on.
RoundButton* ActivityButtons::add(const QString& icon, const QString& tip, bool error,
                                  QWidget* parent)
{
    auto* button = new RoundButton(
        QString(), error ? RoundButton::Kind::Error : RoundButton::Kind::Info, parent);
    button->setObjectName(icon);
    button->setFluentIcon(icon, tip);
    button->setFixedSize(buttonSize, buttonSize);
    m_buttons.append(button);
    return button;
}

void ActivityButtons::setState(const std::optional<Activity>& focused, bool taskSelected)
{
    m_focused = focused;
    m_taskSelected = taskSelected;
    // An activity without a class counts as T and so is no appointment.
    const bool appointment =
        focused && focused->activityClass.valueOr(ActivityClass::T) == ActivityClass::S;
    // For a focused T activity without a parent and with no task record selected, 0, 1, 5 and 6
    // are enabled, and 7 and 9 in the popup.
    m_buttons[0]->setEnabled(focused && !appointment);
    m_buttons[1]->setEnabled(focused && !taskSelected);
    m_buttons[5]->setEnabled(focused.has_value());
    m_buttons[6]->setEnabled(focused.has_value());
    if (m_popup) {
        const bool hasParent = focused && focused->parentId.has();
        m_buttons[7]->setEnabled(focused && !appointment && !hasParent);
        m_buttons[8]->setEnabled(focused && !appointment && hasParent);
        m_buttons[9]->setEnabled(focused && !appointment);
    }
}

void ActivityButtons::openBadgePopup()
{
    if (!m_popup) {
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("badgePopup"));
        auto* row = new QHBoxLayout(m_popup);
        row->setContentsMargins(6, 6, 6, 6);
        row->setSpacing(6);
        const QList<std::tuple<QString, QString, void (ActivityButtons::*)()>> extra{
            {QStringLiteral("text_grammar_arrow_right_24_regular"), tr("生成子活动"),
             &ActivityButtons::createChildActivity},
            {QStringLiteral("text_grammar_arrow_left_24_regular"), tr("升级为兄弟"),
             &ActivityButtons::increaseChildActivity},
            {QStringLiteral("leaf_two_24_regular"), tr("切换番茄类型"),
             &ActivityButtons::togglePomoType}};
        for (const auto& [icon, tip, signal] : extra) {
            RoundButton* button = add(icon, tip, false, m_popup);
            row->addWidget(button);
            connect(button, &RoundButton::clicked, this, [this, signal] {
                // Closed first, so listeners run with the popup already hidden.
                m_popup->hide();
                Q_EMIT(this->*signal)();
            });
        }
        // Earlier setState calls skipped buttons 7 to 9 because they did not exist yet, so the
        // remembered state is applied now.
        setState(m_focused, m_taskSelected);
    }
    m_popup->adjustSize();
    // Relies on the size adjustSize has just set. The popup is centred over the badge with a gap
    // of 4: a badge 40 wide and a popup 100 by 40 give the offset (-30, -44).
    const QPoint above = m_badge->mapToGlobal(
        QPoint(m_badge->width() / 2 - m_popup->width() / 2, -m_popup->height() - 4));
    m_popup->move(above);
    m_popup->show();
}

void ActivityButtons::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(themeColor(u"--color-background-dark"), 1));
    painter.setBrush(themeColor(u"--color-background"));
    // The inset of half a pixel puts the 1 pixel outline on whole pixels and keeps it inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
}

} // namespace hourbloom::ui
