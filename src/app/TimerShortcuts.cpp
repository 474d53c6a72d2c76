/*
 * Offers three of the window's keys to the desktop through GlobalShortcuts and turns each
 * activation into a call on TimerRemote. The constructor connects first and binds second; from
 * then on an activation comes back as the id string it was bound with.
 */
#include "app/TimerShortcuts.h"

#include "app/GlobalShortcuts.h"
#include "core/shell/TimerRemote.h"
#include "ui/common/Shortcuts.h"

#include <QCoreApplication>

namespace hourbloom {

namespace {

// Fills the details from the window's own key table, so both show the same words and keys. Where
// several entries share the action, the last description and the last non-empty trigger win.
PortalShortcut shortcut(const char* id, ui::shortcuts::Action action)
{
    PortalShortcut made{QString::fromLatin1(id), {}};
    for (const ui::shortcuts::Entry& entry : ui::shortcuts::all()) {
        if (entry.action != action) {
            continue;
        }
        // The help page's words for the key, in the window's language.
        made.details.insert(QStringLiteral("description"),
                            QCoreApplication::translate("hourbloom::ui::HelpView", entry.what));
        // Keys with no trigger text leave the entry out, and the shortcut is offered without a
        // preferred key.
        if (const QString trigger = GlobalShortcuts::triggerText(entry.keys); !trigger.isEmpty()) {
            made.details.insert(QStringLiteral("preferred_trigger"), trigger);
        }
    }
    return made;
}

} // namespace

TimerShortcuts::TimerShortcuts(TimerRemote& remote, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_remote(remote), m_shortcuts(new GlobalShortcuts(bus, this))
{
    connect(m_shortcuts, &GlobalShortcuts::activated, this, &TimerShortcuts::onActivated);
    using ui::shortcuts::Action;
    m_shortcuts->bind({shortcut(startOrSquashId, Action::StartOrSquash),
                       shortcut(breakId, Action::Break), shortcut(stopId, Action::Stop)});
}

// The ids must be the ones passed to bind(); an unknown one falls through. What the remote answers
// is dropped.
void TimerShortcuts::onActivated(const QString& id)
{
    // A key pressed with nothing to stop is no fault: it simply does nothing.
    if (id == QLatin1StringView(startOrSquashId)) {
        m_remote.startOrSquash();
    } else if (id == QLatin1StringView(breakId)) {
        m_remote.takeUsualBreak();
    } else if (id == QLatin1StringView(stopId)) {
        m_remote.stop();
    }
}

} // namespace hourbloom
