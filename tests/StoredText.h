#pragma once

#include "StoredText.h"
#include "core/store/KeyValueStore.h"

#include <QtGlobal>

// What tests compare against: the text under a key, or nothing when none is
// stored. A store that fails to read here is a broken test set-up.
inline std::optional<QString> storedText(const hourbloom::KeyValueStore& store, const QString& key)
{
    const hourbloom::StoreRead read = store.read(key);
    if (read.failed()) {
        qFatal("cannot read %s: %s", qPrintable(key), qPrintable(read.error));
    }
    return read.utf8 ? std::optional<QString>(read.text()) : std::nullopt;
}

inline QStringList storedKeys(const hourbloom::KeyValueStore& store)
{
    QString error;
    const std::optional<QStringList> keys = store.keys(&error);
    if (!keys) {
        qFatal("cannot list the keys: %s", qPrintable(error));
    }
    return *keys;
}
