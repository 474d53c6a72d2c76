#include "core/today/TrackedTask.h"

#include "core/records/RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

// A series is read only when every entry is a record; anything else is kept
// as stored, like any value of the wrong kind.
template <typename Entry> std::optional<QList<Entry>> readSeries(const QJsonValue& value)
{
    if (!value.isArray()) {
        return std::nullopt;
    }
    QList<Entry> series;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& entry : array) {
        if (!entry.isObject()) {
            return std::nullopt;
        }
        series.append(Entry::fromJson(entry.toObject()));
    }
    return series;
}

template <typename Entry> QJsonValue seriesValue(const QList<Entry>& series)
{
    QJsonArray array;
    for (const Entry& entry : series) {
        array.append(entry.toJson());
    }
    return array;
}

// Every field with its stored name, reader and writer.
const auto visitTask = [](auto& t, const auto& visit) {
    visit(t.id, "id", readNumber, number);
    visit(t.activityTitle, "activityTitle", readText, textValue);
    visit(t.projectName, "projectName", readText, textValue);
    visit(t.source, "source", readText, textValue);
    visit(t.sourceId, "sourceId", readNumber, number);
    visit(t.energyRecords, "energyRecords", readSeries<EnergyRecord>, seriesValue<EnergyRecord>);
    visit(t.rewardRecords, "rewardRecords", readSeries<RewardRecord>, seriesValue<RewardRecord>);
    visit(t.interruptionRecords, "interruptionRecords", readSeries<InterruptionRecord>,
          seriesValue<InterruptionRecord>);
    visit(t.description, "description", readText, textValue);
};

} // namespace

TrackedTask TrackedTask::fromJson(const QJsonObject& object)
{
    return readRecord<TrackedTask>(object, "task record", visitTask);
}

QJsonObject TrackedTask::toJson() const
{
    return writeRecord(*this, visitTask);
}

} // namespace hourbloom
