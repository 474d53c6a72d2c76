#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "TestMain.h"
#include "core/review/StatisticsStore.h"
#include "core/store/SettingsStore.h"
#include "core/timer/SequenceRunner.h"
#include "core/timer/TimerEngine.h"
#include "ui/kit/ChoiceMenu.h"
#include "ui/kit/DotBadge.h"
#include "ui/kit/RoundButton.h"
#include "ui/timer/PomodoroSequence.h"
#include "ui/timer/PomodoroTimer.h"
#include "ui/timer/PomodoroView.h"
#include "ui/timer/SequenceProgress.h"
#include "ui/timer/TimerGeometry.h"
#include "ui/timer/TimerProgressBar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// The timer box's parts, found by name as a user finds them by sight.
RoundButton& button(const QObject& box, const char* name)
{
    return child<RoundButton>(box, QString::fromLatin1(name));
}

QString labelText(const QObject& box, const char* name)
{
    return child<QLabel>(box, QString::fromLatin1(name)).text();
}

// The sequence panel's parts, found by name in the same way.
QToolButton& tool(const QObject& panel, const char* name)
{
    return child<QToolButton>(panel, QString::fromLatin1(name));
}

QPlainTextEdit& sequenceText(const QObject& panel)
{
    return child<QPlainTextEdit>(panel, QStringLiteral("sequenceText"));
}

QLineEdit& workLength(const QObject& panel)
{
    return child<QLineEdit>(panel, QStringLiteral("workDuration"));
}

SequenceProgress& sequenceStrip(const QObject& panel)
{
    return child<SequenceProgress>(panel, QStringLiteral("sequenceProgress"));
}

// What the warning the panel shows says; it is closed with its OK button, as
// a user closes it. Empty when no warning shows.
QString answerWarning(const QWidget& panel)
{
    for (QMessageBox* box : panel.findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            const QString text = box->text();
            box->button(QMessageBox::Ok)->click();
            return text;
        }
    }
    return QString();
}

// Where the red bar of a progress bar sits, as the bar paints it.
QRectF redBarOf(const TimerProgressBar& bar, const SettingsStore& settings)
{
    return timerbars::redBarRect(
        timerbars::barRect(bar.width(), timerbars::barLength(settings.settings())));
}

void advance(ContextFixture& f, int seconds)
{
    f.clock->advanceMs(seconds * 1000);
    f.context->timer().tick();
}

QString lastClick(ContextFixture& f)
{
    const auto& clicks = f.context->statistics().clicks();
    return clicks.isEmpty() ? QString() : clicks.last().label;
}

// Saves what the test saw when HOURBLOOM_TEST_SHOTS names a folder, for looking at.
void keepShot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("HOURBLOOM_TEST_SHOTS");
    if (!folder.isEmpty()) {
        widget.grab().save(folder + u'/' + name + QStringLiteral(".png"));
    }
}

} // namespace

class TestTimerPanel final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void aWorkPeriodFromWindUpToSquash()
    {
        ContextFixture f;
        PomodoroTimer panel(*f.context);
        panel.show();
        QCOMPARE(labelText(panel, "timerState"), QStringLiteral("Ready to pomodoro!"));
        QCOMPARE(labelText(panel, "countdown"), QStringLiteral("00:00"));
        QCOMPARE(button(panel, "workButton").text(), QStringLiteral("Wind up"));
        QVERIFY(button(panel, "breakButton").isVisible());
        QCOMPARE(button(panel, "breakLengthButton").text(), QStringLiteral("05"));
        keepShot(panel, QStringLiteral("timer-idle"));

        QTest::mouseClick(&button(panel, "workButton"), Qt::LeftButton);
        QVERIFY(f.context->timer().isWorking());
        QCOMPARE(lastClick(f), QStringLiteral("Work"));
        QCOMPARE(labelText(panel, "timerState"), QStringLiteral("Initial Review"));
        QCOMPARE(labelText(panel, "countdown"), QStringLiteral("25:00"));
        QCOMPARE(button(panel, "workButton").text(), QStringLiteral("Squash"));
        QVERIFY(!button(panel, "breakButton").isVisible());
        QVERIFY(!button(panel, "breakLengthButton").isVisible());

        advance(f, 181);
        QCOMPARE(labelText(panel, "timerState"), QStringLiteral("Getting Things Done!"));
        QCOMPARE(labelText(panel, "countdown"), QStringLiteral("21:59"));
        keepShot(panel, QStringLiteral("timer-working-w1"));
        advance(f, 23 * 60 + 30 - 181);
        QCOMPARE(labelText(panel, "timerState"), QStringLiteral("Final Review"));

        QTest::mouseClick(&button(panel, "workButton"), Qt::LeftButton);
        QVERIFY(!f.context->timer().isActive());
        QCOMPARE(lastClick(f), QStringLiteral("Squash"));
        QCOMPARE(button(panel, "workButton").text(), QStringLiteral("Wind up"));
        keepShot(panel, QStringLiteral("timer-grey-after-end"));
    }

    // The label shows every second; a screen reader hears its name (a label
    // with a name of its own tells nothing when only its text changes), and
    // the name changes once a minute and when the period starts and ends.
    void theCountdownIsSpokenOncePerMinute()
    {
        ContextFixture f;
        PomodoroTimer panel(*f.context);
        panel.show();
        QLabel& countdown = child<QLabel>(panel, QStringLiteral("countdown"));
        QStringList names{countdown.accessibleName()};
        const auto listen = [&] {
            if (countdown.accessibleName() != names.last()) {
                names << countdown.accessibleName();
            }
        };
        QTest::mouseClick(&button(panel, "workButton"), Qt::LeftButton);
        listen();
        for (int second = 0; second < 150; ++second) {
            advance(f, 1);
            listen();
        }
        QCOMPARE(countdown.text(), QStringLiteral("22:30"));
        QTest::mouseClick(&button(panel, "workButton"), Qt::LeftButton);
        listen();
        QCOMPARE(names, (QStringList{
                            QStringLiteral("计时器空闲"), QStringLiteral("工作中，还剩 25 分钟"),
                            QStringLiteral("工作中，还剩 24 分钟"),
                            QStringLiteral("工作中，还剩 23 分钟"), QStringLiteral("计时器空闲")}));
    }

    void theWorkLengthIsReadAtTheClick()
    {
        ContextFixture f;
        PomodoroTimer panel(*f.context);
        panel.show();
        f.context->settings().set(&Settings::setWorkDuration, 40);
        QTest::mouseClick(&button(panel, "workButton"), Qt::LeftButton);
        QCOMPARE(labelText(panel, "countdown"), QStringLiteral("40:00"));
    }

    void aChosenBreakLengthLastsAsLongAsThePanel()
    {
        ContextFixture f;
        {
            PomodoroTimer panel(*f.context);
            panel.show();
            QTest::mouseClick(&button(panel, "breakLengthButton"), Qt::LeftButton);
            const ChoiceMenu& menu = child<ChoiceMenu>(panel, QStringLiteral("breakLengthMenu"));
            QVERIFY(menu.isVisible());
            QPushButton* fifteen = nullptr;
            for (QPushButton* choice : menu.findChildren<QPushButton*>()) {
                if (choice->text() == QStringLiteral("15")) {
                    fifteen = choice;
                }
            }
            QVERIFY(fifteen);
            QTest::mouseClick(fifteen, Qt::LeftButton);
            QVERIFY(!menu.isVisible());
            QCOMPARE(button(panel, "breakLengthButton").text(), QStringLiteral("15"));
            QTest::mouseClick(&button(panel, "breakButton"), Qt::LeftButton);
            QCOMPARE(f.context->timer().totalTime(), 15 * 60);
            QCOMPARE(lastClick(f), QStringLiteral("Break"));
            QCOMPARE(labelText(panel, "timerState"), QStringLiteral("Take a break"));
            QCOMPARE(button(panel, "breakButton").text(), QStringLiteral("Stop"));
            QVERIFY(!button(panel, "workButton").isVisible());
            advance(f, 200);
            keepShot(panel, QStringLiteral("timer-breaking"));
            QTest::mouseClick(&button(panel, "breakButton"), Qt::LeftButton);
            QCOMPARE(lastClick(f), QStringLiteral("Stop"));
            QVERIFY(!f.context->timer().isActive());
        }
        PomodoroTimer reopened(*f.context);
        QCOMPARE(button(reopened, "breakLengthButton").text(), QStringLiteral("05"));
    }

    void barGeometry_data()
    {
        QTest::addColumn<QString>("barLength");
        QTest::addColumn<double>("redStart");
        QTest::addColumn<double>("redLength");
        QTest::newRow("default 175 px") << QStringLiteral("var(--bar-length)") << 14.0 << 147.0;
        QTest::newRow("200 px") << QStringLiteral("200px") << 16.0 << 168.0;
        QTest::newRow("unreadable falls back to 175") << QStringLiteral("long") << 14.0 << 147.0;
    }
    void barGeometry()
    {
        QFETCH(QString, barLength);
        ContextFixture f;
        f.context->settings().set(&Settings::setBarLength, barLength);
        TimerProgressBar bar(f.context->timer(), f.context->settings());
        bar.resize(200, 20);
        const double containerLeft =
            (200 - timerbars::barLength(f.context->settings().settings())) / 2;
        const QRectF red = redBarOf(bar, f.context->settings());
        QFETCH(double, redStart);
        QFETCH(double, redLength);
        QCOMPARE(red.left() - containerLeft, redStart);
        QCOMPARE(red.width(), redLength);
    }

    void redFill_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<double>("fill");
        QTest::newRow("before the first period") << 0 << 0 << 0.0;
        QTest::newRow("initial review") << 25 << 100 << 0.0;
        QTest::newRow("half the working phases") << 25 << 120 + 630 << 50.0;
        QTest::newRow("final review") << 25 << 1390 << 100.0;
        QTest::newRow("a 50-minute period keeps the phase minutes") << 50 << 120 + 630 << 50.0;
    }
    void redFill()
    {
        QFETCH(int, minutes);
        QFETCH(int, elapsed);
        ContextFixture f;
        if (minutes > 0) {
            f.context->timer().startWorking(minutes);
            advance(f, elapsed);
        }
        QTEST(timerbars::redFillPercentage(f.context->timer()), "fill");
    }

    void barsAreRedWhileWorkingAndGreyAfterTheEnd()
    {
        ContextFixture f;
        PomodoroTimer panel(*f.context);
        panel.resize(220, 140);
        panel.show();
        f.context->timer().startWorking();
        advance(f, 750); // half way through the working phases
        const TimerProgressBar& bar =
            child<TimerProgressBar>(panel, QStringLiteral("timerProgress"));
        const QPoint filledRed = bar.mapTo(
            &panel, redBarOf(bar, f.context->settings()).topLeft().toPoint() + QPoint(20, 4));
        QImage shot = panel.grab().toImage();
        QCOMPARE(shot.pixelColor(filledRed).name(), QStringLiteral("#d64864"));

        advance(f, 1500);
        QVERIFY(f.context->timer().isGray());
        shot = panel.grab().toImage();
        QCOMPARE(shot.pixelColor(filledRed).name(), QStringLiteral("#ebebeb"));
    }

    void theViewReportsItsSize()
    {
        ContextFixture f;
        PomodoroView view(*f.context, false);
        QSignalSpy reports(&view, &PomodoroView::reportSize);
        view.show();
        QCOMPARE(reports.last().first().toSize(), QSize(221, 140));
        QSignalSpy toggles(&view, &PomodoroView::togglePomoSeq);
        QTest::mouseClick(&child<QPushButton>(view, QStringLiteral("modeToggle")), Qt::LeftButton);
        QCOMPARE(toggles.size(), 1);
        view.setShowPomoSeq(true);
        QCOMPARE(reports.last().first().toSize(), QSize(221, 240));
        QCOMPARE(child<QPushButton>(view, QStringLiteral("modeToggle")).text(),
                 QStringLiteral("🍕"));
        QCOMPARE(child<QPushButton>(view, QStringLiteral("modeToggle")).toolTip(),
                 QStringLiteral("变为番茄"));
        QVERIFY(!button(view, "breakButton").isVisible()); // the buttons give way

        // While a period runs the toggle is off.
        f.context->timer().startBreak();
        QVERIFY(!child<QPushButton>(view, QStringLiteral("modeToggle")).isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, QStringLiteral("modeToggle")), Qt::LeftButton);
        QCOMPARE(toggles.size(), 1);
    }

    void aSequenceRunsFromThePanel()
    {
        ContextFixture f;
        f.context->settings().set(&Settings::setWorkDuration, 15);
        PomodoroView view(*f.context, false);
        QSignalSpy reports(&view, &PomodoroView::reportSize);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setShowPomoSeq(true);
        auto* panel = view.findChild<PomodoroSequence*>();
        QVERIFY(panel);
        QCOMPARE(sequenceText(*panel).toPlainText(), QStringLiteral(">>>>🍅+05+🍅+05+🍅+05+🍅+15"));
        QCOMPARE(workLength(*panel).text(), QStringLiteral("15"));
        // The shorter box of sequence mode still holds the countdown clear of the bars.
        auto* timerBox = view.findChild<PomodoroTimer*>();
        QVERIFY(timerBox);
        QCoreApplication::processEvents();
        const QRect countdown = child<QLabel>(*timerBox, QStringLiteral("countdown")).geometry();
        const QRect bars =
            child<TimerProgressBar>(*timerBox, QStringLiteral("timerProgress")).geometry();
        QVERIFY2(countdown.bottom() < bars.top(), "the countdown runs into the bars");
        QVERIFY(timerBox->rect().contains(bars));
        keepShot(view, QStringLiteral("sequence-idle"));

        // Refused texts say why and leave the panel idle.
        sequenceText(*panel).setPlainText(QStringLiteral("🍅+10"));
        QTest::mouseClick(&tool(*panel, "startSequence"), Qt::LeftButton);
        QVERIFY(answerWarning(*panel).startsWith(u"Invalid break time: 10"));
        sequenceText(*panel).setPlainText(QStringLiteral("no steps"));
        QTest::mouseClick(&tool(*panel, "startSequence"), Qt::LeftButton);
        QCOMPARE(answerWarning(*panel), QStringLiteral("请输入有效的序列。"));
        QVERIFY(!f.context->sequenceRunner().isRunning());

        // The badge around the noise button offers the two tracks.
        auto* badge = panel->findChild<DotBadge*>(QStringLiteral("noiseBadge"));
        QVERIFY(badge);
        QCOMPARE(badge->toolTip(), QStringLiteral("选择白噪音"));
        QTest::mouseClick(badge, Qt::LeftButton, {}, QPoint(badge->width() - 3, 3));
        auto* trackMenu = panel->findChild<QWidget*>(QStringLiteral("trackMenu"));
        QVERIFY(trackMenu && trackMenu->isVisible());
        const QList<QToolButton*> tracks = trackMenu->findChildren<QToolButton*>();
        QCOMPARE(tracks.size(), 2);
        QCOMPARE(tracks[0]->toolTip(), QStringLiteral("雨声"));
        QTest::mouseClick(tracks[0], Qt::LeftButton);
        QCOMPARE(f.context->settings().settings().whiteNoiseSoundTrack(),
                 QStringLiteral("white_noise"));

        QTest::mouseClick(&tool(*panel, "insertPomodoro"), Qt::LeftButton);
        QCOMPARE(sequenceText(*panel).toPlainText(), QStringLiteral("no steps+🍅+05"));
        sequenceText(*panel).setPlainText(QStringLiteral("🍅+02"));
        QTest::mouseClick(&tool(*panel, "startSequence"), Qt::LeftButton);
        QVERIFY(f.context->sequenceRunner().isRunning());
        QCOMPARE(reports.last().first().toSize(), QSize(221, 170));
        SequenceProgress& progress = sequenceStrip(*panel);
        QVERIFY(progress.isVisible());
        QVERIFY(progress.property("striping").toBool());
        QVERIFY(!tool(*panel, "startSequence").isEnabled() && !workLength(*panel).isEnabled());
        // The work box is 15 of 17 parts of the strip.
        const QRectF work = timerbars::stepBox(f.context->sequenceRunner().steps(), 0,
                                               SequenceProgress::stripWidth);
        QVERIFY(qAbs(work.width() + 1 - 196.0 * 15 / 17) < 0.01);
        // The strip draws that box, and a screen reader finds it there.
        const QList<PaintedPart> parts = progress.accessibleParts();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, QStringLiteral("工作 15 分钟"));
        QCOMPARE(parts[0].rect, work.toAlignedRect());
        advance(f, 5 * 60);
        keepShot(view, QStringLiteral("sequence-running"));

        advance(f, 10 * 60);
        QCOMPARE(progress.current(), 1);
        QTest::mouseClick(&tool(*panel, "stopSequence"), Qt::LeftButton);
        QVERIFY(!f.context->sequenceRunner().isRunning());
        QCOMPARE(sequenceText(*panel).toPlainText(), QStringLiteral(">>>>🍅+05"));
        QCOMPARE(reports.last().first().toSize(), QSize(221, 240));
        QVERIFY(!progress.property("striping").toBool());

        // Leaving the length field applies a whole 15 to 59 at once; anything else goes back.
        workLength(*panel).setFocus();
        workLength(*panel).setText(QStringLiteral("40"));
        tool(*panel, "startSequence").setFocus();
        QCOMPARE(f.context->settings().settings().workDuration(), std::optional<double>(40));
        workLength(*panel).setFocus();
        workLength(*panel).setText(QStringLiteral("70"));
        tool(*panel, "startSequence").setFocus();
        QCOMPARE(workLength(*panel).text(), QStringLiteral("40"));
    }

    // Enter asks before it changes the work length; only a whole 15 to 59 gets that far.
    void enterInTheWorkLengthField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("14 is refused") << "14"
                                       << "确定"
                                       << "输入无效" << 25 << "25";
        QTest::newRow("60 is refused") << "60"
                                       << "确定"
                                       << "输入无效" << 25 << "25";
        QTest::newRow("not a whole number") << "30.5"
                                            << "确定"
                                            << "输入无效" << 25 << "25";
        QTest::newRow("30, cancelled") << "30"
                                       << "取消"
                                       << "确认修改番茄时长" << 25 << "25";
        QTest::newRow("30, confirmed") << "30"
                                       << "确认修改"
                                       << "确认修改番茄时长" << 30 << "30";
    }

    void enterInTheWorkLengthField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        ContextFixture f;
        PomodoroView view(*f.context, false);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setShowPomoSeq(true);
        auto* panel = view.findChild<PomodoroSequence*>();
        QVERIFY(panel);
        QLineEdit& field = workLength(*panel);
        field.setFocus();
        field.setText(typed);

        QString seenTitle;
        QString seenText;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenText = box->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == answer) {
                    button->click();
                    return;
                }
            }
            QFAIL("the dialog has no such button");
        });
        QTest::keyClick(&field, Qt::Key_Return);

        QCOMPARE(seenTitle, title);
        if (title == QStringLiteral("确认修改番茄时长")) {
            QCOMPARE(seenText, QStringLiteral("确定要将番茄工作时长修改为 30 分钟吗？"));
        }
        QCOMPARE(f.context->settings().settings().workDuration(), std::optional<double>(stored));
        QCOMPARE(field.text(), shown);
        QVERIFY(!field.hasFocus());
        // Leaving the field after Enter applies nothing more.
        tool(*panel, "startSequence").setFocus();
        QCOMPARE(f.context->settings().settings().workDuration(), std::optional<double>(stored));
    }

    void aRebuiltPanelGoesOnWithTheRun()
    {
        ContextFixture f;
        f.context->sequenceRunner().start({{false, 2}, {true, 25}, {false, 5}});
        advance(f, 2 * 60);
        QCOMPARE(f.context->sequenceRunner().currentStep(), 1);
        // A panel made now (mini mode, another page) shows the run where it is.
        PomodoroView view(*f.context, true);
        QSignalSpy reports(&view, &PomodoroView::reportSize);
        view.show();
        view.setShowPomoSeq(true);
        auto* panel = view.findChild<PomodoroSequence*>();
        QVERIFY(panel);
        QVERIFY(sequenceStrip(*panel).isVisible());
        QCOMPARE(sequenceStrip(*panel).current(), 1);
        QCOMPARE(reports.last().first().toSize(), QSize(221, 170));
        advance(f, 25 * 60);
        QCOMPARE(sequenceStrip(*panel).current(), 2);
        advance(f, 5 * 60);
        QVERIFY(!f.context->sequenceRunner().isRunning());
        QCOMPARE(sequenceText(*panel).toPlainText(), QStringLiteral(">>>>🍅+05"));
    }

    // Stop is always there: with no run it still ends what the timer runs
    // (a period started from the tray or a key) and resets the text.
    void stopWithoutARun_data()
    {
        QTest::addColumn<bool>("plainWork");
        QTest::newRow("nothing runs") << false;
        QTest::newRow("a work period started elsewhere") << true;
    }
    void stopWithoutARun()
    {
        QFETCH(bool, plainWork);
        ContextFixture f;
        PomodoroView view(*f.context, false);
        view.show();
        view.setShowPomoSeq(true);
        auto* panel = view.findChild<PomodoroSequence*>();
        QVERIFY(panel);
        TimerEngine& timer = f.context->timer();
        if (plainWork) {
            timer.startWorking();
            advance(f, 60);
        }
        sequenceText(*panel).setPlainText(QStringLiteral("🍅+15"));
        QVERIFY(tool(*panel, "stopSequence").isEnabled());
        QTest::mouseClick(&tool(*panel, "stopSequence"), Qt::LeftButton);
        QVERIFY(!timer.isActive());
        QVERIFY(timer.isGray());
        QCOMPARE(sequenceText(*panel).toPlainText(), QStringLiteral(">>>>🍅+05"));
        QVERIFY(!f.context->sequenceRunner().isRunning());
    }

    void miniModeAddsTheStripAndTheExit()
    {
        ContextFixture f;
        PomodoroView view(*f.context, true);
        view.show();
        auto& exit = child<QToolButton>(view, QStringLiteral("exitMini"));
        QCOMPARE(exit.toolTip(), QStringLiteral("退出迷你模式"));
        QSignalSpy exits(&view, &PomodoroView::exitMiniMode);
        QSignalSpy drags(&view, &PomodoroView::dragWindowRequested);
        QTest::mouseClick(&exit, Qt::LeftButton);
        QCOMPARE(exits.size(), 1);
        auto& strip = child<QWidget>(view, QStringLiteral("dragStrip"));
        QCOMPARE(strip.height(), 20);
        QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(150, 10));
        QCOMPARE(drags.size(), 1);
        keepShot(view, QStringLiteral("timer-mini"));

        PomodoroView normal(*f.context, false);
        QVERIFY(!normal.findChild<QToolButton*>(QStringLiteral("exitMini")));
    }
};

HOURBLOOM_TEST_MAIN(TestTimerPanel, QApplication)
#include "TestTimerPanel.moc"
