#pragma once

#include <QIcon>
#include <QToolButton>
#include <QVariantAnimation>

namespace hourbloom::ui {

// One of the header's tiny view switches: full colour when its view is on,
// faded grey when off, and looking disabled while it must not be used.
class ViewButton final : public QToolButton
{
    Q_OBJECT
    // The look, for style sheets and anything that inspects the window.
    Q_PROPERTY(bool on READ isOn)
    Q_PROPERTY(double lookOpacity READ lookOpacity)

public:
    ViewButton(const QString& key, QStringView iconName, const QString& tooltip,
               QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    void setOn(bool on);
    void setLooksDisabled(bool disabled);
    // The light background of the "ontop" button instead of the dark one.
    void setLightBackground(bool light);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOn() const { return m_on; }
    double lookOpacity() const { return m_opacity; }
    void animateLook();
    double targetOpacity() const;

    QString m_key;
    // Every change of look eases over 0.3 s.
    QVariantAnimation m_ease;
    double m_opacity = 1.0;
    double m_scale = 1.0;
    QIcon m_icon;
    QIcon m_greyIcon;
    bool m_on = true;
    bool m_looksDisabled = false;
    bool m_lightBackground = false;
};

} // namespace hourbloom::ui
