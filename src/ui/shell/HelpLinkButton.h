#pragma once

#include <QPushButton>
#include <QVariantAnimation>

namespace hourbloom::ui {

// A link button of the help page: a coloured pill with a glow of its colour,
// lifting by 2 px under the pointer and taking its hover text colour.
class HelpLinkButton final : public QPushButton
{
    Q_OBJECT

public:
    HelpLinkButton(const QString& text, const QColor& fill, const QColor& hoverText,
                   QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double lift() const { return m_lift.currentValue().toDouble(); }
    void liftTo(double px);

    QColor m_fill;
    QColor m_hoverText;
    bool m_hovered = false;
    QVariantAnimation m_lift;
};

} // namespace hourbloom::ui
