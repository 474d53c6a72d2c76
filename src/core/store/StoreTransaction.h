#pragma once

#include "core/store/KeyValueStore.h"

namespace hourbloom {

// One user action's writes as one transaction: committed by `commit`, rolled
// back when the scope ends without it. Inside another transaction it joins it.
class [[nodiscard]] StoreTransaction final
{
public:
    explicit StoreTransaction(KeyValueStore& store) : m_store(store), m_started(store.begin()) {}
    ~StoreTransaction()
    {
        if (!m_done) {
            m_store.rollback();
        }
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    StoreResult commit()
    {
        m_done = true;
        StoreResult committed = m_store.commit();
        return m_started ? committed : m_started;
    }

private:
    KeyValueStore& m_store;
    StoreResult m_started;
    bool m_done = false;
};

} // namespace hourbloom
