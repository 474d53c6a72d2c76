#pragma once

#include <QObject>
#include <functional>

namespace hourbloom {

class StoreHealth;

// Reads that fail because the store file is damaged (not a busy or lost
// disk) get the same recovery as a damaged file found at start: the user is
// asked once, after the event loop started, and `recoverNow` follows a yes.
class DamageWatch final : public QObject
{
    Q_OBJECT

public:
    // `ask` puts the question (a dialog in the app); true means recover now.
    DamageWatch(StoreHealth& health, std::function<bool(const QString& error)> ask,
                QObject* parent = nullptr);

Q_SIGNALS:
    void recoverNow(const QString& error);

private:
    void notice(const QString& error);

    std::function<bool(const QString&)> m_ask;
    bool m_asked = false;
};

} // namespace hourbloom
