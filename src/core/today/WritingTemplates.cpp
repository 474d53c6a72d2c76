/*
 * Holds the text templates as the JSON objects they are stored as, so editing one keeps any keys
 * this code does not know. The constructor loads the list; confirm and remove change it in memory
 * and then call save, which writes the list whole and emits changed once the store has taken it.
 */
#include "core/today/WritingTemplates.h"

#include "core/common/CheckedNumber.h"
#include "core/store/JsonStorage.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcTemplates, "hourbloom.templates")

namespace {

// An id that checked::integer turns down reads as 0, which confirm does not search for, so an edit
// cannot overwrite such an entry.
qint64 idOf(const QJsonObject& entry)
{
    return checked::integer(entry.value(QLatin1String("id")), 0, checked::maxExact).value_or(0);
}

} // namespace

WritingTemplates::WritingTemplates(KeyValueStore& store, QObject* parent)
    : QObject(parent), m_store(store)
{
    const QJsonArray stored = loadWritingTemplates(store);
    for (const QJsonValue& value : stored) {
        m_templates.append(value.toObject());
    }
}

void WritingTemplates::confirm(const WritingTemplate& received)
{
    if (received.id == 0) {
        return;
    }
    for (QJsonObject& entry : m_templates) {
        if (idOf(entry) == received.id) {
            entry.insert(QLatin1String("title"), received.title.trimmed());
            entry.insert(QLatin1String("content"), received.content.trimmed());
            save();
            return;
        }
    }
    m_templates.append({{QLatin1String("id"), double(nextWritingTemplateId(m_store))},
                        {QLatin1String("title"), received.title.trimmed()},
                        {QLatin1String("content"), received.content.trimmed()}});
    save();
}

void WritingTemplates::remove(qint64 id)
{
    // An unknown id removes nothing, so the store is not written and changed is not emitted.
    if (m_templates.removeIf([id](const QJsonObject& entry) { return idOf(entry) == id; }) > 0) {
        save();
    }
}

void WritingTemplates::save()
{
    QJsonArray list;
    for (const QJsonObject& entry : std::as_const(m_templates)) {
        list.append(entry);
    }
    if (const StoreResult saved = saveWritingTemplates(m_store, list); !saved) {
        qCCritical(lcTemplates).noquote() << "Failed to save the writing templates:" << saved.error;
        return;
    }
    Q_EMIT changed();
}

} // namespace hourbloom
