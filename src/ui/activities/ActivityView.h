#pragma once

#include "core/activities/KanbanColumn.h"
#include "core/activities/SheetRows.h"
#include "ui/activities/TagDialog.h"
#include "ui/kit/MessageBubble.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace hourbloom {
class ActivityOperations;
class Clock;
class HomeLists;
class HomeNavigation;
class HomeSelection;
class IdSource;
class SettingsStore;
class TagMaker;
class TagStore;
struct ListsDelta;
} // namespace hourbloom

namespace hourbloom::ui {

class ActivityButtons;
class ActivitySection;

// The activity sheet: the toolbar over up to six columns. Columns and row
// order are kept in the settings record; every change of an activity is an
// action on the home page's lists.
class ActivityView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int toolbarSpace = 45;
    static constexpr int columnGap = 8;

    ActivityView(HomeLists& lists, HomeSelection& selection, HomeNavigation& navigation,
                 TagMaker& tagMaker, TagStore& tags, SettingsStore& settings, const Clock& clock,
                 IdSource& ids, QWidget* parent = nullptr);
    ~ActivityView() override;

    ActivityButtons& buttons() const { return *m_buttons; }

private:
    void openTagDialog(qint64 activityId);
    void buildSections();
    void followSettings();
    ActivitySection* addSection(const KanbanColumn& column);
    void saveColumns();
    void columnChanged(const KanbanColumn& column);
    void addColumn();
    void removeColumn(qint64 columnId);
    void dragMoved(ActivitySection* section, qint64 dragged, qint64 target);
    void saveRanks();
    void refreshButtons();
    void addNew(const Activity& activity);
    void showMessage(const QString& text, int forMs);
    void pick();
    void track();
    // The focused activity while it is in the list.
    const Activity* focused() const;
    std::optional<qint64> focusedId() const;
    // A toolbar action on the focused activity; nothing without one.
    void withFocused(ListsDelta (ActivityOperations::*action)(qint64));

    HomeLists& m_lists;
    HomeSelection& m_selection;
    HomeNavigation& m_navigation;
    TagMaker& m_tagMaker;
    TagStore& m_tags;
    SettingsStore& m_settings;
    const Clock& m_clock;
    IdSource& m_ids;
    ActivityButtons* m_buttons;
    QScrollArea* m_scroll;
    QWidget* m_columnsArea;
    QHBoxLayout* m_columnsLayout;
    QList<ActivitySection*> m_sections;
    QList<KanbanColumn> m_columns;
    sheetrows::Ranks m_ranks;
    bool m_ranksDirty = false;
    QPointer<MessageBubble> m_bubble;
    QPointer<TagDialog> m_tagDialog;
};

} // namespace hourbloom::ui
