#pragma once

#include <QDialog>
#include <QVariantAnimation>

class QLabel;

namespace hourbloom::ui {

// The modal card shown while an update downloads and installs: a full line
// with a light running over it, the step, and a request to wait. Neither its
// close button, Escape nor a click beside it closes it; the flow does.
class UpdateProgressCard final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 450;

    explicit UpdateProgressCard(QWidget* parent);

    void setText(const QString& text);
    QString text() const;
    bool isRunning() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* m_line;
    QLabel* m_text;
    QVariantAnimation m_run;
};

} // namespace hourbloom::ui
