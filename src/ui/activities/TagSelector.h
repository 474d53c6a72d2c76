#pragma once

#include "core/activities/TagPicker.h"

#include <QStringList>
#include <QWidget>

namespace hourbloom::ui {

// The "#word" picker shown under a title while it is typed: the matching or
// most used tags with their counts, and the option to create the word as a
// new tag. It never takes the focus; the title field steers it.
class TagSelector final : public QWidget
{
    Q_OBJECT
    // The entries as painted, in order: the tags' names, then the create
    // option as its quoted word.
    Q_PROPERTY(QStringList entries READ entries)

public:
    static constexpr int panelWidth = 160;

    TagSelector(const TagStore& tags, QWidget* parent = nullptr);

    void setTerm(const QString& term);
    void navigateDown();
    void navigateUp();
    void selectHighlighted();

Q_SIGNALS:
    void selectTag(qint64 tagId);
    void createTag(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect entryRect(qsizetype entry) const;
    void fit();
    QStringList entries() const;
    QString createText() const;
    qsizetype entryAt(const QPoint& point) const;

    TagPicker m_picker;
};

} // namespace hourbloom::ui
