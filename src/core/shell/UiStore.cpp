/*
 * Holds the panel flags and maps each key to its member in flag(), which both reading and toggling
 * go through, so they accept the same keys.
 */
#include "core/shell/UiStore.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcUi, "hourbloom.ui")

bool* UiStore::flag(const QString& key)
{
    if (key == u"schedule") {
        return &m_schedule;
    }
    if (key == u"activity") {
        return &m_activity;
    }
    if (key == u"task") {
        return &m_task;
    }
    if (key == u"today") {
        return &m_today;
    }
    if (key == u"pomodoro") {
        return &m_pomodoro;
    }
    return nullptr;
}

bool UiStore::panelFlag(const QString& key) const
{
    // The cast only reuses flag() for reading; nothing is written. An unknown key reads as false.
    const bool* value = const_cast<UiStore*>(this)->flag(key);
    return value && *value;
}

void UiStore::togglePanel(const QString& key)
{
    bool* value = flag(key);
    // An unknown key changes nothing and signals nothing.
    if (!value) {
        qCWarning(lcUi).noquote() << QStringLiteral(
                                         "Unknown panel key received by useUIStore.togglePanel: ") +
                                         key;
        return;
    }
    *value = !*value;
    Q_EMIT changed();
}

} // namespace hourbloom
