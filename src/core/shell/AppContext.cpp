#include "AppContext.h"

#include "common/Clock.h"
#include "common/IdSource.h"
#include "store/KeyValueStore.h"
#include "store/SettingsStore.h"

namespace hourbloom {

std::unique_ptr<AppContext> AppContext::open(const QString& storePath,
                                             std::unique_ptr<Clock> clock, QString* error)
{
    std::unique_ptr<KeyValueStore> store = KeyValueStore::open(storePath, *clock, error);
    if (!store) {
        return nullptr;
    }
    return std::unique_ptr<AppContext>(new AppContext(std::move(clock), std::move(store)));
}

AppContext::AppContext(std::unique_ptr<Clock> clock, std::unique_ptr<KeyValueStore> store)
    : m_clock(std::move(clock)), m_ids(std::make_unique<IdSource>(*m_clock)),
      m_store(std::move(store))
{
}

AppContext::~AppContext()
{
    // Stores write through the key-value store, so they go first.
    m_settings.reset();
}

SettingsStore& AppContext::settings()
{
    if (!m_settings) {
        m_settings = std::make_unique<SettingsStore>(*m_store);
    }
    return *m_settings;
}

} // namespace hourbloom
