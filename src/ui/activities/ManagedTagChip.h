#pragma once

#include "core/activities/Tag.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace hourbloom::ui {

// One tag in the tag manager: its name (a double click renames it), two
// colour buttons, a delete button and its count, on the tag's colours.
class ManagedTagChip final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int chipHeight = 28;
    static constexpr int maxNameWidth = 110;

    ManagedTagChip(const Tag& tag, bool selected, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();
    void renamed(const QString& text);
    void recolor(bool background);
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void startRename();
    void finishRename();

    Tag m_tag;
    bool m_selected;
    bool m_hovered = false;
    QLabel* m_name;
    QLineEdit* m_editor = nullptr;
    QToolButton* m_color;
    QToolButton* m_background;
    QToolButton* m_remove;
    QLabel* m_count;
};

} // namespace hourbloom::ui
