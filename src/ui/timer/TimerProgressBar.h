#pragma once

#include "ui/kit/PaintedParts.h"

#include <QWidget>

namespace hourbloom {
class SettingsStore;
class TimerEngine;
} // namespace hourbloom

namespace hourbloom::ui {

// The timer's progress: one green bar during a break; otherwise the period's
// blue bar with the red bar of the two working phases over it, and the
// r / w / w / r / t sections marked.
class TimerProgressBar final : public QWidget, public PaintedParts
{
    Q_OBJECT

public:
    TimerProgressBar(const TimerEngine& timer, const SettingsStore& settings,
                     QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // A screen reader reads it as a progress bar with the period's progress.
    QList<PaintedPart> accessibleParts() const override { return {}; }
    QAccessible::Role partsRole() const override { return QAccessible::ProgressBar; }
    std::optional<double> partsValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TimerEngine& m_timer;
    const SettingsStore& m_settings;
};

} // namespace hourbloom::ui
