/*
 * Turns the end of a period into one desktop notification, worded for work or a break. The end
 * arrives from the to-do side when there is one, otherwise straight from the timer, and both lead
 * to the same handler. The setting is read at each end, so switching notifications off applies to
 * the next one.
 */
#include "core/timer/PeriodNotices.h"

#include "core/shell/PeriodTodo.h"
#include "core/store/SettingsStore.h"
#include "core/timer/DesktopNotifier.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>

namespace hourbloom {

PeriodNotices::PeriodNotices(TimerEngine& timer, SettingsStore& settings, DesktopNotifier& notifier,
                             PeriodTodo* periodTodo, QObject* parent)
    : QObject(parent), m_settings(settings), m_notifier(notifier), m_periodTodo(periodTodo)
{
    // With a to-do to offer, told after it made its offer.
    if (periodTodo) {
        connect(periodTodo, &PeriodTodo::ended, this, &PeriodNotices::onEnded);
    } else {
        connect(&timer, &TimerEngine::periodEnded, this, &PeriodNotices::onEnded);
    }
}

void PeriodNotices::onEnded(TimerEngine::State period, qint64 endedAtMs, bool late)
{
    if (!m_settings.settings().desktopNotifications()) {
        return;
    }
    // A state other than Working is worded as a break.
    const bool work = period == TimerEngine::State::Working;
    const QString title = work ? tr("番茄钟结束") : tr("休息结束");
    QString body = work ? tr("休息一下吧。") : tr("准备开始下一个番茄钟吧。");
    if (late) {
        const QString at = QLocale().toString(QDateTime::fromMSecsSinceEpoch(endedAtMs).time(),
                                              QStringLiteral("HH:mm"));
        body = work ? tr("这个番茄钟已于 %1 结束（电脑休眠期间）。").arg(at)
                    : tr("休息已于 %1 结束（电脑休眠期间）。").arg(at);
    }
    // Only work asks for an offer; a break, or work without one, gets the plain notification
    // below.
    const std::optional<qint64> offered =
        work && m_periodTodo ? m_periodTodo->offeredTodo() : std::nullopt;
    if (!offered) {
        m_notifier.notify(title, body);
        return;
    }
    // Chosen later, it ticks only if this very offer still stands.
    m_notifier.notifyWithAction(title, body, m_periodTodo->offer(),
                                [periodTodo = QPointer<PeriodTodo>(m_periodTodo), id = *offered] {
                                    // The QPointer turns null when the PeriodTodo is destroyed, so
                                    // choosing the action after that does nothing.
                                    if (periodTodo) {
                                        periodTodo->takeOffer(id);
                                    }
                                });
}

} // namespace hourbloom
