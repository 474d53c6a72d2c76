#pragma once

#include "core/today/WritingTemplate.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

namespace hourbloom {

class KeyValueStore;

// The writing templates under "writingTemplate", stored whole after every change.
class WritingTemplates final : public QObject
{
    Q_OBJECT

public:
    explicit WritingTemplates(KeyValueStore& store, QObject* parent = nullptr);

    const QList<QJsonObject>& templates() const { return m_templates; }

    // A template without an id is ignored; a known id is replaced in place;
    // any other id adds a new template with the next free id.
    void confirm(const WritingTemplate& received);
    void remove(qint64 id);

Q_SIGNALS:
    void changed();

private:
    void save();

    KeyValueStore& m_store;
    QList<QJsonObject> m_templates;
};

} // namespace hourbloom
