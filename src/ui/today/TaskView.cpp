/*
 * Shows one task record and sends what the user does in it to the task service or to the lists'
 * operations. Changes come back as signals: a new selection or a changed task runs refresh(),
 * while a change of lists or tags runs only refreshTags(). m_shown holds the id of the record on
 * display, and the handlers of text, energy, reward and interruption act on that id, doing nothing
 * while it is empty.
 */
#include "ui/today/TaskView.h"

#include "core/activities/TagStore.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomeNavigation.h"
#include "core/shell/HomeSelection.h"
#include "core/today/RecordStrip.h"
#include "core/today/TaskService.h"
#include "ui/today/RecordStripView.h"
#include "ui/today/TaskButtons.h"
#include "ui/today/TaskRecord.h"
#include "ui/today/TaskTagBox.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QVBoxLayout>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcTaskView, "hourbloom.task")

TaskView::TaskView(HomeLists& lists, const HomeSelection& selection,
                   const HomeNavigation& navigation, TaskService& tasks, const TagStore& tags,
                   WritingTemplates& templates, QWidget* parent)
    : QWidget(parent), m_lists(lists), m_selection(selection), m_navigation(navigation),
      m_tasks(tasks)
{
    setObjectName(QStringLiteral("taskView"));
    m_strip = new RecordStripView;
    m_stripScroll = new QScrollArea(this);
    m_stripScroll->setAccessibleName(tr("任务记录"));
    // The scroll area takes ownership of the strip here, which is why the strip was made without a
    // parent.
    m_stripScroll->setWidget(m_strip);
    m_stripScroll->setFrameShape(QFrame::NoFrame);
    m_stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_stripScroll->setFixedHeight(40);
    m_stripScroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the strip's background filling on.
    m_strip->setAutoFillBackground(false);
    m_buttons = new TaskButtons(templates, this);
    m_tagBox = new TaskTagBox(this);
    m_record = new TaskRecord(this);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 0, 10, 0);
    header->addWidget(m_stripScroll, 1);
    header->addStretch(0);
    header->addWidget(m_buttons, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addLayout(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(5, 5, 5, 5);
    body->setSpacing(2);
    body->addWidget(m_tagBox);
    body->addWidget(m_record, 1);
    column->addLayout(body, 1);

    connect(m_record, &TaskRecord::contentChanged, this, [this](const QString& text) {
        if (m_shown) {
            m_tasks.updateTask(*m_shown, [&](TrackedTask& task) { task.description.set(text); });
        }
    });
    connect(m_record, &TaskRecord::linkRequested, this, &TaskView::linkRequested);
    connect(m_buttons, &TaskButtons::energyRecord, this, [this](int value, const QString& note) {
        if (m_shown) {
            m_tasks.addEnergyRecord(*m_shown, value, note);
        }
    });
    connect(m_buttons, &TaskButtons::rewardRecord, this, [this](int value, const QString& note) {
        if (m_shown) {
            m_tasks.addRewardRecord(*m_shown, value, note);
        }
    });
    connect(m_buttons, &TaskButtons::interruptionRecord, this,
            [this](const InterruptionDialog::Result& result) {
                if (!m_shown) {
                    return;
                }
                qCInfo(lcTaskView).noquote() << "开始处理打断记录:" << result.description;
                // A due date is passed on as the first moment of that day in local time, in
                // milliseconds since the epoch; with no date, due stays empty.
                const std::optional<qint64> due =
                    result.dueDate
                        ? std::optional<qint64>(result.dueDate->startOfDay().toMSecsSinceEpoch())
                        : std::nullopt;
                m_lists.act(&ActivityOperations::recordInterruption, *m_shown, result.description,
                            result.classType, result.activityClass, due);
            });
    connect(&selection, &HomeSelection::changed, this, &TaskView::refresh);
    connect(&tasks, &TaskService::changed, this, &TaskView::refresh);
    // An edit of the lists may change the activity's tags, never the record:
    // the record is not read again for each keystroke in the sheet.
    connect(&lists, &HomeLists::changed, this, &TaskView::refreshTags);
    connect(&tags, &TagStore::changed, this, &TaskView::refreshTags);
    // Set before the first refresh(), which reaches refreshTags() and uses this pointer there.
    m_tags = &tags;
    refresh();
}

// Reads the selected record again and brings each part of the panel in line with it. A selected id
// for which the service returns no task is treated like no selection: the strip is hidden, the
// buttons are told that no task is selected, and the record gets no id and an empty text.
void TaskView::refresh()
{
    const std::optional<qint64> selected = m_selection.selectedTaskId();
    const std::optional<TrackedTask> task = selected ? m_tasks.getTask(*selected) : std::nullopt;
    const std::optional<qint64> shown = task ? selected : std::nullopt;
    const QList<StripTile> tiles = task ? recordstrip::tiles(*task) : QList<StripTile>{};
    m_strip->setTiles(tiles);
    m_stripScroll->setVisible(!tiles.isEmpty());
    m_buttons->setTaskSelected(shown.has_value());
    // The text being written stays as it is; another record's replaces it.
    if (shown != m_shown || !m_record->isEditing()) {
        // Reached when the id differs from the one shown, or when nobody is typing. If record 5 is
        // being edited and the service reports a change to it, the id is still 5 and the text is
        // left alone; selecting record 6 replaces it even during an edit.
        m_record->setTask(shown, task ? task->description.valueOr(QString()) : QString());
    }
    // Updated only after the comparison above, which needs the previous id, and before
    // refreshTags(), which needs the new one.
    m_shown = shown;
    refreshTags();
}

void TaskView::refreshTags()
{
    const QList<qint64> tagIds = m_shown ? m_navigation.taskPanelTagIds() : QList<qint64>{};
    const QList<Tag> tags = m_tags->getTagsByIds(tagIds);
    // Equal tags are not set again, which spares a new layout and repaint when a list edit leaves
    // them unchanged.
    if (tags != m_tagBox->tags()) {
        m_tagBox->setTags(tags);
    }
    m_tagBox->setVisible(!tags.isEmpty());
}

} // namespace hourbloom::ui
