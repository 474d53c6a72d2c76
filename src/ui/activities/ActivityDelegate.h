#pragma once

#include "ui/activities/SheetRowGeometry.h"

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <optional>

namespace hourbloom {
class Clock;
class HomeSelection;
} // namespace hourbloom

namespace hourbloom::ui {

class SheetModel;

// Paints the rows of a sheet column: the row's fields as they would look as
// inputs, its kind and tag icons and its chips. The focused row gets real
// inputs (ActivityRowEditor) laid over the painted ones.
class ActivityDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ActivityDelegate(const SheetModel& model, const HomeSelection& selection, const Clock& clock,
                     QObject* parent = nullptr);

    SheetRowGeometry geometry(const QRect& row, int modelRow, const QFont& font) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The row drawn as a drop target while a drag runs.
    void setHoveredTarget(std::optional<int> row) { m_hoveredTarget = row; }
    // Row heights are measured again (the tags' names changed).
    void forgetHeights() { m_heights.clear(); }
    // The activity whose inputs lie over its row: only their frames are painted.
    void setEditedActivity(std::optional<qint64> id) { m_editedActivity = id; }

    // The texts of a row's fields, as the inputs show them.
    static QString numberText(const Activity& activity);
    static QString dateText(const Activity& activity);
    static std::optional<qint64> dateValue(const Activity& activity);
    static QString titlePlaceholder(const Activity& activity);
    // The tooltips of the estimate or minutes field and of the date field.
    static QString numberTip(const Activity& activity);
    static QString dateTip(const Activity& activity);

Q_SIGNALS:
    // An edit made in the focused row: the activity as it now is.
    void updateActivity(const Activity& activity);

private:
    // A row's height depends only on its width, indent and tags: thousands of
    // rows share a few of them, and a layout of the whole sheet asks for all.
    // Rows coming and going never make an entry wrong; a tag's new name does.
    struct HeightKey
    {
        int width;
        int depth;
        QList<qint64> tagIds;
        friend bool operator==(const HeightKey&, const HeightKey&) = default;
        friend size_t qHash(const HeightKey& key, size_t seed)
        {
            return qHashMulti(seed, key.width, key.depth, key.tagIds);
        }
    };

    const SheetModel& m_model;
    const HomeSelection& m_selection;
    const Clock& m_clock;
    std::optional<int> m_hoveredTarget;
    std::optional<qint64> m_editedActivity;
    mutable QHash<HeightKey, int> m_heights;
    mutable QFont m_heightsFont;
};

} // namespace hourbloom::ui
