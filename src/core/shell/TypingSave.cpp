/*
 * Saves deferred edits in one go, once 300 ms pass without another.
 */
#include "core/shell/TypingSave.h"

#include "core/shell/HomeLists.h"

namespace hourbloom {

TypingSave::TypingSave(HomeLists& lists, QObject* parent) : QObject(parent), m_lists(lists)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(saveDelayMs);
    // Every keystroke starts the wait again.
    connect(&lists, &HomeLists::deferred, &m_pause, qOverload<>(&QTimer::start));
    connect(&m_pause, &QTimer::timeout, &lists, &HomeLists::saveNow);
}

TypingSave::~TypingSave()
{
    // The lists must outlive this object, which uses them here.
    m_lists.saveNow();
}

} // namespace hourbloom
