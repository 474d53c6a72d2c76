#include "TimeTableView.h"

#include "TimeBlocks.h"
#include "common/Theme.h"
#include "kit/RoundButton.h"
#include "shell/HomeController.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

// The bar behind the three buttons.
class ButtonBar final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeColor(u"--color-text-primary-transparent"));
        const QRectF bar = QRectF(rect()).adjusted(1, 1, -1, -2);
        painter.setOpacity(0.15);
        painter.drawRoundedRect(bar.translated(0, 2), 15, 15);
        painter.setOpacity(1);
        painter.setBrush(themeColor(u"--color-background"));
        painter.drawRoundedRect(bar, 15, 15);
    }
};

} // namespace

TimeTableView::TimeTableView(HomeController& home, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_home(home)
{
    setObjectName(QStringLiteral("timeTableView"));
    auto* bar = new ButtonBar(this);
    // 120 px wide, narrower only when the panel is.
    bar->setFixedHeight(40);
    bar->setMaximumWidth(120);
    bar->setMinimumWidth(96);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    m_type = new RoundButton(QString(), RoundButton::Kind::Info, bar);
    m_edit = new RoundButton(QString(), RoundButton::Kind::Secondary, bar);
    m_reset = new RoundButton(QString(), RoundButton::Kind::Secondary, bar);
    for (RoundButton* button : {m_type, m_edit, m_reset}) {
        button->setFixedSize(26, 26);
        row->addWidget(button);
    }
    m_edit->setFluentIcon(QStringLiteral("settings_24_regular"), tr("开始编辑"));
    m_reset->setFluentIcon(QStringLiteral("arrow_reset_48_filled"), tr("复位为默认时间表"));
    // The block editor comes with its own change; until then the timeline stays.
    m_edit->setEnabled(false);
    m_reset->setEnabled(false);

    m_timeline = new TimeBlocks(clock, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 5, 0, 0);
    column->setSpacing(15);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addWidget(m_timeline, 1);

    connect(m_type, &RoundButton::clicked, this, [this] {
        Timetables& timetables = m_home.timetables();
        timetables.changeType(timetables.type() == u"work" ? QStringLiteral("entertainment")
                                                           : QStringLiteral("work"));
    });
    connect(m_timeline, &TimeBlocks::placed, &home, &HomeController::placeTodos);
    connect(&home, &HomeController::listsChanged, this, &TimeTableView::refresh);
    connect(&home.timetables(), &Timetables::changed, this, &TimeTableView::refresh);
    connect(&home.dates(), &AppDateService::appDateChanged, this, &TimeTableView::refresh);
    refresh();
}

void TimeTableView::refresh()
{
    const Timetables& timetables = m_home.timetables();
    const bool work = timetables.type() == u"work";
    m_type->setFluentIcon(work ? QStringLiteral("backpack_24_regular")
                               : QStringLiteral("beach_24_regular"),
                          work ? tr("切换到娱乐时间表") : tr("切换到工作时间表"));
    m_timeline->setDay(m_home.dates().appDateTimestamp(), timetables.blocks(), m_home.viewedTodos(),
                       m_home.viewedSchedules());
}

} // namespace hourbloom::ui
