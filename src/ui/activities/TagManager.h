#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace hourbloom {
class TagStore;
}

namespace hourbloom::ui {

class ChipFlow;

// The tag manager of the tag dialog: a search field that also names new tags,
// and the found or most used tags as chips that can be selected (never
// unselected here), renamed by a double click, recoloured and deleted.
class TagManager final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 400;
    static constexpr int minCells = 10;

    TagManager(TagStore& tags, QList<qint64> selected, QWidget* parent = nullptr);

    const QList<qint64>& selected() const { return m_selected; }

Q_SIGNALS:
    void selectionChanged(const QList<qint64>& selected);

private:
    // The name a search text gives a new tag: trimmed, without leading "#".
    static QString newTagName(const QString& text);
    void relist();
    void create();
    void select(qint64 tagId);
    void rename(qint64 tagId, const QString& text);
    void recolor(qint64 tagId, bool background);
    void confirmRemove(qint64 tagId);

    TagStore& m_tags;
    QList<qint64> m_selected;
    QLineEdit* m_search;
    QToolButton* m_add;
    ChipFlow* m_flow;
};

} // namespace hourbloom::ui
