#pragma once

#include <QFlags>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace hourbloom {

// The settings record kept under "globalSettings": a JSON object whose fields
// are read through the typed getters and changed through the typed setters
// below, so each key is spelled in one place. Fields this build does not know
// are kept as they are.
class Settings final
{
public:
    // The fields a view follows, in groups; `SettingsStore` signals each.
    enum class Group : unsigned
    {
        // The durations, the bar's style, white noise and notifications.
        Timer = 1,
        // Which panels show, their sizes and the mini mode's factor.
        Layout = 2,
        // The activity sheet's columns and order.
        Sheet = 4,
        // Update checks, language and colour scheme.
        General = 8,
    };
    Q_DECLARE_FLAGS(Groups, Group)

    // The panels the header's view buttons show and hide.
    enum class Panel
    {
        Pomodoro,
        Schedule,
        Today,
        Task,
        Activity,
    };

    Settings() = default;
    explicit Settings(QJsonObject record) : m_record(std::move(record)) {}

    // A period longer than a day is read as not set.
    static constexpr double maxDurationMinutes = 24 * 60;
    // Sizes in pixels beyond any screen are read as their defaults.
    static constexpr double maxPanelPixels = 100'000;
    static constexpr double maxMiniModeFactor = 10;
    static constexpr qint64 defaultAwayMinutes = 5;
    static constexpr qint64 maxAwayMinutes = 24 * 60;

    // Fresh copies of the defaults; nothing can change the originals.
    static QJsonObject defaults();
    static QJsonObject defaultDurations();
    static QJsonObject defaultStyle();

    // The groups whose fields differ between two records.
    static Groups changedGroups(const QJsonObject& before, const QJsonObject& after);

    const QJsonObject& record() const { return m_record; }
    QJsonObject takeRecord() { return std::move(m_record); }
    // Whether a setter made a group (durations, style) of a field stored as
    // another kind of value, which the record's owner keeps aside first.
    bool replacedOtherKind() const { return m_replacedOtherKind; }

    bool checkForUpdate() const;
    // The first-run card was closed for good (an addition to the record).
    bool welcomeClosed() const;
    // After a work period, the offer to tick its to-do (an addition to the record).
    bool tickOffer() const;
    // A notification of the desktop when a period ends (an addition to the record).
    bool desktopNotifications() const;
    // Minutes away during a work period after which the return asks what the
    // time was; 0 asks never (an addition to the record).
    qint64 awayMinutes() const;
    // The file today's plan is written to at every change, for a calendar
    // that subscribes to it (an addition to the record); empty for none.
    QString planExportPath() const;
    // "system", "zh" or "en" (an addition to the record); anything else reads "system".
    QString language() const;
    // "system", "light" or "dark" (an addition to the record); anything else reads "system".
    QString theme() const;
    // Whether the desktop last said it prefers a dark look, so a start paints
    // at once with it (an addition to the record, "dark" or "light"); nothing
    // when it never said.
    std::optional<bool> lastDesktopDark() const;
    // Minutes; no value when the field is empty (null), not a number or out of range.
    std::optional<double> workDuration() const;
    std::optional<double> breakDuration() const;
    // The durations and style objects as stored, for the settings page to show.
    QJsonObject durationsRecord() const;
    QJsonObject styleRecord() const;
    QString barLength() const;
    QString redBarColor() const;
    QString blueBarColor() const;
    double miniModeRefactor() const;
    QJsonObject activityRank() const;
    QJsonArray kanbanSetting() const;
    bool showsPanel(Panel panel) const;
    double leftWidth() const;
    double rightWidth() const;
    double topHeight() const;
    bool isWhiteNoiseEnabled() const;
    QString whiteNoiseSoundTrack() const;

    void setCheckForUpdate(bool on);
    void setWelcomeClosed(bool closed);
    void setTickOffer(bool offered);
    void setDesktopNotifications(bool on);
    void setAwayMinutes(qint64 minutes);
    void setPlanExportPath(const QString& path);
    // A choice this build does not know is stored as "system".
    void setLanguage(const QString& choice);
    void setTheme(const QString& choice);
    void setLastDesktopDark(std::optional<bool> dark);
    // No minutes empties the field (null).
    void setWorkDuration(std::optional<int> minutes);
    void setBreakDuration(int minutes);
    void resetDurations();
    // CSS texts: "200px", "rgba(24, 160, 88, 0.5)", "var(--color-red)".
    void setBarLength(const QString& length);
    void setRedBarColor(const QString& color);
    void setBlueBarColor(const QString& color);
    void resetStyle();
    void setMiniModeRefactor(double factor);
    void setActivityRank(const QJsonObject& ranks);
    void setKanbanSetting(const QJsonArray& columns);
    void setPanelShown(Panel panel, bool shown);
    void setLeftWidth(int pixels);
    void setRightWidth(int pixels);
    void setTopHeight(int pixels);
    void setWhiteNoiseEnabled(bool on);
    void setWhiteNoiseSoundTrack(const QString& track);

private:
    bool flag(QLatin1StringView key) const;
    // The stored number when it is finite and within [min, max], else the default.
    double number(QLatin1StringView key, double min, double max) const;
    QString styleText(QLatin1StringView key) const;
    // Sets a field of the object under `group`, making the object when it is missing.
    void setInner(QLatin1StringView group, QLatin1StringView key, const QJsonValue& value);

    QJsonObject m_record;
    bool m_replacedOtherKind = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Settings::Groups)

} // namespace hourbloom
