/*
 * Keeps both timetables in memory, loaded once at construction, and hands a change to the store
 * before announcing it, so listeners of changed() find the new rows in place. The type on show
 * selects the list that is read and updated, while a reset can aim at either one.
 */
#include "core/dayplan/Timetables.h"

#include "core/dayplan/TimetableTemplates.h"

namespace hourbloom {

namespace {

// Returns a reference to one of two constants, so the result does not depend on the argument's
// lifetime.
const QString& knownType(const QString& type)
{
    return type == timetable::workType ? timetable::workType : timetable::entertainmentType;
}

} // namespace

Timetables::Timetables(KeyValueStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_type(timetable::workType),
      m_work(timetable::load(store, timetable::workType)),
      m_entertainment(timetable::load(store, timetable::entertainmentType))
{
}

TimetableBlocks& Timetables::blocksOf(const QString& type)
{
    return knownType(type) == timetable::workType ? m_work : m_entertainment;
}

const TimetableBlocks& Timetables::blocks() const
{
    return m_type == timetable::workType ? m_work : m_entertainment;
}

void Timetables::updateBlocks(const TimetableBlocks& blocks)
{
    blocksOf(m_type) = blocks;
    timetable::save(m_store, m_type, blocks);
    Q_EMIT changed();
}

void Timetables::resetSchedule(const QString& type)
{
    const QString& which = knownType(type);
    blocksOf(which) = timetable::reset(m_store, which);
    Q_EMIT changed();
}

void Timetables::changeType(const QString& type)
{
    m_type = knownType(type);
    Q_EMIT changed();
}

} // namespace hourbloom
