/*
 * Runs the update host against a local HTTP server and a throwaway signing key, and checks which
 * answers it accepts, what it reports on failure and what it does to the installed file. A fixture
 * writes a small installed program into a temporary directory and points the configuration at the
 * server. Its helpers build a host, start one request and spin the event loop until the callback
 * has stored a result. A test therefore has to change the configuration and the served replies
 * before it calls a helper. The tests then compare the result, the server's request log and the
 * files on disk.
 */
#include "LoopbackServer.h"
#include "MinisignSigner.h"
#include "TestMain.h"
#include "app/NetworkUpdateHost.h"

#include <QTemporaryDir>

using namespace hourbloom;

namespace {

const QByteArray oldApp = "#!/bin/sh\necho the installed version\n";
// 31 bytes repeated 2000 times gives 62000 bytes, against 37 for the old program, so the two
// cannot be mistaken for each other and the size limit test has an exact number to work from.
const QByteArray newApp = QByteArray("#!/bin/sh\necho the new version\n").repeated(2000);

// The service against a loopback server, with an "AppImage" to replace.
struct Service
{
    LoopbackServer server;
    MinisignSigner signer;
    QTemporaryDir dir;
    // Kept apart from config.installTarget, which some tests redirect or clear: installed() still
    // reads the original file then and can show that it was left alone.
    QString target;
    // Each helper passes this to a new host when it is called, so edits made after construction
    // but before the call take effect.
    UpdateConfig config;
    QObject context;

    Service()
    {
        target = dir.filePath(QStringLiteral("Hourbloom.AppImage"));
        QFile file(target);
        file.open(QIODevice::WriteOnly);
        file.write(oldApp);
        file.close();
        // A newly created file has no execute bits. Owner and group execute are set here so that
        // the replacement test can check that both survive the swap.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        config.appVersion = QStringLiteral("0.3.2");
        config.releaseUrl = server.url("/repos/o/r/releases/latest");
        config.manifestUrl = server.url("/latest.json");
        config.publicKey = signer.publicKeyLine();
        config.platform = QStringLiteral("linux-x86_64");
        config.installTarget = target;
        // Far below the 5000 ms the helpers wait, so a silent server produces the host's own
        // timeout answer before the helper gives up.
        config.timeoutMs = 400;
        config.allowLoopbackHttp = true;
    }

    // Returns nullopt only if the callback did not run within 5 seconds. A failed request still
    // yields an answer with its error set, so tests check for an answer first and look at the
    // error afterwards.
    std::optional<ReleaseAnswer> release()
    {
        NetworkUpdateHost host(config);
        std::optional<ReleaseAnswer> got;
        host.fetchLatestRelease(&context, [&](const ReleaseAnswer& a) { got = a; });
        (void)QTest::qWaitFor([&] { return got.has_value(); }, 5000);
        return got;
    }

    std::optional<UpdateCheckAnswer> check()
    {
        NetworkUpdateHost host(config);
        std::optional<UpdateCheckAnswer> got;
        host.checkForUpdate(&context, [&](const UpdateCheckAnswer& a) { got = a; });
        (void)QTest::qWaitFor([&] { return got.has_value(); }, 5000);
        return got;
    }

    // Serves `package` and installs it under the given signature file text.
    std::optional<InstallOutcome> install(const QByteArray& package,
                                          const QByteArray& signatureFile)
    {
        server.set("/app.AppImage", {200, "OK", package, {}, false, false, {}});
        FoundUpdate update;
        update.version = QStringLiteral("0.4.0");
        update.manifest.version = update.version;
        update.manifest.url = server.url("/app.AppImage").toString();
        // The manifest field holds the whole signature file, line breaks included, encoded once
        // more as Base64.
        update.manifest.signature = QString::fromLatin1(signatureFile.toBase64());
        NetworkUpdateHost host(config);
        std::optional<InstallOutcome> got;
        host.downloadAndInstall(update, &context, [&](const InstallOutcome& o) { got = o; });
        (void)QTest::qWaitFor([&] { return got.has_value(); }, 5000);
        return got;
    }

    QByteArray installed() const
    {
        QFile file(target);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    QStringList filesBeside() const
    {
        // Hidden files are listed too, so a leftover temporary file with a leading dot would also
        // be noticed.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

// Slots ending in _data supply the rows for the slot of the same name. Every test builds its own
// Service, so no server state or file carries over from one row to the next.
class TestUpdateService final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releaseAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Empty for a plain reply, "silent" or "truncated" for a misbehaving server, and the
        // redirect target in the 302 rows.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("tag");   // "-" for unknown
        QTest::addColumn<QString>("error"); // a part of it
        QTest::newRow("tag_name") << 200 << QByteArray(R"({"tag_name":"v0.4.0"})") << ""
                                  << "v0.4.0"
                                  << "";
        QTest::newRow("name only") << 200 << QByteArray(R"({"name":"v0.3.9"})") << ""
                                   << "v0.3.9"
                                   << "";
        // A valid object without a tag is no failure: the tag stays unknown and the empty error
        // column demands that ok() holds.
        QTest::newRow("neither") << 200 << QByteArray("{}") << ""
                                 << "-"
                                 << "";
        QTest::newRow("not found") << 404 << QByteArray("{}") << ""
                                   << "-"
                                   << "HTTP 404: Not Found";
        QTest::newRow("server error") << 500 << QByteArray("{}") << ""
                                      << "-"
                                      << "HTTP 500: Internal Server Error";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << ""
                                  << "-"
                                  << "not JSON";
        QTest::newRow("no answer in time") << 200 << QByteArray() << "silent"
                                           << "-"
                                           << "timeout";
        QTest::newRow("cut short") << 200 << QByteArray(R"({"tag_name":)") << "truncated"
                                   << "-"
                                   << "error sending request";
        QTest::newRow("redirect to plain http")
            << 302 << QByteArray() << "http://example.com/latest"
            << "-"
            << "refused a redirect";
        // The expected tag comes from the reply the test registers under /moved, not from this
        // row's empty body.
        QTest::newRow("redirect on the same server") << 302 << QByteArray() << "/moved"
                                                     << "v0.5.0"
                                                     << "";
    }
    void releaseAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mode);
        QFETCH(QString, tag);
        QFETCH(QString, error);
        Service s;
        // The reason phrase has to follow the status, because the error rows expect it in the
        // message, as in "HTTP 404: Not Found".
        LoopbackServer::Reply reply{status,
                                    status == 200   ? "OK"
                                    : status == 404 ? "Not Found"
                                    : status == 302 ? "Found"
                                                    : "Internal Server Error",
                                    body,
                                    {},
                                    mode == u"silent",
                                    mode == u"truncated",
                                    {}};
        // A mode starting with a slash becomes a full URL on the loopback server; anything else is
        // sent as the location unchanged.
        if (status == 302) {
            reply.location =
                mode.startsWith(u'/') ? s.server.url(mode.toLatin1()).toEncoded() : mode.toLatin1();
            s.server.set("/moved", {200, "OK", R"({"tag_name":"v0.5.0"})", {}, false, false, {}});
        }
        s.server.set("/repos/o/r/releases/latest", reply);
        const std::optional<ReleaseAnswer> answer = s.release();
        QVERIFY(answer);
        QCOMPARE(answer->tag.value_or(QStringLiteral("-")), tag);
        // Rows without an expected error require success; the others need only contain the given
        // part, which leaves the rest of the wording free.
        QVERIFY2(error.isEmpty() ? answer->ok() : answer->error.contains(error),
                 qPrintable(answer->error));
        // Takes the first request because a followed redirect adds a second one. The entry joins
        // the path and the requested media type.
        QCOMPARE(s.server.requests.first(),
                 QByteArray("/repos/o/r/releases/latest application/vnd.github.v3+json"));
    }

    void onlyHttpsLeavesTheMachine()
    {
        Service s;
        // The fixture allows plain http for loopback, and this shows that the permission does not
        // extend to another host name.
        s.config.releaseUrl = QUrl(QStringLiteral("http://example.com/releases/latest"));
        std::optional<ReleaseAnswer> answer = s.release();
        QVERIFY(answer);
        QVERIFY2(answer->error.contains(QStringLiteral("only https")), qPrintable(answer->error));

        // A closed port: the request itself fails.
        Service closed;
        // Loopback http passes the scheme rule, so the error must come from the connection and not
        // from the "only https" refusal.
        closed.config.releaseUrl = QUrl(QStringLiteral("http://127.0.0.1:1/latest"));
        answer = closed.release();
        QVERIFY(answer);
        QVERIFY2(answer->error.startsWith(QStringLiteral("error sending request")),
                 qPrintable(answer->error));
    }

    void theManifestSaysWhetherThereIsAnUpdate_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("version"); // "-" for none
        QTest::addColumn<QString>("error");
        // The platform key must equal config.platform; the last row leaves it out to provoke the
        // lookup error.
        const QByteArray entry =
            R"("platforms":{"linux-x86_64":{"url":"https://x/a","signature":"c"}})";
        QTest::newRow("newer") << QByteArray(R"({"version":"0.4.0","notes":"N",)" + entry + "}")
                               << "0.4.0"
                               << "";
        // The leading "v" does not disturb the comparison with 0.3.2, and the version is reported
        // with it still in place.
        QTest::newRow("newer patch")
            << QByteArray(R"({"version":"v0.3.3",)" + entry + "}") << "v0.3.3"
            << "";
        QTest::newRow("same") << QByteArray(R"({"version":"0.3.2",)" + entry + "}") << "-"
                              << "";
        QTest::newRow("older") << QByteArray(R"({"version":"0.3.1",)" + entry + "}") << "-"
                               << "";
        QTest::newRow("no entry for this system")
            << QByteArray(R"({"version":"0.4.0","platforms":{"windows-x86_64":{"url":"u"}}})")
            << "-"
            << "the platform `linux-x86_64` was not found on the response `platforms` object";
    }
    void theManifestSaysWhetherThereIsAnUpdate()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, version);
        QFETCH(QString, error);
        Service s;
        s.server.set("/latest.json", {200, "OK", manifest, {}, false, false, {}});
        const std::optional<UpdateCheckAnswer> answer = s.check();
        QVERIFY(answer);
        // Compared in full, so the rows for the same and an older version also prove that having
        // no update is not an error.
        QCOMPARE(answer->error, error);
        QCOMPARE(answer->update ? answer->update->version : QStringLiteral("-"), version);
        // Only the "newer" row has this version, and it is the only one with notes, which arrive
        // as the update's body.
        if (version == u"0.4.0") {
            QCOMPARE(answer->update->body, QStringLiteral("N"));
            QCOMPARE(answer->update->manifest.url, QStringLiteral("https://x/a"));
        }
    }

    void aSignedPackageReplacesTheAppImage_data()
    {
        QTest::addColumn<bool>("prehashed");
        QTest::newRow("prehashed (ED)") << true;
        QTest::newRow("legacy (Ed)") << false;
    }
    void aSignedPackageReplacesTheAppImage()
    {
        QFETCH(bool, prehashed);
        Service s;
        const std::optional<InstallOutcome> outcome =
            s.install(newApp, s.signer.signatureFile(newApp, prehashed));
        QVERIFY(outcome);
        QVERIFY2(outcome->kind == InstallOutcome::Kind::Installed, qPrintable(outcome->error));
        QCOMPARE(s.installed(), newApp);
        QVERIFY(QFileInfo(s.target).permissions().testFlag(QFileDevice::ExeOwner));
        QVERIFY(QFileInfo(s.target).permissions().testFlag(QFileDevice::ExeGroup));
        QCOMPARE(s.filesBeside(), QStringList{QStringLiteral("Hourbloom.AppImage")});
    }

    // Every package that does not check out leaves the installed file as it was.
    void refusedPackagesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("tampered package") << "tampered"
                                          << "does not match its signature";
        QTest::newRow("another key") << "other key"
                                     << "signed with another key";
        QTest::newRow("wrong key id") << "key id"
                                      << "signed with another key";
        QTest::newRow("changed trusted comment") << "comment"
                                                 << "trusted comment";
        QTest::newRow("truncated signature") << "truncated"
                                             << "not a minisign signature";
        QTest::newRow("damaged signature line") << "damaged"
                                                << "damaged";
        QTest::newRow("no signature") << "none"
                                      << "has no signature";
        QTest::newRow("not Base64") << "base64"
                                    << "not Base64";
        QTest::newRow("too large") << "large"
                                   << "larger than";
        QTest::newRow("no public key in the build") << "no key"
                                                    << "no update public key";
        QTest::newRow("package missing") << "404"
                                         << "HTTP 404";
    }
    void refusedPackagesChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Service s;
        // Starts from a package and signature that match; each branch then spoils one thing, so
        // the reason reported can be tied to that change.
        QByteArray package = newApp;
        QByteArray signature = s.signer.signatureFile(newApp);
        if (kind == u"tampered") {
            package[100] = 'X';
        } else if (kind == u"other key") {
            signature = MinisignSigner().signatureFile(newApp);
        } else if (kind == u"key id") {
            MinisignSigner sameKeyOtherId = s.signer;
            // Flipping the lowest bit always changes the byte, so the id is certain to differ
            // while the rest of the signer is an unchanged copy.
            sameKeyOtherId.keyId[0] = char(sameKeyOtherId.keyId[0] ^ 1);
            signature = sameKeyOtherId.signatureFile(newApp);
        } else if (kind == u"comment") {
            // The package bytes and their own signature still match; only the text covered by
            // minisign's second signature has changed.
            signature.replace("timestamp:1765800000", "timestamp:1765800001");
        } else if (kind == u"truncated") {
            signature = signature.left(signature.indexOf("trusted comment"));
        } else if (kind == u"damaged") {
            QList<QByteArray> lines = signature.split('\n');
            // Dropping 8 characters removes two whole Base64 groups, so the line still decodes but
            // is too short: a minisign signature line goes from 100 characters to 92, or 74 bytes
            // to 69.
            lines[1].chop(8);
            signature = lines.join('\n');
        } else if (kind == u"large") {
            // One byte under the package size, 61999 against 62000, so the limit is tested right
            // at its edge.
            s.config.maxPackageBytes = newApp.size() - 1;
        } else if (kind == u"no key") {
            s.config.publicKey.clear();
        }
        std::optional<InstallOutcome> outcome;
        // install() would encode "@@@" into valid Base64, so these kinds fill the manifest
        // directly. The package is not served either, so the expected reason has to come from the
        // signature field.
        if (kind == u"none" || kind == u"base64") {
            FoundUpdate update;
            update.version = QStringLiteral("0.4.0");
            update.manifest.url = s.server.url("/app.AppImage").toString();
            update.manifest.signature = kind == u"none" ? QString() : QStringLiteral("@@@");
            NetworkUpdateHost host(s.config);
            host.downloadAndInstall(update, &s.context,
                                    [&](const InstallOutcome& o) { outcome = o; });
            QTRY_VERIFY(outcome);
        } else if (kind == u"404") {
            FoundUpdate update;
            update.manifest.url = s.server.url("/nothing-here").toString();
            update.manifest.signature = QString::fromLatin1(signature.toBase64());
            NetworkUpdateHost host(s.config);
            host.downloadAndInstall(update, &s.context,
                                    [&](const InstallOutcome& o) { outcome = o; });
            QTRY_VERIFY(outcome);
        } else {
            outcome = s.install(package, signature);
        }
        QVERIFY(outcome);
        QCOMPARE(outcome->kind, InstallOutcome::Kind::Failed);
        // Checking the reason as well as the failure keeps a row from passing because of some
        // unrelated error.
        QVERIFY2(outcome->error.contains(reason), qPrintable(outcome->error));
        QCOMPARE(s.installed(), oldApp);
        QCOMPARE(s.filesBeside(), QStringList{QStringLiteral("Hourbloom.AppImage")});
    }

    // Where the package is an installer (Windows), it runs once it checked
    // out, in the build's install mode; one that does not check out never runs.
    void aVerifiedInstallerIsStarted_data()
    {
        QTest::addColumn<bool>("tampered");
        QTest::newRow("signed") << false;
        QTest::newRow("tampered") << true;
    }
    void aVerifiedInstallerIsStarted()
    {
        QFETCH(bool, tampered);
        Service s;
        const QString marker = s.dir.filePath(QStringLiteral("ran"));
        s.config.installTarget = s.dir.filePath(QStringLiteral("setup"));
        s.config.runInstaller = true;
        // The script writes its arguments to the marker file, so the marker shows both that it ran
        // and how it was called.
        const QByteArray installer = "#!/bin/sh\necho \"$@\" > '" + marker.toUtf8() + "'\n";
        QByteArray served = installer;
        if (tampered) {
            // The replacement has the same length, so the size gives nothing away. The redirection
            // stays, so the altered script would still create the marker if it ran.
            served.replace("echo", "eval");
        }
        const std::optional<InstallOutcome> outcome =
            s.install(served, s.signer.signatureFile(installer));
        QVERIFY(outcome);
        if (tampered) {
            QCOMPARE(outcome->kind, InstallOutcome::Kind::Failed);
            // A started process would run on its own, so the test allows it time to leave a marker
            // before concluding that nothing ran.
            QTest::qWait(200);
            QVERIFY(!QFile::exists(marker));
            QVERIFY(!QFile::exists(s.config.installTarget));
            return;
        }
        QVERIFY2(outcome->kind == InstallOutcome::Kind::Installed, qPrintable(outcome->error));
        // Gives an empty array while the marker is missing, which lets the check below retry: the
        // outcome can arrive before the script has written its line.
        const auto arguments = [&marker] {
            QFile ran(marker);
            return ran.open(QIODevice::ReadOnly) ? ran.readAll().trimmed() : QByteArray();
        };
        QTRY_COMPARE(arguments(), QByteArray("/PASSIVE"));
    }

    void withoutAnAppImageThePackageManagerUpdates()
    {
        Service s;
        s.config.installTarget.clear();
        const std::optional<InstallOutcome> outcome =
            s.install(newApp, s.signer.signatureFile(newApp));
        QVERIFY(outcome);
        QCOMPARE(outcome->kind, InstallOutcome::Kind::NotInstallable);
        // install() did register the package, so an empty log proves the host decided before any
        // download.
        QVERIFY(s.server.requests.isEmpty());
        QCOMPARE(s.installed(), oldApp);
    }
};

// The Q_OBJECT class is defined in a source file, so the .moc include has to follow it to bring in
// its meta-object code.
HOURBLOOM_CORE_TEST_MAIN(TestUpdateService)
#include "TestUpdateService.moc"
