/*
 * Runs LinkOpener over a table of addresses and checks both its answer and what reaches the
 * function it hands URLs to. That function is a lambda that records each URL in handed and reports
 * success, so the test itself launches nothing.
 */
#include "TestMain.h"
#include "app/LinkOpener.h"

using namespace hourbloom;

class TestLinkOpener final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyWebMailAndPhoneAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << QStringLiteral("https://example.org/guide") << true;
        QTest::newRow("http") << QStringLiteral("http://example.org") << true;
        QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://example.org") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:someone@example.org") << true;
        QTest::newRow("tel") << QStringLiteral("tel:+4930123456") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("bare path") << QStringLiteral("/usr/bin/xterm") << false;
        QTest::newRow("relative") << QStringLiteral("guide.html") << false;
        // Three slashes leave the host empty and make /x the path, so an accepted scheme alone is
        // not enough.
        QTest::newRow("http without a host") << QStringLiteral("http:///x") << false;
        QTest::newRow("custom scheme") << QStringLiteral("steam://run/1") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void onlyWebMailAndPhoneAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QList<QUrl> handed;
        const LinkOpener opener([&](const QUrl& url) {
            handed.append(url);
            return true;
        });
        if (!opens) {
            // Has to be registered before open() runs; QtTest fails the row if no matching warning
            // arrives.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Refused to open")));
        }
        const QUrl url(address);
        QCOMPARE(opener.open(url), opens);
        // A refused address leaves handed empty; an accepted one arrives exactly once and
        // unchanged.
        QCOMPARE(handed, opens ? QList<QUrl>{url} : QList<QUrl>{});
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestLinkOpener)
#include "TestLinkOpener.moc"
