#include "EmbeddedResources.h"
#include "FindChild.h"
#include "HostileNotes.h"
#include "TestMain.h"
#include "core/review/SearchIndex.h"
#include "ui/review/SearchCard.h"
#include "ui/today/MarkdownBrowser.h"
#include "ui/today/TaskRecord.h"

#include <QApplication>
#include <QTextBrowser>

using namespace hourbloom;
using namespace hourbloom::ui;

// Notes written to make rendering slow are shown in full, in the task panel
// and on a search card. CTest runs each with a time limit that only catches
// a hang; how fast they show is measured by the benchmark.
class TestHostileNotes final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void shownInFull_data()
    {
        QTest::addColumn<QString>("note");
        for (const HostileNote& note : hostileNotes()) {
            QTest::newRow(note.key) << note.text;
        }
    }
    void shownInFull()
    {
        QFETCH(QString, note);
        TaskRecord record;
        record.resize(500, 600);
        record.show();
        record.setTask(1, note);
        auto& display = child<MarkdownBrowser>(record, QStringLiteral("renderedDescription"));
        QTRY_VERIFY_WITH_TIMEOUT(display.property("complete").toBool(), 240'000);
        const QString shown = display.toPlainText().trimmed();
        QVERIFY(shown.endsWith(note.trimmed().right(1)));

        SearchCard card(search::notesHtml(note), QStringLiteral("x"));
        card.show();
        // A long note's beginning, and a line that says so.
        QVERIFY(child<QTextBrowser>(card, QStringLiteral("cardText"))
                    .toPlainText()
                    .contains(u"只显示开头"));
    }
};

HOURBLOOM_TEST_MAIN(TestHostileNotes, QApplication)
#include "TestHostileNotes.moc"
