#pragma once

#include <QObject>

namespace hourbloom {

class AppDateService;
class HomeLists;
class KeyValueStore;

// A new day for the home page's lists: what was left open on the day before
// is delayed, once per new day. It keeps "lastHomeDay", the day the page last
// saw, so a day that began while the app was closed is noticed as the page
// opens; one that begins while it is open, when the window is focused or
// shown again (`check`).
class DayRollOver final : public QObject
{
    Q_OBJECT

public:
    DayRollOver(KeyValueStore& store, HomeLists& lists, AppDateService& dates,
                QObject* parent = nullptr);

    // The day seen last time, as the first action on the lists just read.
    void checkAtStart();
    // The real day, when the window is focused or shown.
    void check();

private:
    void rollOverTo(qint64 newDay);

    KeyValueStore& m_store;
    HomeLists& m_lists;
    AppDateService& m_dates;
};

} // namespace hourbloom
