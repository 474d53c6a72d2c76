#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace hourbloom {

// What a panel shows of the timer, as the bus carries it and the command line prints it.
struct TimerStatus
{
    QString state; // "idle", "working", "break"
    int remaining = 0;
    int elapsed = 0;
    QString phase; // "r1", "w1", …; empty outside a work period
    QString todo;  // the work period's to-do; empty for none
    qint64 day = 0;
    qint64 total = 0;

    bool operator==(const TimerStatus&) const = default;

    // The bus's properties (State, Remaining, …); nothing when one is missing
    // or of the wrong kind.
    static std::optional<TimerStatus> fromProperties(const QVariantMap& properties);
    QVariantMap properties() const;
    // One line: {"state":"working","remaining":1234,"phase":"r1","todo":"…","day":6,"total":120}
    QByteArray jsonLine() const;
    // One line for people: "working, 20:34 left (r1): 读书; 6 today, 120 in all".
    QString text() const;
};

} // namespace hourbloom
