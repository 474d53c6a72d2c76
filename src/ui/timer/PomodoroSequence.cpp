/*
 * Lets the user type a pomodoro sequence, run it, and set the work duration and white noise beside
 * it. start() parses the text and hands the steps to the shared SequenceRunner; the runner's
 * signals then drive the display, with refresh() swapping the editor for the progress strip. The
 * duration field is watched through an event filter, since Enter asks for confirmation while
 * merely leaving the field does not. Settings are the source for the duration and noise controls,
 * which are redrawn on timerChanged.
 */
#include "ui/timer/PomodoroSequence.h"

#include "core/common/CheckedNumber.h"
#include "core/shell/AppContext.h"
#include "core/store/SettingsStore.h"
#include "core/timer/SequenceRunner.h"
#include "core/timer/SoundCues.h"
#include "core/timer/TimerEngine.h"
#include "ui/common/Theme.h"
#include "ui/kit/DotBadge.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/timer/SequenceProgress.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcSequence, "hourbloom.sequence")

namespace {

// The tip doubles as the accessible name, as these buttons show an icon or an emoji. An empty tip
// has to be filled in later, as refreshNoise() does for the noise button.
QToolButton* squareButton(const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setFixedSize(25, 25);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 5px; "
                                         "background: %2; } QToolButton:hover { background: %3; }")
                              .arg(cssColor(u"--color-background-dark"),
                                   cssColor(u"--color-background"),
                                   cssColor(u"--color-blue-light")));
    return button;
}

// Accepts whole minutes only. "30" gives 30, while "30.5" differs from its floor of 30 and gives
// nothing, as does text that checked::real() turns down.
std::optional<int> typedMinutes(const QString& text)
{
    const std::optional<double> value = checked::real(QStringView(text), 15, 59);
    if (!value || *value != std::floor(*value)) {
        return std::nullopt;
    }
    return int(*value);
}

} // namespace

PomodoroSequence::PomodoroSequence(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("pomodoroSequence"));
    m_title = new QLabel(QStringLiteral("Let's 🍅!"), this);
    QFont bold = m_title->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);
    m_progress = new SequenceProgress(this);
    m_progress->setSteps({});

    m_text = new QPlainTextEdit(sequence::initialText, this);
    m_text->setObjectName(QStringLiteral("sequenceText"));
    m_text->setPlaceholderText(tr("输入序列，例如：🍅+05"));
    m_text->setAccessibleName(tr("番茄序列"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    m_text->setFont(mono);
    m_text->setFixedWidth(190);
    m_text->setMaximumHeight(60);
    // A sequence has no spaces: it wraps anywhere, never scrolls sideways.
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setTabChangesFocus(true);

    m_start = squareButton(tr("开始序列"), this);
    m_start->setObjectName(QStringLiteral("startSequence"));
    m_start->setIcon(fluentIcon(u"play_circle_24_regular", themeColor(u"--color-text-primary")));
    m_stop = squareButton(tr("停止序列"), this);
    m_stop->setObjectName(QStringLiteral("stopSequence"));
    m_stop->setIcon(fluentIcon(u"record_stop_24_regular", themeColor(u"--color-text-primary")));
    m_noise = squareButton(QString(), this);
    m_noise->setObjectName(QStringLiteral("whiteNoise"));
    // The badge takes the noise button with it, so the row below gets the badge and not the
    // button. A click on the badge opens the track menu, a click on the button toggles the noise.
    auto* noiseBadge = new DotBadge(m_noise, tr("选择白噪音"), this);
    noiseBadge->setObjectName(QStringLiteral("noiseBadge"));
    connect(noiseBadge, &DotBadge::clicked, this, &PomodoroSequence::openTrackMenu);
    m_insert = squareButton(QStringLiteral("insert 🍅+05"), this);
    m_insert->setObjectName(QStringLiteral("insertPomodoro"));
    m_insert->setText(QStringLiteral("🍅"));
    m_duration = new QLineEdit(this);
    m_duration->setObjectName(QStringLiteral("workDuration"));
    m_duration->setFixedSize(25, 25);
    m_duration->setAlignment(Qt::AlignCenter);
    m_duration->setToolTip(tr("设置番茄时长/回车确认"));
    m_duration->setAccessibleName(m_duration->toolTip());
    // Enter and loss of focus in this field are handled in eventFilter().
    m_duration->installEventFilter(this);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_stop),
                       static_cast<QWidget*>(noiseBadge), static_cast<QWidget*>(m_insert)}) {
        row->addWidget(w);
    }
    row->addWidget(new QLabel(QStringLiteral(" = "), this));
    row->addWidget(m_duration);
    row->addWidget(new QLabel(QStringLiteral("min"), this));
    row->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 5, 10, 0);
    column->setSpacing(4);
    column->addWidget(m_title);
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    column->addLayout(row);
    column->addStretch();

    SequenceRunner& runner = context.sequenceRunner();
    connect(m_start, &QToolButton::clicked, this, &PomodoroSequence::start);
    connect(m_stop, &QToolButton::clicked, &runner, &SequenceRunner::stop);
    connect(m_insert, &QToolButton::clicked, this,
            [this] { m_text->setPlainText(sequence::withAnotherPomodoro(m_text->toPlainText())); });
    connect(m_noise, &QToolButton::clicked, this, [this] {
        m_context.sounds().toggleWhiteNoise();
        refreshNoise();
    });
    connect(&runner, &SequenceRunner::runningChanged, this, [this](bool running) {
        // The text is replaced whenever a run ends, also after the stop button, so what was typed
        // before is not kept.
        if (!running) {
            m_text->setPlainText(sequence::finishedText);
        }
        refresh();
        // Passed on last, so listeners find this widget already in its new state.
        Q_EMIT runningChanged(running);
    });
    connect(&runner, &SequenceRunner::stepChanged, this,
            [this](qsizetype step) { m_progress->setCurrent(step); });
    connect(&context.settings(), &SettingsStore::timerChanged, this, [this] {
        // While the user is typing, a settings change must not overwrite the field.
        if (!m_duration->hasFocus()) {
            showDuration();
        }
        refreshNoise();
    });
    showDuration();
    refreshNoise();
    // The runner belongs to the context and may already be running when this widget is made;
    // refresh() then shows the running sequence.
    refresh();
}

void PomodoroSequence::start()
{
    // With no work duration set, the sequence is parsed with 25.
    const QString work =
        QString::number(m_context.settings().settings().workDuration().value_or(25));
    const sequence::Parsed parsed = sequence::parse(m_text->toPlainText(), work);
    if (!parsed.error.isEmpty()) {
        alert(parsed.error);
        return;
    }
    // Text can parse without an error and still hold no step, so this needs its own message.
    if (parsed.steps.isEmpty()) {
        alert(tr("请输入有效的序列。"));
        return;
    }
    // The strip gets its steps before the runner starts, because stepChanged only moves the
    // current position within them.
    m_progress->setSteps(parsed.steps);
    m_context.sequenceRunner().start(parsed.steps);
}

// open() returns at once and timers keep their normal course; the box therefore lives on the heap
// and deletes itself on closing.
void PomodoroSequence::alert(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, tr("番茄序列"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Brings the controls in line with the runner: editor and title while idle, progress strip while
// running. Start, insert and duration are locked during a run; the stop and noise buttons stay
// usable.
void PomodoroSequence::refresh()
{
    const SequenceRunner& runner = m_context.sequenceRunner();
    const bool running = runner.isRunning();
    m_title->setVisible(!running);
    m_text->setVisible(!running);
    m_progress->setVisible(running);
    // With no current step in the strip, steps and position are taken from the runner. A strip
    // that already follows the run is left alone.
    if (running && m_progress->current() < 0) {
        m_progress->setSteps(runner.steps());
        m_progress->setCurrent(runner.currentStep());
    }
    // Emptied when idle, so that the next run does not begin with the old steps.
    if (!running) {
        m_progress->setSteps({});
    }
    m_start->setEnabled(!running);
    m_insert->setEnabled(!running);
    m_duration->setEnabled(!running);
    QPalette palette = m_duration->palette();
    palette.setColor(QPalette::Text,
                     themeColor(running ? u"--color-text-secondary" : u"--color-text-primary"));
    m_duration->setPalette(palette);
}

// The icon shows the present state, while the tip names what a press would do.
void PomodoroSequence::refreshNoise()
{
    const bool on = m_context.settings().settings().isWhiteNoiseEnabled();
    m_noise->setIcon(fluentIcon(on ? u"speaker_2_24_regular" : u"speaker_mute_24_regular",
                                themeColor(u"--color-text-primary")));
    m_noise->setToolTip(on ? tr("关闭白噪音") : tr("开启白噪音"));
    m_noise->setAccessibleName(m_noise->toolTip());
}

void PomodoroSequence::showDuration()
{
    const std::optional<double> work = m_context.settings().settings().workDuration();
    // A whole value prints without decimals, 25.0 as "25". An unset duration leaves the field
    // empty, although start() would use 25.
    m_duration->setText(work ? QString::number(*work) : QString());
}

// Handles Enter in the duration field: an invalid entry is answered with an error, a valid one is
// stored only after the user agrees. Both boxes block in exec(), so the outcome is settled when
// this returns.
void PomodoroSequence::confirmDuration()
{
    const std::optional<int> minutes = typedMinutes(m_duration->text().trimmed());
    // Opening a box takes the focus from the field, and the FocusOut reaches leaveDuration().
    // Without this flag the number would be stored there before the user had agreed.
    m_confirming = true;
    if (!minutes) {
        // The stored value is put back first, so it already stands in the field behind the
        // message.
        showDuration();
        QMessageBox box(QMessageBox::Critical, tr("输入无效"),
                        tr("请输入15-59之间的整数作为番茄时长。"), QMessageBox::NoButton, this);
        box.addButton(tr("确定"), QMessageBox::AcceptRole);
        box.exec();
    } else {
        QMessageBox box(QMessageBox::Warning, tr("确认修改番茄时长"),
                        tr("确定要将番茄工作时长修改为 ") + QString::number(*minutes) +
                            tr(" 分钟吗？"),
                        QMessageBox::NoButton, this);
        QPushButton* yes = box.addButton(tr("确认修改"), QMessageBox::AcceptRole);
        box.addButton(tr("取消"), QMessageBox::RejectRole);
        box.exec();
        // Cancel, Escape and closing the box all count as no.
        if (box.clickedButton() == yes) {
            m_context.settings().set(&Settings::setWorkDuration, *minutes);
            qCInfo(lcSequence) << "Pomodoro duration confirmed:" << *minutes;
        } else {
            showDuration();
        }
    }
    // This sends another FocusOut, so the flag may be cleared only afterwards.
    m_duration->clearFocus();
    m_confirming = false;
}

// Leaving the field without Enter stores a valid number without asking; anything else gives way to
// the stored value.
void PomodoroSequence::leaveDuration()
{
    if (m_confirming) {
        return; // Enter decided already
    }
    if (const std::optional<int> minutes = typedMinutes(m_duration->text().trimmed())) {
        m_context.settings().set(&Settings::setWorkDuration, *minutes);
        qCInfo(lcSequence) << "Pomodoro duration restored:" << *minutes;
    } else {
        showDuration();
    }
}

void PomodoroSequence::openTrackMenu()
{
    // Built on first use and kept. As a Qt::Popup it closes by itself on a click outside.
    if (!m_tracks) {
        m_tracks = new QWidget(this, Qt::Popup);
        m_tracks->setObjectName(QStringLiteral("trackMenu"));
        auto* row = new QHBoxLayout(m_tracks);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(8);
        const struct
        {
            QString tip;
            QStringView icon;
            QString track;
        } tracks[] = {
            {tr("雨声"), u"weather_thunderstorm_20_regular", QStringLiteral("white_noise")},
            {tr("滴答声"), u"clock_alarm_24_regular", QStringLiteral("work_tick")}};
        for (const auto& t : tracks) {
            QToolButton* button = squareButton(t.tip, m_tracks);
            button->setIcon(fluentIcon(t.icon, themeColor(u"--color-blue-dark")));
            row->addWidget(button);
            // The track is copied into the slot, since the local array is gone by the time a
            // button is pressed.
            connect(button, &QToolButton::clicked, this, [this, track = t.track] {
                m_tracks->hide();
                chooseTrack(track);
            });
        }
    }
    // The position below depends on the menu's size, so the size has to be settled first.
    m_tracks->adjustSize();
    // Centred above the noise button with a gap of 4 px. Two 25 px buttons with spacing and
    // margins make the menu 66 by 29, so its corner lies at 12 - 33 = -21 and -29 - 4 = -33 from
    // the button's own.
    m_tracks->move(m_noise->mapToGlobal(
        QPoint(m_noise->width() / 2 - m_tracks->width() / 2, -m_tracks->height() - 4)));
    m_tracks->show();
}

// Outside a running sequence only the setting changes and no sound is started.
void PomodoroSequence::chooseTrack(const QString& track)
{
    m_context.settings().set(&Settings::setWhiteNoiseSoundTrack, track);
    if (m_context.sequenceRunner().isRunning()) {
        // The new track plays at once, when the noise is on.
        m_context.sounds().stopWhiteNoise();
        m_context.sounds().startWhiteNoise();
    }
}

bool PomodoroSequence::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_duration) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                confirmDuration();
                // Consumed here, so neither the line edit nor a parent sees the key.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Not consumed: the line edit still needs the event for its own focus handling.
            leaveDuration();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hourbloom::ui
