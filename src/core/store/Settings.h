#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace hourbloom {

// The settings record kept under "globalSettings": a JSON object whose fields
// are read through the typed getters below. Fields this build does not know
// are kept as they are.
class Settings final
{
public:
    Settings() = default;
    explicit Settings(QJsonObject record) : m_record(std::move(record)) {}

    // A period longer than a day is read as not set.
    static constexpr double maxDurationMinutes = 24 * 60;
    // Sizes in pixels beyond any screen are read as their defaults.
    static constexpr double maxPanelPixels = 100'000;
    static constexpr double maxMiniModeFactor = 10;

    // Fresh copies of the defaults; nothing can change the originals.
    static QJsonObject defaults();
    static QJsonObject defaultDurations();
    static QJsonObject defaultStyle();

    const QJsonObject& record() const { return m_record; }

    bool checkForUpdate() const;
    // A notification of the desktop when a period ends (an addition to the record).
    bool desktopNotifications() const;
    // "system", "zh" or "en" (an addition to the record); anything else reads "system".
    QString language() const;
    // "system", "light" or "dark" (an addition to the record); anything else reads "system".
    QString theme() const;
    // Minutes; no value when the field is empty (null), not a number or out of range.
    std::optional<double> workDuration() const;
    std::optional<double> breakDuration() const;
    QString barLength() const;
    QString redBarColor() const;
    QString blueBarColor() const;
    double miniModeRefactor() const;
    QJsonObject activityRank() const;
    QJsonArray kanbanSetting() const;
    bool showPomodoro() const;
    bool showSchedule() const;
    bool showToday() const;
    bool showTask() const;
    bool showActivity() const;
    double leftWidth() const;
    double rightWidth() const;
    double topHeight() const;
    bool isWhiteNoiseEnabled() const;
    QString whiteNoiseSoundTrack() const;

private:
    bool flag(QLatin1String key) const;
    // The stored number when it is finite and within [min, max], else the default.
    double number(QLatin1String key, double min, double max) const;
    QString styleText(QLatin1String key) const;

    QJsonObject m_record;
};

} // namespace hourbloom
