#pragma once

#include "core/timer/SequenceText.h"
#include "ui/kit/PaintedParts.h"

#include <QVariantAnimation>
#include <QWidget>

namespace hourbloom::ui {

// A running sequence as a strip of boxes, one per step and as wide as its
// minutes: done steps plain, the current one with moving stripes, the rest pale.
// A screen reader reads it as a progress bar (the minutes of the steps done)
// with a part for each step.
class SequenceProgress final : public QWidget, public PaintedParts
{
    Q_OBJECT
    // The current box's stripes are moving; they stop while nothing shows them.
    Q_PROPERTY(bool striping READ isStriping)

public:
    static constexpr int stripWidth = 196;

    explicit SequenceProgress(QWidget* parent = nullptr);

    void setSteps(const QList<sequence::Step>& steps);
    void setCurrent(qsizetype step);
    qsizetype current() const { return m_current; }

    QList<PaintedPart> accessibleParts() const override;
    QAccessible::Role partsRole() const override { return QAccessible::ProgressBar; }
    std::optional<double> partsValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRectF boxOf(qsizetype step) const;
    bool isStriping() const { return m_stripes.state() == QAbstractAnimation::Running; }
    void followVisibility();

    QList<sequence::Step> m_steps;
    qsizetype m_current = -1;
    QVariantAnimation m_stripes;
};

} // namespace hourbloom::ui
