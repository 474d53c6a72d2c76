/*
 * Checks how settings are loaded, completed, changed, reset and saved, by comparing the record in
 * memory, the typed reads and the text left in the key-value store. Tests that need storage build
 * a StoreFixture, put any starting text under the settings key, and then construct SettingsStore,
 * because its constructor does the loading. Changes go through set(), which takes a pointer to a
 * Settings setter and its arguments. The table from setterCases() pairs such changes with the JSON
 * path and signal group they must touch, and one data-driven test runs it row by row. Failures are
 * provoked with unreadable text or refused writes, and the expected log messages are registered
 * before the step that causes them.
 */
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/store/JsonStorage.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"

#include <QSignalSpy>
#include <functional>

using namespace hourbloom;

namespace {

// Reads the record back from the store, past SettingsStore, so a test sees what was saved and not
// what is held in memory. No stored text gives an empty object. The parse result is dereferenced
// unchecked, so call this only while the stored text is valid JSON; tests with broken text compare
// storedText() until a change has replaced it.
QJsonObject storedSettings(KeyValueStore& store)
{
    const auto text = storedText(store, StorageKeys::GLOBAL_SETTINGS);
    return text ? json::parse(*text)->toObject() : QJsonObject();
}

QJsonObject defaultsWith(const QString& key, const QJsonValue& value)
{
    // A copy of the defaults; insert() replaces the value of an existing key and adds a key the
    // defaults lack, so this serves both for changed and for unknown members.
    QJsonObject record = Settings::defaults();
    record.insert(key, value);
    return record;
}

QJsonObject defaultsWithout(const QString& key)
{
    // Removing a member makes the record incomplete, which is different from setting it to null:
    // the load tests below expect a missing member to be filled in and a null one to stay.
    QJsonObject record = Settings::defaults();
    record.remove(key);
    return record;
}

QString text(const QJsonObject& object)
{
    return json::stringify(object);
}

// One typed change, where it lands in the stored record, and the group it signals.
struct SetterCase
{
    const char* name;
    // Applies the change to whichever store the test passes in, so the same row can be run twice
    // on one store.
    std::function<void(SettingsStore&)> change;
    // One name for a top-level member, two for a member inside "durations" or "style".
    QStringList path;
    // The JSON form, which can differ from the argument given to the setter: lastDesktopDark takes
    // true and is stored as "dark", and an emptied duration is stored as null.
    QJsonValue stored;
    Settings::Group group;
};

// Rows for typedSettersKeepTheStoredFormat(). The value in a row must differ from its default:
// setting a value already held signals nothing, and the test expects exactly one signal from the
// first change. A new setter needs a row here with its path, stored form and group.
QList<SetterCase> setterCases()
{
    using G = Settings::Group;
    // These two build the path column: key("theme") gives {"theme"}, and inner("durations",
    // "workDuration") gives {"durations", "workDuration"}.
    const auto key = [](const char* name) { return QStringList{QString::fromLatin1(name)}; };
    const auto inner = [](const char* group, const char* name) {
        return QStringList{QString::fromLatin1(group), QString::fromLatin1(name)};
    };
    return {
        {"checkForUpdate", [](SettingsStore& s) { s.set(&Settings::setCheckForUpdate, false); },
         key("checkForUpdate"), false, G::General},
        {"desktopNotifications",
         [](SettingsStore& s) { s.set(&Settings::setDesktopNotifications, false); },
         key("desktopNotifications"), false, G::Timer},
        {"language", [](SettingsStore& s) { s.set(&Settings::setLanguage, QStringLiteral("en")); },
         key("language"), QStringLiteral("en"), G::General},
        {"theme", [](SettingsStore& s) { s.set(&Settings::setTheme, QStringLiteral("dark")); },
         key("theme"), QStringLiteral("dark"), G::General},
        {"lastDesktopScheme",
         [](SettingsStore& s) { s.set(&Settings::setLastDesktopDark, std::optional<bool>(true)); },
         key("lastDesktopScheme"), QStringLiteral("dark"), G::General},
        {"workDuration", [](SettingsStore& s) { s.set(&Settings::setWorkDuration, 40); },
         inner("durations", "workDuration"), 40, G::Timer},
        {"workDuration emptied",
         [](SettingsStore& s) { s.set(&Settings::setWorkDuration, std::nullopt); },
         inner("durations", "workDuration"), QJsonValue::Null, G::Timer},
        {"breakDuration", [](SettingsStore& s) { s.set(&Settings::setBreakDuration, 15); },
         inner("durations", "breakDuration"), 15, G::Timer},
        {"barLength",
         [](SettingsStore& s) { s.set(&Settings::setBarLength, QStringLiteral("200px")); },
         inner("style", "barLength"), QStringLiteral("200px"), G::Timer},
        {"redBarColor",
         [](SettingsStore& s) { s.set(&Settings::setRedBarColor, QStringLiteral("#18a058")); },
         inner("style", "redBarColor"), QStringLiteral("#18a058"), G::Timer},
        {"blueBarColor",
         [](SettingsStore& s) { s.set(&Settings::setBlueBarColor, QStringLiteral("#2080f0")); },
         inner("style", "blueBarColor"), QStringLiteral("#2080f0"), G::Timer},
        {"miniModeRefactor", [](SettingsStore& s) { s.set(&Settings::setMiniModeRefactor, 1.08); },
         key("miniModeRefactor"), 1.08, G::Layout},
        {"activityRank",
         [](SettingsStore& s) {
             // The rank object is handed over and stored unchanged, with the id as a string key
             // because JSON object keys are strings.
             s.set(&Settings::setActivityRank, QJsonObject{{QStringLiteral("1765800000000"), 2}});
         },
         key("activityRank"), QJsonObject{{QStringLiteral("1765800000000"), 2}}, G::Sheet},
        {"kanbanSetting",
         [](SettingsStore& s) { s.set(&Settings::setKanbanSetting, QJsonArray()); },
         key("kanbanSetting"), QJsonArray(), G::Sheet},
        {"showPomodoro",
         [](SettingsStore& s) {
             // The five panels share one setter, so these rows pass the panel as an extra argument
             // and check that it reaches the right member.
             s.set(&Settings::setPanelShown, Settings::Panel::Pomodoro, false);
         },
         key("showPomodoro"), false, G::Layout},
        {"showSchedule",
         [](SettingsStore& s) {
             s.set(&Settings::setPanelShown, Settings::Panel::Schedule, false);
         },
         key("showSchedule"), false, G::Layout},
        {"showToday",
         [](SettingsStore& s) { s.set(&Settings::setPanelShown, Settings::Panel::Today, false); },
         key("showToday"), false, G::Layout},
        {"showTask",
         [](SettingsStore& s) { s.set(&Settings::setPanelShown, Settings::Panel::Task, false); },
         key("showTask"), false, G::Layout},
        {"showActivity",
         [](SettingsStore& s) {
             s.set(&Settings::setPanelShown, Settings::Panel::Activity, false);
         },
         key("showActivity"), false, G::Layout},
        {"leftWidth", [](SettingsStore& s) { s.set(&Settings::setLeftWidth, 180); },
         key("leftWidth"), 180, G::Layout},
        {"rightWidth", [](SettingsStore& s) { s.set(&Settings::setRightWidth, 560); },
         key("rightWidth"), 560, G::Layout},
        {"topHeight", [](SettingsStore& s) { s.set(&Settings::setTopHeight, 0); }, key("topHeight"),
         0, G::Layout},
        {"isWhiteNoiseEnabled",
         [](SettingsStore& s) { s.set(&Settings::setWhiteNoiseEnabled, false); },
         key("isWhiteNoiseEnabled"), false, G::Timer},
        {"whiteNoiseSoundTrack",
         [](SettingsStore& s) {
             s.set(&Settings::setWhiteNoiseSoundTrack, QStringLiteral("white_noise"));
         },
         key("whiteNoiseSoundTrack"), QStringLiteral("white_noise"), G::Timer},
        {"welcomeClosed", [](SettingsStore& s) { s.set(&Settings::setWelcomeClosed, true); },
         key("welcomeClosed"), true, G::General},
    };
}

// Returns a copy of the record with the value at the path replaced, and builds the expected record
// without using the setters under test. The path must hold at least one name, since path[0] is
// read in both branches.
QJsonObject withField(QJsonObject record, const QStringList& path, const QJsonValue& value)
{
    if (path.size() == 1) {
        record.insert(path[0], value);
        return record;
    }
    // QJsonObject::value() returns a copy, so the changed inner object has to be inserted again or
    // the change would be lost. For {"durations", "workDuration"} and 40, the inner call turns
    // {25, 5} into {40, 5}, and this line puts that back under "durations", with breakDuration
    // intact.
    record.insert(path[0], withField(record.value(path[0]).toObject(), path.mid(1), value));
    return record;
}

// How often each group's signal came.
struct GroupSpies
{
    // A QSignalSpy counts from its construction on. Create this after the store has loaded and
    // after any preparing changes, or their signals are counted too.
    explicit GroupSpies(SettingsStore& settings)
        : timer(&settings, &SettingsStore::timerChanged),
          layout(&settings, &SettingsStore::layoutChanged),
          sheet(&settings, &SettingsStore::sheetChanged),
          general(&settings, &SettingsStore::generalChanged)
    {
    }
    // The order timer, layout, sheet, general must stay the same as in only(), because the two
    // lists are compared position by position.
    QList<qsizetype> counts() const
    {
        return {timer.size(), layout.size(), sheet.size(), general.size()};
    }
    // The counts expected when one group has signalled once: the comparisons turn into 0 or 1, so
    // Layout gives {0, 1, 0, 0}.
    static QList<qsizetype> only(Settings::Group group)
    {
        return {group == Settings::Group::Timer, group == Settings::Group::Layout,
                group == Settings::Group::Sheet, group == Settings::Group::General};
    }

    QSignalSpy timer;
    QSignalSpy layout;
    QSignalSpy sheet;
    QSignalSpy general;
};

} // namespace

class TestSettingsStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With nothing stored, the constructor both uses the defaults and writes them, so the record
    // and the store are checked separately before the typed reads.
    void firstStartWritesTheDefaults()
    {
        StoreFixture f;
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), Settings::defaults());
        QCOMPARE(storedSettings(*f.store), Settings::defaults());
        const Settings s = settings.settings();
        QCOMPARE(s.workDuration(), std::optional<double>(25));
        QCOMPARE(s.breakDuration(), std::optional<double>(5));
        // The default bar length is a CSS variable reference and is returned as stored, not
        // resolved to a length.
        QCOMPARE(s.barLength(), QStringLiteral("var(--bar-length)"));
        QCOMPARE(s.whiteNoiseSoundTrack(), QStringLiteral("work_tick"));
        QCOMPARE(s.kanbanSetting().size(), 1);
        QCOMPARE(s.rightWidth(), 300.0);
    }

    void storedRecordsAreCompleted_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QJsonObject>("expected");

        // leftWidth is moved off its default so that the row also shows that completing a record
        // keeps the user's own values, and does not simply swap in the defaults.
        QJsonObject older = defaultsWithout(QStringLiteral("checkForUpdate"));
        older.insert(QStringLiteral("leftWidth"), 240);
        QJsonObject olderCompleted = older;
        olderCompleted.insert(QStringLiteral("checkForUpdate"), true);
        QTest::newRow("a build without checkForUpdate") << text(older) << olderCompleted;

        // One level deep only: a stored durations object replaces the default whole.
        QJsonObject gap = defaultsWithout(QStringLiteral("showTask"));
        // breakDuration is missing inside "durations" and showTask is missing at the top. Only
        // showTask is expected back: the result keeps durations as {workDuration: 40}.
        gap.insert(QStringLiteral("durations"), QJsonObject{{QStringLiteral("workDuration"), 40}});
        QJsonObject gapCompleted = gap;
        gapCompleted.insert(QStringLiteral("showTask"), true);
        QTest::newRow("durations without breakDuration keep the gap") << text(gap) << gapCompleted;

        // A member that the defaults do not know must survive loading, so that settings written by
        // another build are not dropped.
        const QJsonObject extra = defaultsWith(QStringLiteral("fromANewerBuild"), QJsonArray{1, 2});
        QTest::newRow("complete records are used as stored") << text(extra) << extra;

        // Completion goes by whether the key exists, not by its value, so a null style is not
        // replaced by the default style.
        const QJsonObject nulled = defaultsWith(QStringLiteral("style"), QJsonValue::Null);
        QTest::newRow("null counts as present") << text(nulled) << nulled;

        QTest::newRow("empty text") << QString() << Settings::defaults();
        QTest::newRow("empty object") << QStringLiteral("{}") << Settings::defaults();
    }
    void storedRecordsAreCompleted()
    {
        QFETCH(QString, stored);
        QFETCH(QJsonObject, expected);
        StoreFixture f;
        // Has to come before the store is constructed, since the stored text is read there.
        f.put(StorageKeys::GLOBAL_SETTINGS, stored);
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), expected);
        // The completed record must also reach storage, not just memory.
        QCOMPARE(storedSettings(*f.store), expected);
        // Filling in missing members is ordinary loading, so no copy of the old text is kept
        // aside.
        QVERIFY(f.store->keptAside().isEmpty());
    }

    void unreadableSettingsAreKeptAsideAndNeverLost_data()
    {
        QTest::addColumn<QString>("stored");
        // The first text is cut off and does not parse. The other two are valid JSON but not
        // objects, and they must be treated the same way.
        QTest::newRow("broken text") << QStringLiteral("{\"durations\":{\"workDuration\":3");
        QTest::newRow("a list") << QStringLiteral("[1,2]");
        QTest::newRow("a number") << QStringLiteral("7");
    }
    void unreadableSettingsAreKeptAsideAndNeverLost()
    {
        QFETCH(QString, stored);
        StoreFixture f;
        f.put(StorageKeys::GLOBAL_SETTINGS, stored);
        // Qt Test fails a test when a message announced with ignoreMessage() does not arrive, so
        // these two calls also check that the problem is logged. They must come before the
        // constructor, which does the loading.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("kept in table kept_aside")));
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Error loading from storage - Key: globalSettings, Error: .+")));
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), Settings::defaults());
        // Nothing is written at load...
        QCOMPARE(storedText(*f.store, StorageKeys::GLOBAL_SETTINGS), stored);
        // ...and the first change replaces the text only after it was kept.
        settings.set(&Settings::setWorkDuration, 30);
        // The change is applied on top of the defaults in use: workDuration becomes 30 while
        // breakDuration is the default 5. From here on the stored text is valid again, so
        // storedSettings() can parse it.
        QCOMPARE(storedSettings(*f.store).value(QStringLiteral("durations")).toObject(),
                 (QJsonObject{{QStringLiteral("workDuration"), 30},
                              {QStringLiteral("breakDuration"), 5}}));
        const QList<KeptAsideEntry> kept = f.store->keptAside();
        // One entry, although the text was met at load and again at the first change: it must not
        // be kept twice. The text is compared whole, so it has to be kept exactly as it was.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].key, StorageKeys::GLOBAL_SETTINGS);
        QCOMPARE(kept[0].text, stored);
    }

    // Each setter writes its own field in the stored shape, leaves every
    // other one alone, and signals its group alone.
    void typedSettersKeepTheStoredFormat_data()
    {
        // The rows carry an index and not the case itself, so SetterCase need not be known to Qt's
        // meta-type system. The test calls setterCases() again and relies on getting the same
        // order.
        QTest::addColumn<int>("index");
        const QList<SetterCase> cases = setterCases();
        for (int i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases[i].name) << i;
        }
    }
    void typedSettersKeepTheStoredFormat()
    {
        QFETCH(int, index);
        // Copied on purpose: the list is a temporary, and a reference to its element would dangle
        // after this statement.
        const SetterCase c = setterCases().at(index);
        StoreFixture f;
        SettingsStore settings(*f.store);
        GroupSpies spies(settings);
        c.change(settings);
        // Comparing the whole record with the defaults plus one field shows both that the right
        // member changed and that no other one did.
        const QJsonObject expected = withField(Settings::defaults(), c.path, c.stored);
        QCOMPARE(storedSettings(*f.store), expected);
        // Takes out the changed value, one level deeper for a two-part path, so its JSON type can
        // be compared by itself: an emptied workDuration must be Null, where a missing member
        // would be Undefined.
        QJsonValue stored = storedSettings(*f.store).value(c.path[0]);
        if (c.path.size() > 1) {
            stored = stored.toObject().value(c.path[1]);
        }
        QCOMPARE(stored.type(), c.stored.type());
        QCOMPARE(spies.counts(), GroupSpies::only(c.group));

        // The same value again writes and signals nothing.
        c.change(settings);
        // The spies keep adding up, so an unchanged count of one means that the repeated change
        // sent no signal.
        QCOMPARE(spies.counts(), GroupSpies::only(c.group));
        // A reopened store sees what was saved.
        QCOMPARE(SettingsStore(*f.store).record(), expected);
    }

    void typedReadsFollowTypedWrites()
    {
        StoreFixture f;
        SettingsStore settings(*f.store);
        settings.set(&Settings::setWorkDuration, 50);
        settings.set(&Settings::setPanelShown, Settings::Panel::Task, false);
        settings.set(&Settings::setMiniModeRefactor, 1.08);
        settings.set(&Settings::setLanguage, QStringLiteral("tlh")); // unknown: follows the system
        // Taken after the four changes and before workDuration is emptied, which is why the last
        // check asks the store for its settings again.
        const Settings s = settings.settings();
        QCOMPARE(s.workDuration(), std::optional<double>(50));
        QVERIFY(!s.showsPanel(Settings::Panel::Task));
        QVERIFY(s.showsPanel(Settings::Panel::Today));
        QCOMPARE(s.miniModeRefactor(), 1.08);
        // The unknown code "tlh" is replaced in the record itself, not just when it is read.
        QCOMPARE(settings.record().value(QStringLiteral("language")).toString(),
                 QStringLiteral("system"));
        settings.set(&Settings::setWorkDuration, std::nullopt);
        // An emptied duration reads as no value; it does not fall back to the default 25.
        QCOMPARE(settings.settings().workDuration(), std::nullopt);
    }

    void resets()
    {
        StoreFixture f;
        SettingsStore settings(*f.store);
        // Moves values in durations, style and layout off their defaults, so that each partial
        // reset can be seen to leave the others alone.
        settings.set(&Settings::setWorkDuration, 45);
        settings.set(&Settings::setBreakDuration, 15);
        settings.set(&Settings::setBarLength, QStringLiteral("200px"));
        settings.set(&Settings::setLeftWidth, 180);

        settings.resetDurations();
        QCOMPARE(settings.settings().workDuration(), std::optional<double>(25));
        QCOMPARE(settings.settings().breakDuration(), std::optional<double>(5));
        QCOMPARE(settings.settings().barLength(), QStringLiteral("200px"));
        QCOMPARE(storedSettings(*f.store)[QStringLiteral("durations")],
                 QJsonValue(Settings::defaultDurations()));

        settings.resetStyle();
        QCOMPARE(storedSettings(*f.store)[QStringLiteral("style")],
                 QJsonValue(Settings::defaultStyle()));
        // leftWidth must come through both partial resets, because the check of resetSettings()
        // below counts on a layout value that still differs.
        QCOMPARE(settings.settings().leftWidth(), 180.0);

        // A reset of everything tells each group that changed, once.
        settings.set(&Settings::setKanbanSetting, QJsonArray());
        // Created after the kanban change so that its signal is not counted.
        GroupSpies spies(settings);
        settings.resetSettings();
        QCOMPARE(storedSettings(*f.store), Settings::defaults());
        // In the order timer, layout, sheet, general: durations and style are already back at
        // their defaults, so timer stays 0; leftWidth goes from 180 to its default and
        // kanbanSetting from empty to its default, giving one each; no general setting was
        // changed.
        QCOMPARE(spies.counts(), (QList<qsizetype>{0, 1, 1, 0}));
    }

    void aFailedSaveKeepsTheChangeInMemory()
    {
        StoreFixture f;
        SettingsStore settings(*f.store);
        // Comes after construction, because a first start writes the defaults and that write has
        // to succeed here: the last check expects them in the store.
        f.refuseWrites();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                                                "^Failed to save to localStorage: .+")));
        settings.set(&Settings::setWorkDuration, 35);
        QCOMPARE(settings.settings().workDuration(), std::optional<double>(35));
        // The store still holds the defaults while memory holds 35, so the two differ until a
        // later save succeeds.
        QCOMPARE(storedSettings(*f.store), Settings::defaults());
    }

    // If the write-back at load fails, the stored record is still what is used,
    // so the next change cannot replace the user's settings with defaults.
    void aFailedWriteBackKeepsWhatWasRead()
    {
        StoreFixture f;
        // The value 222 tells the user's record from the defaults; without it the test would pass
        // even if loading had fallen back to them.
        const QJsonObject mine = defaultsWith(QStringLiteral("leftWidth"), 222);
        // One member missing, so the completed record has to be written back.
        QJsonObject incomplete = mine;
        // The removed member had its default value, so the completed record must equal the one it
        // was taken from.
        incomplete.remove(QStringLiteral("miniModeRefactor"));
        f.put(StorageKeys::GLOBAL_SETTINGS, text(incomplete));
        // Between placing the record and constructing the store, so that the write that fails is
        // the write-back at load.
        f.refuseWrites();
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Error loading from storage - Key: globalSettings, Error: .+")));
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), mine);
    }

    void aCompleteRecordIsNotWrittenAgain()
    {
        StoreFixture f;
        // As another version may have written it: same members, other order and spacing.
        const QString stored = QStringLiteral(" ") + text(Settings::defaults());
        f.put(StorageKeys::GLOBAL_SETTINGS, stored);
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), Settings::defaults());
        // Compared as text, not as JSON: a rewrite from the parsed record would lose the leading
        // space, while an object comparison would not notice.
        QCOMPARE(storedText(*f.store, StorageKeys::GLOBAL_SETTINGS), stored);
    }

    // Builds Settings directly from a record, with no store, so it tests the typed reads by
    // themselves.
    void typedReadsTolerateWrongTypes()
    {
        QJsonObject odd = Settings::defaults();
        // The number is given as a string and breakDuration is left out. Both must read as no
        // value: the string "25" is not converted, and the missing member does not take the
        // default 5.
        odd.insert(QStringLiteral("durations"),
                   QJsonObject{{QStringLiteral("workDuration"), QStringLiteral("25")}});
        odd.insert(QStringLiteral("showToday"), QStringLiteral("yes"));
        odd.insert(QStringLiteral("miniModeRefactor"), 0);
        odd.insert(QStringLiteral("lastDesktopScheme"), QStringLiteral("sepia"));
        const Settings s(odd);
        QCOMPARE(s.lastDesktopDark(), std::nullopt);
        QCOMPARE(s.workDuration(), std::nullopt);
        QCOMPARE(s.breakDuration(), std::nullopt);
        // A panel setting that is not a boolean counts as shown, so a damaged record does not hide
        // a panel.
        QCOMPARE(s.showsPanel(Settings::Panel::Today), true);
        // A stored 0 is a number but reads as 1.0, so the reader checks the value as well as the
        // type.
        QCOMPARE(s.miniModeRefactor(), 1.0);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestSettingsStore)
#include "TestSettingsStore.moc"
