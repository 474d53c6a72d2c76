/*
 * Builds one column of the sheet and keeps its search field, its filter menu and its row model on
 * the same KanbanColumn. The model holds the current column: a typed search or a chosen filter
 * makes a changed copy of it, gives that back to the model and then announces it through
 * columnChanged for the owner to keep. Adding and removing columns is only requested by signal, as
 * the owner holds the list of columns.
 */
#include "ui/activities/ActivitySection.h"

#include "core/shell/HomeLists.h"
#include "ui/activities/ActivityDelegate.h"
#include "ui/activities/ActivityList.h"
#include "ui/activities/SheetModel.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

ActivitySection::ActivitySection(HomeLists& lists, const HomeSelection& selection,
                                 const TagStore& tags, const Clock& clock,
                                 const KanbanColumn& column, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activitySection"));
    setMinimumWidth(minWidth);
    m_model = new SheetModel(lists, tags, clock, this);
    m_delegate = new ActivityDelegate(*m_model, selection, clock, this);
    m_list = new ActivityList(*m_model, *m_delegate, tags, this);
    m_list->setAccessibleName(tr("活动"));
    // The lambda keeps a reference to the lists, so they must outlive this section.
    connect(m_delegate, &ActivityDelegate::updateActivity, this,
            [&lists](const Activity& a) { lists.act(&ActivityOperations::updateActivity, a); });

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("columnSearch"));
    m_search->setPlaceholderText(tr("请输入筛选条件..."));
    m_search->setAccessibleName(tr("筛选活动"));
    QFont bold = m_search->font();
    bold.setBold(true);
    m_search->setFont(bold);
    m_search->setFixedHeight(28);
    m_search->setStyleSheet(fieldStyleSheet());
    m_search->installEventFilter(this);

    m_filters = new QMenu(this);
    m_filters->setObjectName(QStringLiteral("filterMenu"));
    for (const kanban::Filter& filter : kanban::filters()) {
        QAction* choice = m_filters->addAction(
            QCoreApplication::translate("KanbanFilter", filter.label.toUtf8().constData()));
        // The key is copied into the lambda, which runs long after the loop variable is gone.
        connect(choice, &QAction::triggered, this, [this, key = filter.key] {
            const KanbanColumn chosen = m_model->column().withFilter(key);
            // This goes through setColumn so that the search field also shows the search text of
            // the chosen column.
            setColumn(chosen);
            Q_EMIT columnChanged(chosen);
        });
    }
    QAction* filter = m_search->addAction(
        fluentIcon(u"document_table_search_24_regular", themeColor(u"--color-text-secondary")),
        QLineEdit::LeadingPosition);
    filter->setText(tr("筛选活动")); // the icon's name for a screen reader, and its tooltip
    connect(filter, &QAction::triggered, this,
            [this] { m_filters->popup(m_search->mapToGlobal(QPoint(0, m_search->height()))); });
    // Only typing gets here, so setText in setColumn cannot send columnChanged again. The field
    // already has the text, and only the model needs the new column.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        const KanbanColumn typed = m_model->column().withSearch(text);
        m_model->setColumn(typed);
        Q_EMIT columnChanged(typed);
    });

    // The column with id 1 is the permanent one: its button adds columns, and the others' buttons
    // remove their own. The role is fixed at construction, so a section must keep the id it was
    // built with.
    const bool first = column.id == 1;
    m_columnButton = new QToolButton(this);
    m_columnButton->setObjectName(first ? QStringLiteral("addColumn")
                                        : QStringLiteral("removeColumn"));
    m_columnButton->setText(first ? tr("增加一列") : tr("删除本列"));
    m_columnButton->setAccessibleName(m_columnButton->text());
    m_columnButton->setIcon(fluentIcon(first ? u"add_16_regular" : u"subtract_16_regular",
                                       themeColor(u"--color-text-primary")));
    m_columnButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_columnButton->setAutoRaise(true);
    m_columnButton->setCursor(Qt::PointingHandCursor);
    connect(m_columnButton, &QToolButton::clicked, this, [this, first] {
        if (first) {
            Q_EMIT addColumn();
        } else {
            // The id is read from the model at the click, and the owner decides whether the column
            // goes.
            Q_EMIT removeColumn(m_model->column().id);
        }
    });

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(4);
    header->addWidget(m_search, 1);
    header->addWidget(m_columnButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(header);
    layout->addWidget(m_list, 1);

    // Comes last because it needs both the search field and the model.
    setColumn(column);
}

ActivitySection::~ActivitySection() = default;

void ActivitySection::setColumn(const KanbanColumn& column)
{
    // Setting equal text again would move the cursor to the end.
    if (m_search->text() != column.search) {
        m_search->setText(column.search);
    }
    m_model->setColumn(column);
}

// Does nothing for columns other than the first, so the owner can call it on all sections alike.
void ActivitySection::setCanAddColumn(bool can)
{
    if (m_model->column().id == 1) {
        m_columnButton->setVisible(can);
    }
}

bool ActivitySection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::FocusIn) {
        Q_EMIT searchFocused();
    }
    // The event is only observed, so the field still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace hourbloom::ui
