#pragma once

#include "ContextFixture.h"
#include "core/store/KeyValueStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The core tests' sheet, today's tables and task records, stored in the
// context, so the pages have rows and cells to show.
inline void loadFixtureRecords(ContextFixture& fixture)
{
    QFile file(QFINDTESTDATA("../core/fixtures/records.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject lists = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        QVERIFY(fixture.context->store().setUtf8(
            it.key(), QJsonDocument(it.value().toArray()).toJson(QJsonDocument::Compact)));
    }
}
