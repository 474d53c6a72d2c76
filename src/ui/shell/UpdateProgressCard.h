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
    // The light runs over the line; it stops while the card is hidden or minimised.
    Q_PROPERTY(bool running READ isRunning)

public:
    static constexpr int cardWidth = 450;

    explicit UpdateProgressCard(QWidget* parent);

    void setText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool isRunning() const;

    QWidget* m_line;
    QLabel* m_text;
    QVariantAnimation m_run;
};

} // namespace hourbloom::ui
