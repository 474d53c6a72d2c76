// libFuzzer target: a stored record list read the fast way gives exactly the
// records the general JSON reader gives, for each kind of list.
#include "FuzzQuiet.h"
#include "core/records/Activity.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"
#include "core/store/RecordListReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

namespace {

template <typename Record> void agree(const QByteArray& text)
{
    const std::optional<QList<Record>> fast = hourbloom::readRecordList<Record>(text);
    if (!fast) {
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isArray() || document.array().size() != fast->size()) {
        __builtin_trap();
    }
    const QJsonArray general = document.array();
    for (qsizetype i = 0; i < fast->size(); ++i) {
        if ((*fast)[i].toJson() != Record::fromJson(general[i].toObject()).toJson()) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietLog();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    agree<hourbloom::Activity>(text);
    agree<hourbloom::Todo>(text);
    agree<hourbloom::Schedule>(text);
    return 0;
}
