/*
 * Gives typed access to a settings record held as a JSON object. Getters check the stored value's
 * kind, and its range for numbers, as they read; what does not fit becomes a default, an empty
 * value or no value, and the record itself is not corrected. Setters write into the record in
 * memory, so saving is left to the caller. Durations and style are nested objects, changed through
 * a shared helper that notes when it replaces a value of another kind. A table assigns top-level
 * fields to groups, from which the difference between two records is worked out.
 */
#include "core/store/Settings.h"

#include "core/common/CheckedNumber.h"
#include "core/common/LanguageChoice.h"
#include "core/common/SchemeChoice.h"
#include "core/shell/HomeWidths.h"

namespace hourbloom {

namespace {

// Every key of the record, spelled once.
namespace key {
// These texts are the stored names: changing one makes values already saved under the old name
// read as missing.
constexpr QLatin1StringView checkForUpdate{"checkForUpdate"};
constexpr QLatin1StringView desktopNotifications{"desktopNotifications"};
constexpr QLatin1StringView language{"language"};
constexpr QLatin1StringView theme{"theme"};
constexpr QLatin1StringView durations{"durations"};
// This and `breakDuration` are members of the `durations` object, so they have no row of their own
// in the table below.
constexpr QLatin1StringView workDuration{"workDuration"};
constexpr QLatin1StringView breakDuration{"breakDuration"};
constexpr QLatin1StringView style{"style"};
// The bar's length and its two colours live inside the `style` object.
constexpr QLatin1StringView barLength{"barLength"};
constexpr QLatin1StringView redBarColor{"redBarColor"};
constexpr QLatin1StringView blueBarColor{"blueBarColor"};
constexpr QLatin1StringView miniModeRefactor{"miniModeRefactor"};
constexpr QLatin1StringView activityRank{"activityRank"};
constexpr QLatin1StringView kanbanSetting{"kanbanSetting"};
constexpr QLatin1StringView showPomodoro{"showPomodoro"};
constexpr QLatin1StringView showSchedule{"showSchedule"};
constexpr QLatin1StringView showToday{"showToday"};
constexpr QLatin1StringView showTask{"showTask"};
constexpr QLatin1StringView showActivity{"showActivity"};
constexpr QLatin1StringView leftWidth{"leftWidth"};
constexpr QLatin1StringView rightWidth{"rightWidth"};
constexpr QLatin1StringView topHeight{"topHeight"};
constexpr QLatin1StringView isWhiteNoiseEnabled{"isWhiteNoiseEnabled"};
constexpr QLatin1StringView whiteNoiseSoundTrack{"whiteNoiseSoundTrack"};
constexpr QLatin1StringView welcomeClosed{"welcomeClosed"};
constexpr QLatin1StringView tickOffer{"tickOffer"};
constexpr QLatin1StringView lastDesktopScheme{"lastDesktopScheme"};
constexpr QLatin1StringView awayMinutes{"awayMinutes"};
constexpr QLatin1StringView planExportPath{"planExportPath"};
} // namespace key

// One row of the table that `changedGroups` walks. A top-level key without a row can change
// without its group being reported.
struct Field
{
    QLatin1StringView key;
    Settings::Group group;
};

// The top-level fields and the group each belongs to.
constexpr Field fields[] = {
    {key::checkForUpdate, Settings::Group::General},
    {key::desktopNotifications, Settings::Group::Timer},
    {key::language, Settings::Group::General},
    {key::theme, Settings::Group::General},
    {key::durations, Settings::Group::Timer},
    {key::style, Settings::Group::Timer},
    {key::miniModeRefactor, Settings::Group::Layout},
    {key::activityRank, Settings::Group::Sheet},
    {key::kanbanSetting, Settings::Group::Sheet},
    {key::showPomodoro, Settings::Group::Layout},
    {key::showSchedule, Settings::Group::Layout},
    {key::showToday, Settings::Group::Layout},
    {key::showTask, Settings::Group::Layout},
    {key::showActivity, Settings::Group::Layout},
    {key::leftWidth, Settings::Group::Layout},
    {key::rightWidth, Settings::Group::Layout},
    {key::topHeight, Settings::Group::Layout},
    {key::isWhiteNoiseEnabled, Settings::Group::Timer},
    {key::whiteNoiseSoundTrack, Settings::Group::Timer},
    {key::welcomeClosed, Settings::Group::General},
    {key::tickOffer, Settings::Group::General},
    {key::lastDesktopScheme, Settings::Group::General},
    {key::awayMinutes, Settings::Group::Timer},
    {key::planExportPath, Settings::Group::General},
};

// The `Activity` case leaves the switch for the return at the end, which gives the function a
// result on each path. With no default label, a compiler can warn when a new panel has no case.
QLatin1StringView panelKey(Settings::Panel panel)
{
    switch (panel) {
    case Settings::Panel::Pomodoro:
        return key::showPomodoro;
    case Settings::Panel::Schedule:
        return key::showSchedule;
    case Settings::Panel::Today:
        return key::showToday;
    case Settings::Panel::Task:
        return key::showTask;
    case Settings::Panel::Activity:
        break;
    }
    return key::showActivity;
}

} // namespace

// Minutes. Serves both the full defaults and `resetDurations`, so the two agree.
QJsonObject Settings::defaultDurations()
{
    return QJsonObject{{key::workDuration, 25}, {key::breakDuration, 5}};
}

QJsonObject Settings::defaultStyle()
{
    return QJsonObject{
        {key::barLength, QStringLiteral("var(--bar-length)")},
        {key::redBarColor, QStringLiteral("var(--color-red)")},
        {key::blueBarColor, QStringLiteral("var(--color-blue)")},
    };
}

// `planExportPath` has no entry, since a missing path already reads as none. The getters built on
// `flag` and `number` fall back to the values here, so a new field of that sort needs an entry, or
// it falls back to false or 0.
QJsonObject Settings::defaults()
{
    const QJsonObject firstColumn{
        {QLatin1String("id"), 1},
        {QLatin1String("filterKey"), QStringLiteral("all")},
        {QLatin1String("search"), QString()},
    };
    return QJsonObject{
        {key::checkForUpdate, true},
        {key::desktopNotifications, true},
        {key::language, QString(language::followSystem)},
        {key::theme, QString(theme::followSystem)},
        {key::durations, defaultDurations()},
        {key::style, defaultStyle()},
        {key::miniModeRefactor, 1},
        {key::activityRank, QJsonObject()},
        {key::kanbanSetting, QJsonArray{firstColumn}},
        {key::showPomodoro, true},
        {key::showSchedule, true},
        {key::showToday, true},
        {key::showTask, true},
        {key::showActivity, true},
        {key::leftWidth, 100},
        {key::rightWidth, homewidths::defaultSheet},
        {key::topHeight, 300},
        {key::isWhiteNoiseEnabled, true},
        {key::whiteNoiseSoundTrack, QStringLiteral("work_tick")},
        {key::welcomeClosed, false},
        {key::tickOffer, true},
        {key::lastDesktopScheme, QString()},
        {key::awayMinutes, Settings::defaultAwayMinutes},
    };
}

// Compares whole top-level values, nested objects included: a `workDuration` going from 25 to 30
// makes the two `durations` objects differ and yields Timer. A missing key compares as undefined,
// so adding or removing a field counts as a change, and so does going from missing to null.
Settings::Groups Settings::changedGroups(const QJsonObject& before, const QJsonObject& after)
{
    Groups changed;
    for (const Field& field : fields) {
        if (before.value(field.key) != after.value(field.key)) {
            changed |= field.group;
        }
    }
    return changed;
}

namespace {

// Built on the first call and kept, so that a getter does not assemble the whole defaults object
// each time it needs a fallback.
const QJsonObject& cachedDefaults()
{
    static const QJsonObject record = Settings::defaults();
    return record;
}

// Unlike `number`, this has no fallback to the default: an unusable duration stays visible as no
// value. With the limit of 1440 minutes, a stored 1500 gives nothing, and so does a `durations`
// that is not an object, because it reads as an empty one.
std::optional<double> durationField(const QJsonObject& record, QLatin1StringView name)
{
    const QJsonValue value = record.value(key::durations).toObject().value(name);
    return checked::real(value, 0, Settings::maxDurationMinutes);
}

} // namespace

// The default applies to a missing field and to one of another kind: a stored 1 or "true" is not a
// JSON boolean and is not converted.
bool Settings::flag(QLatin1StringView name) const
{
    return m_record.value(name).toBool(cachedDefaults().value(name).toBool());
}

// A number out of range is not clamped to the nearest limit. A `leftWidth` stored as -5 reads as
// its default 100, not as 0.
double Settings::number(QLatin1StringView name, double min, double max) const
{
    return checked::real(m_record.value(name), min, max)
        .value_or(cachedDefaults().value(name).toDouble());
}

// Gives an empty text, not the default style, when the object or the member is missing or of
// another kind.
QString Settings::styleText(QLatin1StringView name) const
{
    return m_record.value(key::style).toObject().value(name).toString();
}

// Reads the inner object, changes the copy and puts it back, so its other members are kept.
void Settings::setInner(QLatin1StringView group, QLatin1StringView name, const QJsonValue& value)
{
    const QJsonValue member = m_record.value(group);
    // Undefined means the group is missing, so nothing is lost by creating it. Anything else that
    // is not an object, null included, is about to be overwritten. The flag stays set once raised,
    // whatever later setters do.
    m_replacedOtherKind = m_replacedOtherKind || !(member.isObject() || member.isUndefined());
    // For a value of another kind this is an empty object, so the new member will be the only one.
    QJsonObject inner = member.toObject();
    inner.insert(name, value);
    m_record.insert(group, inner);
}

bool Settings::checkForUpdate() const
{
    return flag(key::checkForUpdate);
}

void Settings::setCheckForUpdate(bool on)
{
    m_record.insert(key::checkForUpdate, on);
}

bool Settings::welcomeClosed() const
{
    return flag(key::welcomeClosed);
}

void Settings::setWelcomeClosed(bool closed)
{
    m_record.insert(key::welcomeClosed, closed);
}

bool Settings::tickOffer() const
{
    return flag(key::tickOffer);
}

void Settings::setTickOffer(bool offered)
{
    m_record.insert(key::tickOffer, offered);
}

bool Settings::desktopNotifications() const
{
    return flag(key::desktopNotifications);
}

void Settings::setDesktopNotifications(bool on)
{
    m_record.insert(key::desktopNotifications, on);
}

// 0 is a valid stored value and is not replaced by the default. A stored 2000 lies beyond 1440 and
// reads as 5, whereas the setter would have turned 2000 into 1440.
qint64 Settings::awayMinutes() const
{
    return checked::integer(m_record.value(key::awayMinutes), 0, maxAwayMinutes)
        .value_or(defaultAwayMinutes);
}

QString Settings::planExportPath() const
{
    return m_record.value(key::planExportPath).toString();
}

void Settings::setPlanExportPath(const QString& path)
{
    // No path is expressed by the absence of the key, so clearing a path that was never set leaves
    // the record equal to what it was.
    if (path.isEmpty()) {
        m_record.remove(key::planExportPath);
    } else {
        m_record.insert(key::planExportPath, path);
    }
}

void Settings::setAwayMinutes(qint64 minutes)
{
    // Clamps instead of refusing: -3 is stored as 0 and 2000 as 1440, so what is written is always
    // in the range the getter accepts.
    m_record.insert(key::awayMinutes, qBound<qint64>(0, minutes, maxAwayMinutes));
}

QString Settings::language() const
{
    // A missing or non-text value becomes an empty string first, and normalising settles the
    // result. The setter normalises too, but a loaded record may hold other text.
    return language::normalized(m_record.value(key::language).toString());
}

void Settings::setLanguage(const QString& choice)
{
    m_record.insert(key::language, QString(language::normalized(choice)));
}

QString Settings::theme() const
{
    return theme::normalizedChoice(m_record.value(key::theme).toString());
}

// Three states are kept in one text field. Anything but the two exact choices, including the empty
// default, counts as not known, so callers must handle the case of no value.
std::optional<bool> Settings::lastDesktopDark() const
{
    const QString seen = m_record.value(key::lastDesktopScheme).toString();
    if (seen == theme::darkChoice) {
        return true;
    }
    if (seen == theme::lightChoice) {
        return false;
    }
    return std::nullopt;
}

void Settings::setLastDesktopDark(std::optional<bool> dark)
{
    // `*dark` is reached only after the test for a value. Not known is stored as an empty text,
    // the same as in the defaults, and the key stays in the record.
    m_record.insert(key::lastDesktopScheme, !dark   ? QString()
                                            : *dark ? QString(theme::darkChoice)
                                                    : QString(theme::lightChoice));
}

void Settings::setTheme(const QString& choice)
{
    m_record.insert(key::theme, QString(theme::normalizedChoice(choice)));
}

std::optional<double> Settings::workDuration() const
{
    return durationField(m_record, key::workDuration);
}

// A null keeps the key in the object, and `workDuration` then returns no value. The break's setter
// takes a plain int, so it cannot empty its field.
void Settings::setWorkDuration(std::optional<int> minutes)
{
    setInner(key::durations, key::workDuration,
             minutes ? QJsonValue(*minutes) : QJsonValue(QJsonValue::Null));
}

std::optional<double> Settings::breakDuration() const
{
    return durationField(m_record, key::breakDuration);
}

void Settings::setBreakDuration(int minutes)
{
    setInner(key::durations, key::breakDuration, minutes);
}

QJsonObject Settings::durationsRecord() const
{
    return m_record.value(key::durations).toObject();
}

// Replaces the whole object, so members other than the two durations are dropped as well, unlike
// with `setInner`.
void Settings::resetDurations()
{
    m_record.insert(key::durations, defaultDurations());
}

QJsonObject Settings::styleRecord() const
{
    return m_record.value(key::style).toObject();
}

QString Settings::barLength() const
{
    return styleText(key::barLength);
}

void Settings::setBarLength(const QString& length)
{
    setInner(key::style, key::barLength, length);
}

QString Settings::redBarColor() const
{
    return styleText(key::redBarColor);
}

void Settings::setRedBarColor(const QString& color)
{
    setInner(key::style, key::redBarColor, color);
}

QString Settings::blueBarColor() const
{
    return styleText(key::blueBarColor);
}

void Settings::setBlueBarColor(const QString& color)
{
    setInner(key::style, key::blueBarColor, color);
}

void Settings::resetStyle()
{
    m_record.insert(key::style, defaultStyle());
}

// Zero passes the range check, since the lower limit is inclusive, and is turned into 1 by the
// last line. A stored 15 exceeds the limit of 10 and has already become the default 1 by then.
double Settings::miniModeRefactor() const
{
    // The window is scaled by it, so only a positive factor of sane size is usable.
    const double factor = number(key::miniModeRefactor, 0, maxMiniModeFactor);
    return factor > 0 ? factor : 1.0;
}

// Stored as given; the limits are applied when the factor is read.
void Settings::setMiniModeRefactor(double factor)
{
    m_record.insert(key::miniModeRefactor, factor);
}

// A value that is not an object reads as an empty one, and `kanbanSetting` likewise gives an empty
// array, not the default column.
QJsonObject Settings::activityRank() const
{
    return m_record.value(key::activityRank).toObject();
}

void Settings::setActivityRank(const QJsonObject& ranks)
{
    m_record.insert(key::activityRank, ranks);
}

QJsonArray Settings::kanbanSetting() const
{
    return m_record.value(key::kanbanSetting).toArray();
}

void Settings::setKanbanSetting(const QJsonArray& columns)
{
    m_record.insert(key::kanbanSetting, columns);
}

bool Settings::showsPanel(Panel panel) const
{
    return flag(panelKey(panel));
}

void Settings::setPanelShown(Panel panel, bool shown)
{
    m_record.insert(panelKey(panel), shown);
}

// The panel sizes share this pattern: 0 is accepted as a size, and a value that is negative or
// above 100000 gives the field's default. Their setters store the pixels unchecked.
double Settings::leftWidth() const
{
    return number(key::leftWidth, 0, maxPanelPixels);
}

void Settings::setLeftWidth(int pixels)
{
    m_record.insert(key::leftWidth, pixels);
}

double Settings::rightWidth() const
{
    return number(key::rightWidth, 0, maxPanelPixels);
}

void Settings::setRightWidth(int pixels)
{
    m_record.insert(key::rightWidth, pixels);
}

double Settings::topHeight() const
{
    return number(key::topHeight, 0, maxPanelPixels);
}

void Settings::setTopHeight(int pixels)
{
    m_record.insert(key::topHeight, pixels);
}

bool Settings::isWhiteNoiseEnabled() const
{
    return flag(key::isWhiteNoiseEnabled);
}

void Settings::setWhiteNoiseEnabled(bool on)
{
    m_record.insert(key::isWhiteNoiseEnabled, on);
}

// The fallback repeats the text in `defaults`, so change both together. An empty stored text is a
// valid string and is returned as it is.
QString Settings::whiteNoiseSoundTrack() const
{
    return m_record.value(key::whiteNoiseSoundTrack).toString(QStringLiteral("work_tick"));
}

void Settings::setWhiteNoiseSoundTrack(const QString& track)
{
    m_record.insert(key::whiteNoiseSoundTrack, track);
}

} // namespace hourbloom
