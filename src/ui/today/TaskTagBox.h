#pragma once

#include "core/activities/Tag.h"
#include "ui/kit/PaintedParts.h"
#include "ui/kit/TagChips.h"

#include <QWidget>

namespace hourbloom::ui {

// The tags of the task's activity in a thin box, as chips without close marks.
class TaskTagBox final : public QWidget, public PaintedParts
{
    Q_OBJECT

public:
    explicit TaskTagBox(QWidget* parent = nullptr);

    void setTags(const QList<Tag>& tags);
    const QList<Tag>& tags() const { return m_tags; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // Each chip, for a screen reader.
    QList<PaintedPart> accessibleParts() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TagChips chips() const;

    QList<Tag> m_tags;
};

} // namespace hourbloom::ui
