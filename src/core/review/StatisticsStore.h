#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

namespace hourbloom {

class Clock;
class KeyValueStore;

struct ClickRecord
{
    qint64 id = 0;
    QString label;
    qint64 timestamp = 0;
};

// The log of presses on the timer's buttons ("statistics"), saved after every change.
class StatisticsStore final : public QObject
{
    Q_OBJECT

public:
    StatisticsStore(KeyValueStore& store, const Clock& clock, QObject* parent = nullptr);

    const QList<ClickRecord>& clicks() const { return m_clicks; }
    qint64 lastId() const { return m_lastId; }

    // Stamped now, or at `timestampMs` (a moment on the timer's period clock).
    void recordClick(const QString& label);
    void recordClick(const QString& label, qint64 timestampMs);
    void clearClicks();

Q_SIGNALS:
    void changed();

private:
    // What is written: the clicks and the last id.
    QJsonObject state() const;
    void save();

    KeyValueStore& m_store;
    const Clock& m_clock;
    QList<ClickRecord> m_clicks;
    qint64 m_lastId = 0;
};

} // namespace hourbloom
