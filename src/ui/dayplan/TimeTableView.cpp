#include "ui/dayplan/TimeTableView.h"

#include "core/dayplan/Timetables.h"
#include "core/shell/AppDateService.h"
#include "core/shell/HomeLists.h"
#include "ui/common/Theme.h"
#include "ui/dayplan/TimeBlocks.h"
#include "ui/dayplan/TimeTableEditor.h"
#include "ui/kit/RoundButton.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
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
        // On a 120 by 40 widget the bar covers y 1 to 38; its shadow, moved down by 2, ends at 40,
        // just inside the widget.
        const QRectF bar = QRectF(rect()).adjusted(1, 1, -1, -2);
        painter.setOpacity(0.15);
        painter.drawRoundedRect(bar.translated(0, 2), 15, 15);
        painter.setOpacity(1);
        painter.setBrush(themeColor(u"--color-background"));
        painter.drawRoundedRect(bar, 15, 15);
    }
};

} // namespace

TimeTableView::TimeTableView(HomeLists& lists, Timetables& timetables, const AppDateService& dates,
                             const Clock& clock, QWidget* parent)
    : QWidget(parent), m_lists(lists), m_timetables(timetables), m_dates(dates)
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
    m_type->setObjectName(QStringLiteral("timetableType"));
    m_edit->setObjectName(QStringLiteral("timetableEdit"));
    m_reset->setObjectName(QStringLiteral("timetableReset"));
    for (RoundButton* button : {m_type, m_edit, m_reset}) {
        button->setFixedSize(26, 26);
        row->addWidget(button);
    }
    m_edit->setFluentIcon(QStringLiteral("settings_24_regular"), tr("开始编辑"));
    m_reset->setFluentIcon(QStringLiteral("arrow_reset_48_filled"), tr("复位为默认时间表"));
    m_reset->setStrong(true);
    // The timeline comes up first, and resetting is offered only while editing; setEditing() keeps
    // the two in step.
    m_reset->setEnabled(false);

    m_timeline = new TimeBlocks(clock, this);
    auto* area = new QWidget(this);
    m_stack = new QStackedLayout(area);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_timeline);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 5, 0, 0);
    column->setSpacing(15);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addWidget(area, 1);

    connect(m_edit, &RoundButton::clicked, this, [this] { setEditing(!m_editing); });
    connect(m_reset, &RoundButton::clicked, this, &TimeTableView::askReset);

    connect(m_type, &RoundButton::clicked, this, [this] {
        m_timetables.changeType(m_timetables.type() == u"work" ? QStringLiteral("entertainment")
                                                               : QStringLiteral("work"));
    });
    connect(m_timeline, &TimeBlocks::placed, this,
            [this](const QList<std::pair<qint64, qint64>>& positions) {
                m_lists.act(&ActivityOperations::placeTodos, positions);
            });
    // The timeline shows the day's todos and schedules, never the sheet.
    connect(&lists, &HomeLists::calendarsChanged, this, &TimeTableView::refresh);
    connect(&lists, &HomeLists::changed, this, [this](const ListsDelta& delta) {
        // A reload refreshes even with both lists empty; a delta of other kinds leaves the
        // timeline as it is.
        if (delta.reloaded || !delta.todos.isEmpty() || !delta.schedules.isEmpty()) {
            refresh();
        }
    });
    connect(&timetables, &Timetables::changed, this, &TimeTableView::refresh);
    connect(&dates, &AppDateService::appDateChanged, this, &TimeTableView::refresh);
    // Also gives the type button its first icon, since it was made without one.
    refresh();
}

void TimeTableView::setEditing(bool editing)
{
    m_editing = editing;
    if (editing) {
        if (!m_editor) {
            // Made at the first edit; the panel starts with the timeline.
            // A narrow panel scrolls the table sideways rather than squeezing it.
            auto* scroll = new QScrollArea(this);
            scroll->setAccessibleName(tr("时间表"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            auto* pane = new QWidget;
            auto* padding = new QVBoxLayout(pane);
            padding->setContentsMargins(10, 10, 10, 10);
            m_editor = new TimeTableEditor(m_timetables, pane);
            padding->addWidget(m_editor);
            // The scroll area takes over the parentless pane, whose layout has to be in place
            // before this call.
            scroll->setWidget(pane);
            m_editorPane = scroll;
            m_stack->addWidget(m_editorPane);
        } else {
            // The type may have been switched since the editor was last open, so its rows are read
            // again.
            m_editor->reload();
        }
        m_stack->setCurrentWidget(m_editorPane);
    } else {
        m_stack->setCurrentWidget(m_timeline);
    }
    // The editor keeps its rows through refresh(), so a switch of type during editing would leave
    // it showing the other timetable's.
    m_type->setEnabled(!editing);
    m_reset->setEnabled(editing);
    m_edit->setFluentIcon(QStringLiteral("settings_24_regular"),
                          editing ? tr("完成编辑") : tr("开始编辑"));
    refresh();
    // minimumSizeHint() depends on the mode and on the editor, so the parent layout is told once
    // both are set.
    updateGeometry();
    Q_EMIT editingChanged();
}

// While editing, the panel asks for the editor's width: a hint of 170 with 10 px of padding on
// both sides and a 14 px scroll bar needs 204. The height stays as it was, since the pane scrolls
// vertically.
QSize TimeTableView::minimumSizeHint() const
{
    const QSize own = QWidget::minimumSizeHint();
    if (!m_editing || !m_editor) {
        return own;
    }
    // The editor's rows whole, inside the pane's padding, with room for a scroll bar.
    const int editor = m_editor->sizeHint().width() + 20 +
                       m_editorPane->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {std::max(own.width(), editor), own.height()};
}

void TimeTableView::askReset()
{
    // open() does not block, so another request can come while the box is up; m_question keeps it
    // to one box.
    if (!m_editing || m_question) {
        return;
    }
    auto* question =
        new QMessageBox(QMessageBox::Question, tr("复位为默认时间表"),
                        tr("确定要将当前时间表复位为默认吗？"), QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("resetQuestion"));
    question->addButton(tr("取消"), QMessageBox::RejectRole);
    QPushButton* yes = question->addButton(tr("确定"), QMessageBox::AcceptRole);
    // The box deletes itself once closed, which is why the handler clears m_question.
    question->setAttribute(Qt::WA_DeleteOnClose);
    m_question = question;
    connect(question, &QMessageBox::finished, this, [this, question, yes] {
        m_question = nullptr;
        // Cancelling or pressing Escape does not make yes the clicked button, so nothing is reset.
        if (question->clickedButton() == yes) {
            m_timetables.resetSchedule(m_timetables.type());
            if (m_editor) {
                // The reset is made in Timetables, not in the editor's copy; left alone, the next
                // edit would store the old rows again.
                m_editor->reload();
            }
        }
    });
    question->open();
}

void TimeTableView::refresh()
{
    const bool work = m_timetables.type() == u"work";
    // The icon shows the type in use, the text the one a click leads to.
    m_type->setFluentIcon(work ? QStringLiteral("backpack_24_regular")
                               : QStringLiteral("beach_24_regular"),
                          work ? tr("切换到娱乐时间表") : tr("切换到工作时间表"));
    m_timeline->setDay(m_dates.appDateTimestamp(), m_timetables.blocks(), m_lists.viewedTodos(),
                       m_lists.plannedSchedules());
}

} // namespace hourbloom::ui
