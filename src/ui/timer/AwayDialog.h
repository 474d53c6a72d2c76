#pragma once

#include "core/shell/AwayWatch.h"

#include <QDialog>

class QLabel;

namespace hourbloom::ui {

class RoundButton;

// "你离开了 N 分钟。": what the time away during the period was. Closing it
// keeps the period going, the answer that changes nothing.
class AwayDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit AwayDialog(QWidget* parent = nullptr);

    // The minutes away, and whether the period's to-do has a task record to
    // note an interruption in.
    void setAway(qint64 minutes, bool canNoteInterruption);

Q_SIGNALS:
    void answered(hourbloom::AwayWatch::Answer answer);

private:
    void answer(AwayWatch::Answer answer);

    QLabel* m_text;
    RoundButton* m_interruption;
    bool m_answered = false;
};

} // namespace hourbloom::ui
