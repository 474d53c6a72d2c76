/*
 * Checks the plain functions the update rules are made of: comparing versions, reading a release's
 * tag and an update manifest from JSON, and sorting error texts into kinds. They need no host or
 * event loop, so each test passes in text and compares the result. The error that readManifest
 * writes is also fed to classifyCheckFailure and missingPlatform, since those two recognise
 * failures by their wording and a changed sentence would break the link.
 */
#include "TestMain.h"
#include "core/shell/UpdateRules.h"

using namespace hourbloom;
using namespace hourbloom::updates;

class TestUpdateRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versions_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        // Where the remote version stands against the local one, as gapText's word, so that a
        // failing row prints something readable.
        QTest::addColumn<QString>("gap");
        QTest::newRow("same, tag with v") << "0.3.2"
                                          << "v0.3.2"
                                          << "equal";
        QTest::newRow("newer patch") << "0.3.2"
                                     << "v0.3.5"
                                     << "patch";
        QTest::newRow("newer minor") << "0.3.2"
                                     << "v0.4.0"
                                     << "minor";
        QTest::newRow("newer major") << "0.3.2"
                                     << "v1.0.0"
                                     << "major";
        QTest::newRow("older, no v") << "0.3.2"
                                     << "0.2.9"
                                     << "lower";
        // Parts that are absent count as 0, so v0.3 is read as 0.3.0.
        QTest::newRow("short tag padded") << "0.3.0"
                                          << "v0.3"
                                          << "equal";
        QTest::newRow("local with v too") << "v0.3.2"
                                          << "0.3.3"
                                          << "patch";
        // After one v is dropped the first part is "v0", which is no number and counts as equal.
        // The second part then decides, 4 against 3.
        QTest::newRow("only one v dropped") << "0.3.2"
                                            << "vv0.4.0"
                                            << "minor";
        // "x" is no number, so it is taken as equal to 3 and the comparison goes on: 9 against 2
        // makes a patch.
        QTest::newRow("words count as equal") << "0.3.2"
                                              << "v0.x.9"
                                              << "patch";
        // The last part is "2-beta" as a whole, not 2 with a suffix, so it counts as equal
        // whatever the number in it.
        QTest::newRow("suffix part counts as equal") << "0.3.2"
                                                     << "v0.3.2-beta"
                                                     << "equal";
        // Nothing is left to compare but padding, and its 0 in the second place is below 3.
        QTest::newRow("empty tag") << "0.3.2"
                                   << ""
                                   << "lower";
        QTest::newRow("fourth part ignored") << "0.3.2"
                                             << "0.3.2.9"
                                             << "equal";
        // The first part that differs settles it: 1 is above 0, and the larger 9s after it are not
        // looked at.
        QTest::newRow("larger first wins over later parts") << "1.0.0"
                                                            << "0.9.9"
                                                            << "lower";
    }
    void versions()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(QString, gap);
        // The order of the arguments matters: swapped, a newer release would come out as lower.
        QCOMPARE(gapText(compareVersions(local, remote)), gap);
    }

    void releaseTags_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("tag"); // "-" for unknown
        // Whether an error text is expected, which is not the same as finding no tag.
        QTest::addColumn<bool>("fails");
        // With both fields present, tag_name wins; name is only the fallback in the next row.
        QTest::newRow("tag_name") << QByteArray(R"({"tag_name":"v0.4.0","name":"Spring"})")
                                  << "v0.4.0" << false;
        QTest::newRow("name only") << QByteArray(R"({"name":"v0.3.9"})") << "v0.3.9" << false;
        // A readable object without a usable tag gives no tag and also no error. The next row
        // treats a tag that is a number the same way.
        QTest::newRow("neither") << QByteArray(R"({"id":7})") << "-" << false;
        QTest::newRow("tag not text") << QByteArray(R"({"tag_name":4})") << "-" << false;
        // This is valid JSON but not an object, so it counts as a failure just like text that is
        // no JSON at all.
        QTest::newRow("a list") << QByteArray("[]") << "-" << true;
        QTest::newRow("not JSON") << QByteArray("<html>") << "-" << true;
    }
    void releaseTags()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, tag);
        QFETCH(bool, fails);
        QString error;
        const std::optional<QString> read = releaseTag(json, &error);
        QCOMPARE(read.value_or(QStringLiteral("-")), tag);
        QCOMPARE(!error.isEmpty(), fails);
    }

    void manifests()
    {
        const QByteArray json = R"({"version":"0.4.0","notes":"Faster","pub_date":"2026-12-01",
            "platforms":{"linux-x86_64":{"url":"https://example.org/a.AppImage","signature":"c2ln"}}})";
        QString error;
        const std::optional<Manifest> found =
            readManifest(json, QStringLiteral("linux-x86_64"), &error);
        // Stops the test with the parser's own message before found is dereferenced below.
        QVERIFY2(found, qPrintable(error));
        QCOMPARE(found->version, QStringLiteral("0.4.0"));
        QCOMPARE(found->notes, QStringLiteral("Faster"));
        QCOMPARE(found->url, QStringLiteral("https://example.org/a.AppImage"));
        QCOMPARE(found->signature, QStringLiteral("c2ln"));

        // The same manifest is fine for one platform and an error for another, so the key decides
        // and not the JSON alone.
        QVERIFY(!readManifest(json, QStringLiteral("darwin-aarch64"), &error));
        QCOMPARE(error, QStringLiteral("the platform `darwin-aarch64` was not found on the "
                                       "response `platforms` object"));
        // What the check makes of that text.
        QCOMPARE(classifyCheckFailure(error, {}), CheckFailure::PlatformMissing);
        // The name is read back from between the backquotes of the message.
        QCOMPARE(missingPlatform(error).value_or(QString()), QStringLiteral("darwin-aarch64"));

        // Both the version and the platform are absent here, and the error has to name the
        // version.
        QVERIFY(!readManifest(R"({"platforms":{}})", QStringLiteral("linux-x86_64"), &error));
        QVERIFY(error.contains(QStringLiteral("version")));
        QVERIFY(!readManifest("{", QStringLiteral("linux-x86_64"), &error));
        // The key has to take the form of the manifest's entries, such as linux-x86_64, or no
        // platform would ever be found.
        QVERIFY(platformKey().contains(u'-'));
    }

    void checkFailures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        // The platform named in the text, or a dash where none can be read.
        QTest::addColumn<QString>("platform");
        // The kind is recognised without the backquotes, but the name is not: such a text is
        // PlatformMissing and still yields no platform.
        QTest::newRow("platform missing, no quotes")
            << "the platform was not found on the response platforms object"
            << int(CheckFailure::PlatformMissing) << "-";
        QTest::newRow("request") << "error sending request for url (https://x): refused"
                                 << int(CheckFailure::Network) << "-";
        QTest::newRow("timeout") << "operation timed out (timeout)" << int(CheckFailure::Network)
                                 << "-";
        QTest::newRow("release address")
            << "GET /repos/a/b/releases/latest failed" << int(CheckFailure::Network) << "-";
        // This text counts as a network failure because it contains the host name that the test
        // passes as the second argument.
        QTest::newRow("code host name")
            << "api.github.com said no" << int(CheckFailure::Network) << "-";
        // The server did answer, so an HTTP status is not a network failure.
        QTest::newRow("HTTP status")
            << "HTTP 500: Internal Server Error" << int(CheckFailure::Other) << "-";
    }
    void checkFailures()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, platform);
        QCOMPARE(int(classifyCheckFailure(text, QStringLiteral("api.github.com"))), kind);
        QCOMPARE(missingPlatform(text).value_or(QStringLiteral("-")), platform);
    }

    void downloadFailures()
    {
        // A message about a missing function means the two sides do not fit together, which is
        // kept apart from a broken connection.
        QCOMPARE(classifyDownloadFailure(QStringLiteral("x.onDownloadProgress is not a function")),
                 DownloadFailure::Incompatible);
        QCOMPARE(classifyDownloadFailure(QStringLiteral("error sending request for url")),
                 DownloadFailure::Network);
        // The word "refused" must not turn this into a network failure, since a retry offered for
        // a package with a wrong signature would mislead.
        QCOMPARE(classifyDownloadFailure(
                     QStringLiteral("refused the package: the package does not match its "
                                    "signature; nothing was installed")),
                 DownloadFailure::Other);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestUpdateRules)
#include "TestUpdateRules.moc"
