#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
class QPushButton;

namespace hourbloom {
class SettingsStore;
}

namespace hourbloom::ui {

class KitSwitch;
class RoundButton;

// The page "settings": period lengths and the progress bar's look, edited in
// the live settings, with the current values shown for checking.
class SettingView final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingView(SettingsStore& settings, QWidget* parent = nullptr);

    // A card of another owner's settings, placed after the first `after` cards.
    void insertCard(QWidget* card, int after);

Q_SIGNALS:
    // The statistics page was asked for; it has no menu entry of its own.
    void statisticsRequested();

private:
    QVBoxLayout* m_cards;
    enum class Bar
    {
        Red,
        Blue,
    };

    void refresh();
    void pickColor(Bar bar, const QColor& color);
    void openColorDialog(Bar bar);

    SettingsStore& m_settings;
    QLineEdit* m_work;
    QComboBox* m_break;
    QLineEdit* m_barLength;
    QPushButton* m_redColor;
    QPushButton* m_blueColor;
    RoundButton* m_resetDurations;
    RoundButton* m_resetStyle;
    QLabel* m_debug;
    KitSwitch* m_desktopNotices;
    KitSwitch* m_tickOffer;
    QSpinBox* m_awayMinutes;
    QComboBox* m_language;
    QComboBox* m_scheme;
};

} // namespace hourbloom::ui
