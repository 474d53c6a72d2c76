#pragma once

#include <QIcon>
#include <QToolButton>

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
    // The light background of the "ontop" button instead of the dark one.
    void setLightBackground(bool light);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    QIcon m_icon;
    QIcon m_greyIcon;
    bool m_on = true;
    bool m_looksDisabled = false;
    bool m_lightBackground = false;
};

} // namespace hourbloom::ui
