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

public:
    ViewButton(const QString& key, QStringView iconName, const QString& tooltip,
               QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    bool isOn() const { return m_on; }
    bool looksDisabled() const { return m_looksDisabled; }
    void setOn(bool on);
    void setLooksDisabled(bool disabled);
    double currentOpacity() const { return m_opacity; }
    // The light background of the "ontop" button instead of the dark one.
    void setLightBackground(bool light);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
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
