#pragma once

#include <QWidget>

namespace hourbloom {
class Clock;
class HomeLists;
class IdSource;
class SettingsStore;
} // namespace hourbloom

namespace hourbloom::ui {

// The first-run card of the today panel: how a day goes in four steps, an
// example day to load, and a button that closes the card for good. It shows
// only while nothing has been planned yet.
class WelcomeCard final : public QWidget
{
    Q_OBJECT

public:
    WelcomeCard(HomeLists& lists, SettingsStore& settings, const Clock& clock, IdSource& ids,
                QWidget* parent = nullptr);

private:
    void refresh();

    HomeLists& m_lists;
    SettingsStore& m_settings;
};

} // namespace hourbloom::ui
