#pragma once

#include <QWidget>
#include <optional>

class QScrollArea;

namespace hourbloom {
class HomeLists;
class HomeNavigation;
class HomeSelection;
class TagStore;
class TaskService;
class WritingTemplates;
} // namespace hourbloom

namespace hourbloom::ui {

class RecordStripView;
class TaskButtons;
class TaskRecord;
class TaskTagBox;

// The task panel: the observations of the selected task record and the
// buttons that add them, the tags of its activity, and its description.
class TaskView final : public QWidget
{
    Q_OBJECT

public:
    TaskView(HomeLists& lists, const HomeSelection& selection, const HomeNavigation& navigation,
             TaskService& tasks, const TagStore& tags, WritingTemplates& templates,
             QWidget* parent = nullptr);

Q_SIGNALS:
    void linkRequested(const QUrl& url);

private:
    void refresh();
    void refreshTags();

    HomeLists& m_lists;
    const HomeSelection& m_selection;
    const HomeNavigation& m_navigation;
    TaskService& m_tasks;
    RecordStripView* m_strip;
    QScrollArea* m_stripScroll;
    TaskButtons* m_buttons;
    TaskTagBox* m_tagBox;
    TaskRecord* m_record;
    const TagStore* m_tags = nullptr;
    std::optional<qint64> m_shown;
};

} // namespace hourbloom::ui
