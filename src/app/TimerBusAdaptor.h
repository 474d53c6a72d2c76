#pragma once

#include "core/shell/TimerRemote.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>

namespace hourbloom {

// com.hourbloom.Timer: the timer's buttons and what a panel shows. A call the
// rules refuse gets an error and changes nothing.
class TimerBusAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.hourbloom.Timer")
    Q_PROPERTY(QString State READ state)
    Q_PROPERTY(int Remaining READ remaining)
    Q_PROPERTY(int Elapsed READ elapsed)
    Q_PROPERTY(QString Phase READ phase)
    Q_PROPERTY(QString TodoTitle READ todoTitle)
    Q_PROPERTY(qlonglong DayCount READ dayCount)
    Q_PROPERTY(qlonglong AllTimeCount READ allTimeCount)

public:
    static constexpr const char* interfaceName = "com.hourbloom.Timer";
    static constexpr const char* refusedError = "com.hourbloom.Timer.Error.Refused";

    TimerBusAdaptor(TimerRemote& remote, const QDBusConnection& bus, QObject* parent);

    // Answers a call the rules refused with its reason instead of the empty
    // reply; nothing for one they took.
    static void answer(QDBusConnection& bus, const QDBusMessage& call, TimerRemote::Refusal why);

    QString state() const;
    int remaining() const;
    int elapsed() const;
    QString phase() const;
    QString todoTitle() const;
    qlonglong dayCount() const;
    qlonglong allTimeCount() const;

public Q_SLOTS:
    // The message, last, is not an argument on the bus: it lets a refusal be answered.
    void Start(const QDBusMessage& call);
    void Break(uint minutes, const QDBusMessage& call);
    void Stop(const QDBusMessage& call);
    void Squash(const QDBusMessage& call);

private:
    TimerRemote& m_remote;
    QDBusConnection m_bus;
};

} // namespace hourbloom
