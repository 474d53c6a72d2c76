#pragma once

#include <QPushButton>

namespace hourbloom::ui {

// The kit's button: a pill of one of the kinds below, painted from the theme.
class RoundButton final : public QPushButton
{
    Q_OBJECT

public:
    enum class Kind
    {
        Default,
        Error,
        Info,
        Success,
        Secondary,
    };

    explicit RoundButton(const QString& text, Kind kind = Kind::Default, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Tertiary buttons draw no fill until hovered and take their kind's colour for the text.
    void setTertiary(bool tertiary);
    void setStrong(bool strong);
    // An icon-only button: the icon in the kind's text colour, the tooltip as its name.
    void setFluentIcon(const QString& name, const QString& tip);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind m_kind;
    bool m_tertiary = false;
    bool m_hovered = false;
    QString m_icon;
};

} // namespace hourbloom::ui
