#pragma once

#include <QObject>
#include <QString>

namespace hourbloom {

class AppDateService;
class HomeLists;
class KeyValueStore;

// A new day for the home page's lists: what was left open on the day before
// is delayed, once per new day. It keeps "lastHomeDay", the day the page last
// saw, so a day that began while the app was closed is noticed as the page
// opens; one that begins while it is open, when the window is focused or
// shown again (`check`). The day is written with the lists' action, and with
// each one after until it lands.
class DayRollOver final : public QObject
{
    Q_OBJECT

public:
    DayRollOver(KeyValueStore& store, HomeLists& lists, AppDateService& dates,
                QObject* parent = nullptr);
    // A day seen that could not be written yet is written as the page goes.
    ~DayRollOver() override;

    // The day seen last time, as the first action on the lists just read.
    void checkAtStart();
    // The real day, when the window is focused or shown.
    void check();

private:
    // With each action of the lists until it lands.
    void writeDaySeen();

    KeyValueStore& m_store;
    HomeLists& m_lists;
    AppDateService& m_dates;
    QString m_unsavedDay; // the day to store under "lastHomeDay", until it lands
};

} // namespace hourbloom
