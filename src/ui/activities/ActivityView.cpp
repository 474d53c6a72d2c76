/*
 * Puts the toolbar above a scrolling row of sheet columns and joins both to the activity lists,
 * the selection and the stored settings. Toolbar actions apply to the activity the selection names
 * as active, while signals from a column's list carry their own activity id. Changes to activities
 * go through HomeLists::act, and the change signals bring the buttons and rows up to date.
 * m_columns and m_sections run in parallel, index by index, and must change together. m_ranks is
 * the row order shared by all columns; a drag changes it in memory, and it is stored when the drag
 * ends.
 */
#include "ui/activities/ActivityView.h"

#include "core/activities/NewActivities.h"
#include "core/activities/TagStore.h"
#include "core/common/Clock.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomeNavigation.h"
#include "core/shell/HomeSelection.h"
#include "core/shell/TagMaker.h"
#include "core/store/SettingsStore.h"
#include "ui/activities/ActivityButtons.h"
#include "ui/activities/ActivityList.h"
#include "ui/activities/ActivitySection.h"
#include "ui/activities/SheetModel.h"
#include "ui/activities/TagDialog.h"
#include "ui/kit/MessageBubble.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

constexpr int pickMessageMs = 3000;
constexpr int convertMessageMs = 2000;

} // namespace

ActivityView::ActivityView(HomeLists& lists, HomeSelection& selection, HomeNavigation& navigation,
                           TagMaker& tagMaker, TagStore& tags, SettingsStore& settings,
                           const Clock& clock, IdSource& ids, QWidget* parent)
    : QWidget(parent), m_lists(lists), m_selection(selection), m_navigation(navigation),
      m_tagMaker(tagMaker), m_tags(tags), m_settings(settings), m_clock(clock), m_ids(ids)
{
    setObjectName(QStringLiteral("activityView"));
    m_buttons = new ActivityButtons(this);
    m_columnsArea = new QWidget;
    m_columnsLayout = new QHBoxLayout(m_columnsArea);
    m_columnsLayout->setContentsMargins(0, 0, 0, 0);
    m_columnsLayout->setSpacing(columnGap);
    m_scroll = new QScrollArea(this);
    m_scroll->setAccessibleName(tr("活动清单"));
    m_scroll->setWidget(m_columnsArea);
    // The columns share the width of the view, but each has a minimum width, so when they no
    // longer fit the area scrolls sideways. Vertical scrolling is left to the lists.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_columnsArea->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar's height is taken off so that bar and gap together fill toolbarSpace.
    layout->setSpacing(toolbarSpace - ActivityButtons::barHeight);
    layout->addWidget(m_buttons, 0, Qt::AlignHCenter);
    layout->addWidget(m_scroll, 1);

    const Settings stored = settings.settings();
    m_columns = kanban::readColumns(stored.kanbanSetting());
    m_ranks = sheetrows::readRanks(stored.activityRank());
    // Needs the columns and ranks read just above, as each new section is given both.
    buildSections();

    connect(m_buttons, &ActivityButtons::pickActivityTodo, this, &ActivityView::pick);
    connect(m_buttons, &ActivityButtons::convertActivityToTask, this, &ActivityView::track);
    connect(m_buttons, &ActivityButtons::addAppointment, this,
            [this] { addNew(newactivity::appointment(m_ids)); });
    connect(m_buttons, &ActivityButtons::addIdlePeriod, this,
            [this] { addNew(newactivity::idlePeriod(m_clock, m_ids)); });
    connect(m_buttons, &ActivityButtons::addTodo, this,
            [this] { addNew(newactivity::todo(m_clock, m_ids)); });
    connect(m_buttons, &ActivityButtons::repeatActivity, this,
            [this] { withFocused(&ActivityOperations::repeatActivity); });
    connect(m_buttons, &ActivityButtons::deleteActivity, this,
            [this] { withFocused(&ActivityOperations::deleteActivity); });
    connect(m_buttons, &ActivityButtons::createChildActivity, this,
            [this] { withFocused(&ActivityOperations::createChildActivity); });
    connect(m_buttons, &ActivityButtons::increaseChildActivity, this,
            [this] { withFocused(&ActivityOperations::increaseChildActivity); });
    connect(m_buttons, &ActivityButtons::togglePomoType, this, [this] {
        if (const std::optional<qint64> id = focusedId()) {
            m_lists.act(&ActivityOperations::togglePomoType, *id);
        }
    });

    connect(&lists, &HomeLists::changed, this, &ActivityView::refreshButtons);
    connect(&settings, &SettingsStore::sheetChanged, this, &ActivityView::followSettings);
    connect(&selection, &HomeSelection::changed, this, [this] {
        refreshButtons();
        for (ActivitySection* section : std::as_const(m_sections)) {
            // A repaint is enough here, since a new selection changes how rows look and not which
            // rows there are.
            section->list().viewport()->update();
        }
    });
    // A renamed or removed tag changes how its chips wrap, so rows' heights.
    connect(&tags, &TagStore::changed, this, [this] {
        for (ActivitySection* section : std::as_const(m_sections)) {
            section->list().forgetRowHeights();
        }
    });
    refreshButtons();
}

ActivityView::~ActivityView()
{
    // A drag that never ended still keeps its order.
    saveRanks();
}

void ActivityView::followSettings()
{
    // Settings reset elsewhere: the sheet shows what is stored now.
    const Settings stored = m_settings.settings();
    const QList<KanbanColumn> columns = kanban::readColumns(stored.kanbanSetting());
    // The view changes m_columns before it stores them, so its own saves compare equal here.
    // Without this test each typed search letter could rebuild the sections and take the focus
    // from the search field.
    if (columns != m_columns) {
        for (ActivitySection* section : std::as_const(m_sections)) {
            // Deletion waits for the event loop, as this may run inside a signal sent by one of
            // these sections.
            section->deleteLater();
        }
        m_sections.clear();
        m_columns = columns;
        buildSections();
    }
    // During a drag the stored ranks are older than those on screen, and reading them back would
    // make the rows jump.
    if (!m_ranksDirty) {
        const sheetrows::Ranks ranks = sheetrows::readRanks(stored.activityRank());
        if (ranks != m_ranks) {
            m_ranks = ranks;
            for (ActivitySection* section : std::as_const(m_sections)) {
                section->model().setRanks(m_ranks);
            }
        }
    }
}

void ActivityView::buildSections()
{
    for (const KanbanColumn& column : std::as_const(m_columns)) {
        addSection(column);
    }
}

// Creates the widget for a column that is already in m_columns. Its caller must have appended the
// column first, both to keep the two lists in step and because the room for another column is
// counted from m_columns.
ActivitySection* ActivityView::addSection(const KanbanColumn& column)
{
    auto* section =
        new ActivitySection(m_lists, m_selection, m_tags, m_clock, column, m_columnsArea);
    section->model().setRanks(m_ranks);
    m_sections.append(section);
    m_columnsLayout->addWidget(section, 1);
    section->setCanAddColumn(m_columns.size() < kanban::maxColumns);
    connect(section, &ActivitySection::columnChanged, this, &ActivityView::columnChanged);
    connect(section, &ActivitySection::addColumn, this, &ActivityView::addColumn);
    connect(section, &ActivitySection::removeColumn, this, &ActivityView::removeColumn);
    connect(section, &ActivitySection::searchFocused, this,
            [this] { m_navigation.updateActiveId(std::nullopt); });
    ActivityList& list = section->list();
    connect(&list, &ActivityList::focused, this, [this](std::optional<qint64> id) {
        // A list that reports no focused row leaves the active id as it is; otherwise focus moving
        // between columns could clear the activity just chosen.
        if (id) {
            m_navigation.updateActiveId(id);
        }
    });
    connect(&list, &ActivityList::deleteActivity, this,
            [this](qint64 id) { m_lists.act(&ActivityOperations::deleteActivity, id); });
    connect(&list, &ActivityList::removeActivityTag, this, [this](qint64 id, qint64 tagId) {
        m_lists.act(&ActivityOperations::removeActivityTag, id, tagId);
    });
    connect(&list, &ActivityList::addActivityTags, this,
            [this](qint64 id, const QList<qint64>& tagIds, const QString& title) {
                m_lists.act(&ActivityOperations::addActivityTags, id, tagIds, title);
            });
    connect(&list, &ActivityList::createActivityTag, this,
            [this](qint64 id, const QString& name, const QString& title) {
                m_tagMaker.createActivityTag(id, name, title);
            });
    connect(&list, &ActivityList::tagIconClicked, this, [this, section](qint64 id, bool alt) {
        const int row = section->model().rowOf(id);
        const bool tagged = section->model().activityAt(row).tagIds.has();
        // With Alt held on an activity that has tags, the click shows or hides the tags for the
        // whole column. Without tags, or without Alt, it opens the dialog.
        if (alt && tagged) {
            section->model().setShowTags(!section->model().showTags());
            return;
        }
        openTagDialog(id);
    });
    connect(&list, &ActivityList::dragMoved, this, [this, section](qint64 dragged, qint64 target) {
        dragMoved(section, dragged, target);
    });
    connect(&list, &ActivityList::dragFinished, this, &ActivityView::saveRanks);
    return section;
}

void ActivityView::openTagDialog(qint64 activityId)
{
    if (m_tagDialog) {
        return; // one dialog, for one row
    }
    QList<qint64> current;
    // The dialog starts from the tags the activity has now; an id no longer in the lists gives an
    // empty start.
    for (const Activity& a : m_lists.activities()) {
        if (a.id.optional() == activityId) {
            current = a.tagIds.valueOr({});
        }
    }
    m_tagDialog = new TagDialog(m_tags, current, this);
    m_tagDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_tagDialog, &QDialog::finished, this, [this, activityId] {
        const QList<qint64> added = m_tagDialog->added();
        // Only the newly added tags are sent, and closing the dialog without any changes nothing.
        // The nullopt stands where the picker's route passes a new title.
        if (!added.isEmpty()) {
            m_lists.act(&ActivityOperations::addActivityTags, activityId, added, std::nullopt);
        }
    });
    m_tagDialog->open();
}

void ActivityView::saveColumns()
{
    m_settings.set(&Settings::setKanbanSetting, kanban::writeColumns(m_columns));
}

// Replaces the kept column that has the same id. The section already shows the change, so only the
// stored copy is left to update.
void ActivityView::columnChanged(const KanbanColumn& column)
{
    for (KanbanColumn& kept : m_columns) {
        if (kept.id == column.id) {
            kept = column;
        }
    }
    saveColumns();
}

void ActivityView::addColumn()
{
    if (m_columns.size() >= kanban::maxColumns) {
        return;
    }
    KanbanColumn column;
    // The clock gives the new column its id, a number far above the 1 kept for the first column.
    column.id = m_clock.nowMs();
    m_columns.append(column);
    addSection(column);
    // The first section has to be told the new count: its add button disappears when the last free
    // place is taken.
    for (ActivitySection* section : std::as_const(m_sections)) {
        section->setCanAddColumn(m_columns.size() < kanban::maxColumns);
    }
    saveColumns();
}

void ActivityView::removeColumn(qint64 columnId)
{
    // The first column holds the add button, so it stays.
    if (columnId == 1) {
        return;
    }
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].id == columnId) {
            m_columns.removeAt(i);
            // The same index finds the section, as both lists have one order. The click that led
            // here came from a button inside that section, so deleting it at once would destroy
            // the sender while its signal is still running.
            m_sections.takeAt(i)->deleteLater();
            break;
        }
    }
    for (ActivitySection* section : std::as_const(m_sections)) {
        section->setCanAddColumn(m_columns.size() < kanban::maxColumns);
    }
    saveColumns();
}

// Works out the order from all activities and the rows shown in the dragged column, then gives it
// to the other columns too, so one activity ranks the same wherever it appears. When dragOrder
// returns nothing, the ranks stay as they were.
void ActivityView::dragMoved(ActivitySection* section, qint64 dragged, qint64 target)
{
    const std::optional<QList<qint64>> order =
        sheetrows::dragOrder(m_lists.activities(), section->model().rows(), dragged, target);
    if (!order) {
        return;
    }
    // The order follows the pointer; it is stored once the drag ends.
    m_ranks = sheetrows::readRanks(sheetrows::writeRanks(*order));
    m_ranksDirty = true;
    for (ActivitySection* each : std::as_const(m_sections)) {
        each->model().setRanks(m_ranks);
    }
}

void ActivityView::saveRanks()
{
    if (!m_ranksDirty) {
        return;
    }
    // Cleared before storing, so that a settings change sent by the store is already compared in
    // the normal way.
    m_ranksDirty = false;
    QJsonObject stored;
    for (auto it = m_ranks.cbegin(); it != m_ranks.cend(); ++it) {
        // JSON object keys are strings and its numbers are doubles, so id 42 with rank 3 is stored
        // as "42": 3.
        stored.insert(QString::number(it.key()), double(it.value()));
    }
    m_settings.set(&Settings::setActivityRank, stored);
}

// Runs an action that needs nothing but an activity id; with no active activity the button does
// nothing. The id is passed by value, so it stays good while the action changes the lists.
void ActivityView::withFocused(ListsDelta (ActivityOperations::*action)(qint64))
{
    if (const std::optional<qint64> id = focusedId()) {
        m_lists.act(action, *id);
    }
}

// Finds the active activity, or null when none is active or its id is no longer in the lists. The
// pointer leads into the lists, so use it or copy from it before anything changes them.
const Activity* ActivityView::focused() const
{
    const std::optional<qint64> id = m_selection.activeId();
    if (!id) {
        return nullptr;
    }
    for (const Activity& a : m_lists.activities()) {
        if (a.id.optional() == id) {
            return &a;
        }
    }
    return nullptr;
}

std::optional<qint64> ActivityView::focusedId() const
{
    const Activity* a = focused();
    return a ? a->id.optional() : std::nullopt;
}

void ActivityView::refreshButtons()
{
    const Activity* a = focused();
    // The buttons get their own copy of the activity, so they do not depend on the lists' storage.
    m_buttons->setState(a ? std::optional<Activity>(*a) : std::nullopt,
                        m_selection.selectedTaskId().has_value());
}

// The order matters: the activity must be in the lists before it can be made active or found in a
// row. The first column that shows it gets the cursor. If the filters of all columns hide it, it
// is still added and active, but no title takes the focus.
void ActivityView::addNew(const Activity& activity)
{
    const qint64 activityId = activity.id.valueOr(0);
    m_lists.act(&ActivityOperations::addActivity, activity);
    m_navigation.updateActiveId(activityId);
    for (ActivitySection* section : std::as_const(m_sections)) {
        if (section->model().rowOf(activityId) >= 0) {
            section->list().focusActivity(activityId);
            return;
        }
    }
}

void ActivityView::showMessage(const QString& text, int forMs)
{
    // The bubble is made on first use and then reused. Its parent is the window, so it can lie
    // over more than this view.
    if (!m_bubble) {
        m_bubble = new MessageBubble(window());
        // The today panel has a bubble of its own in the same window.
        m_bubble->setObjectName(QStringLiteral("sheetMessage"));
    }
    m_bubble->showMessage(text, forMs);
}

void ActivityView::pick()
{
    const std::optional<qint64> id = focusedId();
    if (!id) {
        return;
    }
    if (const std::optional<Todo> existing = m_navigation.pickOrGoToTodo(*id)) {
        showMessage(tr("【") + existing->idFormated.valueOr(QString()) + tr("】启动待办"),
                    pickMessageMs);
    }
}

void ActivityView::track()
{
    const std::optional<qint64> id = focusedId();
    // While a task is selected there is nothing to convert, so the click is ignored.
    if (!id || m_selection.selectedTaskId()) {
        return;
    }
    if (const auto task = m_lists.act(&ActivityOperations::convertActivityToTask, *id)) {
        // Selects the new task together with its activity, using the id taken before the lists
        // changed. When the conversion returns nothing, both the selection and the message are
        // left out.
        m_selection.showActivityTask(*id, *task->id);
        showMessage(tr("已转换为任务"), convertMessageMs);
    }
}

} // namespace hourbloom::ui
