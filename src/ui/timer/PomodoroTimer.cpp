/*
 * Builds the timer box once and then only rewrites its texts and visibility. Clicks go out to
 * m_buttons, to the period's to-do, or to the break-length menu; what follows comes back as change
 * signals from the engine, the to-do and the settings, which end in refresh() or refreshPeriod().
 * Both read m_showPomoSeq, so a mode switch sets that flag first and then runs them again. The
 * soft shadow, background and border are painted by hand beneath the child widgets.
 */
#include "ui/timer/PomodoroTimer.h"

#include "core/shell/AppContext.h"
#include "core/shell/PeriodTodo.h"
#include "core/store/SettingsStore.h"
#include "core/timer/TimerEngine.h"
#include "ui/common/PlainText.h"
#include "ui/common/Shortcuts.h"
#include "ui/common/Theme.h"
#include "ui/kit/ChoiceMenu.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/RoundButton.h"
#include "ui/kit/SoftShadow.h"
#include "ui/timer/TimerProgressBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

// The break length starts from the saved setting if there is one, otherwise from the engine's own
// break minutes. From then on m_breakLength changes only through chooseBreakLength().
PomodoroTimer::PomodoroTimer(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_buttons(context.timer(), context.settings(), context.statistics()),
      m_breakLength(int(
          context.settings().settings().breakDuration().value_or(context.timer().breakMinutes())))
{
    TimerEngine& timer = context.timer();
    setFixedHeight(boxHeight);

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("timerState"));
    m_state->setFont(preferredFont(QStringLiteral("Arial"), 9));
    m_state->setAlignment(Qt::AlignCenter);

    // What the period is for, or, once it ended, the offer to tick it.
    m_periodTodo = new QLabel(this);
    m_periodTodo->setObjectName(QStringLiteral("periodTodo"));
    m_periodTodo->setTextFormat(Qt::PlainText); // a stored title, never markup
    m_periodTodo->setFont(preferredFont(QStringLiteral("Arial"), 9));
    m_periodTodo->setAlignment(Qt::AlignCenter);
    QPalette grey = m_periodTodo->palette();
    grey.setColor(QPalette::WindowText, themeColor(u"--color-text-secondary"));
    m_periodTodo->setPalette(grey);
    m_periodTodo->hide();
    m_tickOffer = new QPushButton(this);
    m_tickOffer->setObjectName(QStringLiteral("tickOffer"));
    m_tickOffer->setFont(preferredFont(QStringLiteral("Arial"), 9));
    m_tickOffer->setFlat(true);
    m_tickOffer->setCursor(Qt::PointingHandCursor);
    m_tickOffer->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }"
                       "QPushButton:hover, QPushButton:focus { text-decoration: underline; }")
            .arg(cssColor(u"--color-primary")));
    m_tickOffer->hide();

    m_countdown = new QLabel(this);
    m_countdown->setObjectName(QStringLiteral("countdown"));
    QFont countdownFont = font();
    countdownFont.setPixelSize(48);
    m_countdown->setFont(countdownFont);
    m_countdown->setAlignment(Qt::AlignCenter);
    // As tall as the font's pixel size, so the line takes a known 48 px out of the box's fixed
    // height.
    m_countdown->setFixedHeight(48);

    m_progress = new TimerProgressBar(timer, context.settings(), this);
    m_progress->setObjectName(QStringLiteral("timerProgress"));

    m_buttonRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    m_work = new RoundButton(QString(), RoundButton::Kind::Error, m_buttonRow);
    m_work->setObjectName(QStringLiteral("workButton"));
    m_break = new RoundButton(QString(), RoundButton::Kind::Info, m_buttonRow);
    m_break->setObjectName(QStringLiteral("breakButton"));
    m_work->setToolTip(
        shortcuts::withKeys(tr("开始或结束番茄钟"), shortcuts::Action::StartOrSquash));
    m_break->setToolTip(shortcuts::withKeys(tr("开始或停止休息"), shortcuts::Action::Break));
    m_breakLengthButton = new RoundButton(QString(), RoundButton::Kind::Info, m_buttonRow);
    m_breakLengthButton->setObjectName(QStringLiteral("breakLengthButton"));
    for (RoundButton* button : {m_work, m_break}) {
        button->setStrong(true);
        button->setFixedSize(QSize(60, 24));
        QFont f = button->font();
        f.setPixelSize(13);
        button->setFont(f);
    }
    m_breakLengthButton->setTertiary(true);
    // Named by what it chooses; the minutes it shows are its description.
    m_breakLengthButton->setToolTip(tr("选择休息时长"));
    m_breakLengthButton->setAccessibleName(m_breakLengthButton->toolTip());
    m_breakLengthButton->setFixedSize(QSize(32, 22));
    row->addWidget(m_work);
    row->addWidget(m_break);
    row->addWidget(m_breakLengthButton);
    row->addStretch();

    // The choices come back as these strings, and chooseBreakLength() parses them, so each entry
    // must read as a positive whole number.
    m_menu = new ChoiceMenu({QStringLiteral("02"), QStringLiteral("05"), QStringLiteral("10"),
                             QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("60")},
                            2, this);
    m_menu->setObjectName(QStringLiteral("breakLengthMenu"));

    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);
    // Spacers rather than layout spacing, because the gaps around the bars change with the mode.
    // The layout owns both items once they are added; the members are kept so that fitRows() can
    // resize them.
    m_gapAbove = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gapBelow = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_column->addWidget(m_state);
    m_column->addWidget(m_periodTodo);
    m_column->addWidget(m_tickOffer);
    m_column->addWidget(m_countdown);
    m_column->addItem(m_gapAbove);
    m_column->addWidget(m_progress);
    m_column->addItem(m_gapBelow);
    m_column->addWidget(m_buttonRow);
    m_column->addStretch();
    // Needs the column and both spacers, so it can't run any earlier.
    fitRows();

    connect(m_work, &QPushButton::clicked, this, [this] { m_buttons.pressWork(); });
    // m_breakLength is read at the moment of the click, so a length chosen since the last break
    // applies to the next one.
    connect(m_break, &QPushButton::clicked, this, [this] { m_buttons.pressBreak(m_breakLength); });
    connect(m_breakLengthButton, &QPushButton::clicked, this,
            [this] { m_menu->popUpAbove(*m_breakLengthButton); });
    connect(m_menu, &ChoiceMenu::chosen, this, &PomodoroTimer::chooseBreakLength);
    connect(&timer, &TimerEngine::changed, this, &PomodoroTimer::refresh);
    PeriodTodo& period = context.periodTodo();
    connect(&period, &PeriodTodo::changed, this, &PomodoroTimer::refreshPeriod);
    // The to-do object is the connection's context as well as the captured reference, so the
    // lambda can't run after that object is gone.
    connect(m_tickOffer, &QPushButton::clicked, &period, [&period] { period.takeOffer(); });
    connect(&context.settings(), &SettingsStore::timerChanged, this, &PomodoroTimer::refresh);
    // The signals only tell of changes, so the first state has to be fetched here, once all the
    // widgets exist.
    refresh();
    refreshPeriod();
}

// The flag is set before anything else because fitRows(), refresh(), refreshPeriod() and a resize
// set off by the new height all read it. The box goes from 140 to 100 px for the sequence, and
// back.
void PomodoroTimer::setShowPomoSeq(bool show)
{
    m_showPomoSeq = show;
    setFixedHeight(show ? sequenceBoxHeight : boxHeight);
    fitRows();
    refresh();
    refreshPeriod();
}

void PomodoroTimer::fitRows()
{
    // The shorter box of sequence mode has no buttons; tighter margins keep the
    // countdown clear of the bars.
    const int edge = m_showPomoSeq ? 5 : 10;
    const int gap = m_showPomoSeq ? 2 : 5;
    m_column->setContentsMargins(10, edge, 10, edge);
    m_gapAbove->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gapBelow->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A layout doesn't notice changeSize() on its spacers; without this it would go on using the
    // sizes it had cached.
    m_column->invalidate();
}

void PomodoroTimer::setMiniMode(bool mini)
{
    m_miniMode = mini;
    update();
}

// Takes a menu entry such as "05", which parses as decimal 5. Text that is no number, or is zero
// or less, leaves the old length standing.
void PomodoroTimer::chooseBreakLength(const QString& choice)
{
    bool ok = false;
    const int minutes = choice.toInt(&ok);
    if (ok && minutes > 0) {
        m_breakLength = minutes;
        refresh();
    }
}

QString PomodoroTimer::stateText() const
{
    return m_buttons.stateText();
}

QString PomodoroTimer::spokenCountdown(const MinuteCountdown::Line& line)
{
    switch (line.state) {
    case TimerEngine::State::Working:
        return tr("工作中，还剩 %1 分钟").arg(line.minutesLeft);
    case TimerEngine::State::Breaking:
        return tr("休息中，还剩 %1 分钟").arg(line.minutesLeft);
    // Idle leaves the switch for the shared return below. With no default case, a compiler that
    // checks enum switches can point out a state added later.
    case TimerEngine::State::Idle:
        break;
    }
    return tr("计时器空闲");
}

QString PomodoroTimer::countdownText() const
{
    return m_buttons.countdownText();
}

// Brings the phase, countdown and buttons in line with the engine; it runs on each engine or
// settings change, so it must stay cheap and be harmless to repeat.
void PomodoroTimer::refresh()
{
    const TimerEngine& timer = m_context.timer();
    m_state->setText(stateText());
    // A screen reader hears the label's name, not every second of its text.
    if (const auto line = m_minutes.next(timer.pomodoroState(), timer.timeRemaining())) {
        m_countdown->setAccessibleName(spokenCountdown(*line));
    }
    m_countdown->setText(countdownText());
    // Sequence mode hides the whole row. The buttons inside still get their own visibility below,
    // so they are right when the row returns.
    m_buttonRow->setVisible(!m_showPomoSeq);
    // Work shows unless a break is on, and Break shows unless work is on. Idle therefore shows
    // both, along with the length button.
    m_work->setVisible(!timer.isBreaking());
    m_work->setText(m_buttons.workText());
    m_break->setVisible(!timer.isWorking());
    m_break->setText(m_buttons.breakText());
    m_breakLengthButton->setVisible(!timer.isActive());
    // Padded to two digits to match the menu: 5 shows as "05", 60 as "60".
    m_breakLengthButton->setText(QStringLiteral("%1").arg(m_breakLength, 2, 10, QLatin1Char('0')));
    m_breakLengthButton->setAccessibleDescription(tr("%1 分钟").arg(m_breakLength));
    m_progress->update();
}

// Shows at most one of two lines: the to-do's title, or the offer, which wins when both are there.
// What is drawn is cut to fit, while the tooltip and accessible name carry the full text.
void PomodoroTimer::refreshPeriod()
{
    const PeriodTodo& period = m_context.periodTodo();
    // Takes off the column's 10 px margin on each side: a box 220 px wide leaves 200 for the text.
    const int width = contentsRect().width() - 20;
    const QString title = period.title();
    const QString offer = period.offer();
    m_periodTodo->setText(m_periodTodo->fontMetrics().elidedText(title, Qt::ElideRight, width));
    m_periodTodo->setToolTip(plainTip(title));
    m_periodTodo->setAccessibleName(title);
    // The sequence's shorter box has no line to spare.
    m_periodTodo->setVisible(!title.isEmpty() && offer.isEmpty() && !m_showPomoSeq);
    // Cut in the middle, so both the start and the end of the offer stay readable.
    m_tickOffer->setText(m_tickOffer->fontMetrics().elidedText(offer, Qt::ElideMiddle, width));
    m_tickOffer->setToolTip(plainTip(offer));
    m_tickOffer->setAccessibleName(offer);
    m_tickOffer->setVisible(!offer.isEmpty() && !m_showPomoSeq);
}

void PomodoroTimer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshPeriod(); // elided to the new width
}

void PomodoroTimer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing is clipped to the widget, so the box is inset to leave room for the shadow and for
    // the outer half of the 2 px border. A 220 by 140 widget gives a box of 214 by 134.
    const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -4);
    if (!m_miniMode) {
        // Painted: a blur effect would re-render the panel every second.
        paintSoftShadow(painter, box, 8, themeColor(u"--color-text-primary-transparent"), 3, 1,
                        0.24);
    }
    // Filled after the shadow, so the background covers whatever part of it falls inside the box.
    painter.setBrush(themeColor(u"--color-background"));
    painter.setPen(m_miniMode ? QPen(Qt::NoPen) : QPen(themeColor(u"--color-text-secondary"), 2));
    painter.drawRoundedRect(box, 8, 8);
}

} // namespace hourbloom::ui
