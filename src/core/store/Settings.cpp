#include "core/store/Settings.h"

#include "core/common/CheckedNumber.h"
#include "core/common/LanguageChoice.h"
#include "core/common/SchemeChoice.h"

namespace hourbloom {

QJsonObject Settings::defaultDurations()
{
    return QJsonObject{{QLatin1String("workDuration"), 25}, {QLatin1String("breakDuration"), 5}};
}

QJsonObject Settings::defaultStyle()
{
    return QJsonObject{
        {QLatin1String("barLength"), QStringLiteral("var(--bar-length)")},
        {QLatin1String("redBarColor"), QStringLiteral("var(--color-red)")},
        {QLatin1String("blueBarColor"), QStringLiteral("var(--color-blue)")},
    };
}

QJsonObject Settings::defaults()
{
    const QJsonObject firstColumn{
        {QLatin1String("id"), 1},
        {QLatin1String("filterKey"), QStringLiteral("all")},
        {QLatin1String("search"), QString()},
    };
    return QJsonObject{
        {QLatin1String("checkForUpdate"), true},
        {QLatin1String("desktopNotifications"), true},
        {QLatin1String("language"), QStringLiteral("system")},
        {QLatin1String("theme"), QStringLiteral("system")},
        {QLatin1String("durations"), defaultDurations()},
        {QLatin1String("style"), defaultStyle()},
        {QLatin1String("miniModeRefactor"), 1},
        {QLatin1String("activityRank"), QJsonObject()},
        {QLatin1String("kanbanSetting"), QJsonArray{firstColumn}},
        {QLatin1String("showPomodoro"), true},
        {QLatin1String("showSchedule"), true},
        {QLatin1String("showToday"), true},
        {QLatin1String("showTask"), true},
        {QLatin1String("showActivity"), true},
        {QLatin1String("leftWidth"), 100},
        {QLatin1String("rightWidth"), 300},
        {QLatin1String("topHeight"), 300},
        {QLatin1String("isWhiteNoiseEnabled"), true},
        {QLatin1String("whiteNoiseSoundTrack"), QStringLiteral("work_tick")},
    };
}

namespace {

const QJsonObject& cachedDefaults()
{
    static const QJsonObject record = Settings::defaults();
    return record;
}

std::optional<double> durationField(const QJsonObject& record, QLatin1String key)
{
    const QJsonValue value = record.value(QLatin1String("durations")).toObject().value(key);
    return checked::real(value, 0, Settings::maxDurationMinutes);
}

} // namespace

bool Settings::flag(QLatin1String key) const
{
    return m_record.value(key).toBool(cachedDefaults().value(key).toBool());
}

double Settings::number(QLatin1String key, double min, double max) const
{
    return checked::real(m_record.value(key), min, max)
        .value_or(cachedDefaults().value(key).toDouble());
}

QString Settings::styleText(QLatin1String key) const
{
    return m_record.value(QLatin1String("style")).toObject().value(key).toString();
}

bool Settings::checkForUpdate() const
{
    return flag(QLatin1String("checkForUpdate"));
}

bool Settings::desktopNotifications() const
{
    return flag(QLatin1String("desktopNotifications"));
}

QString Settings::language() const
{
    return language::normalized(m_record.value(QLatin1String("language")).toString());
}

QString Settings::theme() const
{
    return theme::normalizedChoice(m_record.value(QLatin1String("theme")).toString());
}

std::optional<double> Settings::workDuration() const
{
    return durationField(m_record, QLatin1String("workDuration"));
}

std::optional<double> Settings::breakDuration() const
{
    return durationField(m_record, QLatin1String("breakDuration"));
}

QString Settings::barLength() const
{
    return styleText(QLatin1String("barLength"));
}

QString Settings::redBarColor() const
{
    return styleText(QLatin1String("redBarColor"));
}

QString Settings::blueBarColor() const
{
    return styleText(QLatin1String("blueBarColor"));
}

double Settings::miniModeRefactor() const
{
    // The window is scaled by it, so only a positive factor of sane size is usable.
    const double factor = number(QLatin1String("miniModeRefactor"), 0, maxMiniModeFactor);
    return factor > 0 ? factor : 1.0;
}

QJsonObject Settings::activityRank() const
{
    return m_record.value(QLatin1String("activityRank")).toObject();
}

QJsonArray Settings::kanbanSetting() const
{
    return m_record.value(QLatin1String("kanbanSetting")).toArray();
}

bool Settings::showPomodoro() const
{
    return flag(QLatin1String("showPomodoro"));
}

bool Settings::showSchedule() const
{
    return flag(QLatin1String("showSchedule"));
}

bool Settings::showToday() const
{
    return flag(QLatin1String("showToday"));
}

bool Settings::showTask() const
{
    return flag(QLatin1String("showTask"));
}

bool Settings::showActivity() const
{
    return flag(QLatin1String("showActivity"));
}

double Settings::leftWidth() const
{
    return number(QLatin1String("leftWidth"), 0, maxPanelPixels);
}

double Settings::rightWidth() const
{
    return number(QLatin1String("rightWidth"), 0, maxPanelPixels);
}

double Settings::topHeight() const
{
    return number(QLatin1String("topHeight"), 0, maxPanelPixels);
}

bool Settings::isWhiteNoiseEnabled() const
{
    return flag(QLatin1String("isWhiteNoiseEnabled"));
}

QString Settings::whiteNoiseSoundTrack() const
{
    return m_record.value(QLatin1String("whiteNoiseSoundTrack"))
        .toString(QStringLiteral("work_tick"));
}

} // namespace hourbloom
