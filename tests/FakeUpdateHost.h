/*
 * Stands in for the update service without any network. A test sets the answer fields, runs the
 * code, lets the event loop turn and then compares the counters. Each of the three asynchronous
 * requests counts itself at once and delivers its answer through a zero timer, so callers meet the
 * same order as with a real service: the call returns first, the callback comes later.
 */
#pragma once

#include "core/shell/UpdateHost.h"

#include <QTimer>

// An update service that answers what the test set, a turn of the event loop
// later, and counts what it was asked.
struct FakeUpdateHost final : hourbloom::UpdateHost
{
    bool isAvailable = true;
    QString version = QStringLiteral("0.3.2");
    hourbloom::ReleaseAnswer release;
    hourbloom::UpdateCheckAnswer check;
    hourbloom::InstallOutcome install{hourbloom::InstallOutcome::Kind::Installed, {}};
    int releaseReads = 0;
    int checks = 0;
    int installs = 0;
    int restarts = 0;

    bool available() const override { return isAvailable; }
    QString appVersion() const override { return version; }
    void fetchLatestRelease(QObject* context,
                            std::function<void(const hourbloom::ReleaseAnswer&)> done) override
    {
        ++releaseReads;
        // The answer is copied when the request is made, so changing `release` afterwards affects
        // only the next request. The timer is tied to `context`: if that object is destroyed
        // first, `done` is never called.
        QTimer::singleShot(0, context,
                           [done = std::move(done), answer = release] { done(answer); });
    }
    void checkForUpdate(QObject* context,
                        std::function<void(const hourbloom::UpdateCheckAnswer&)> done) override
    {
        ++checks;
        QTimer::singleShot(0, context, [done = std::move(done), answer = check] { done(answer); });
    }
    // The update passed in is ignored; the outcome depends on `install` alone, which reports
    // success unless a test changes it.
    void downloadAndInstall(const hourbloom::FoundUpdate&, QObject* context,
                            std::function<void(const hourbloom::InstallOutcome&)> done) override
    {
        ++installs;
        QTimer::singleShot(0, context,
                           [done = std::move(done), outcome = install] { done(outcome); });
    }
    bool restart() override
    {
        ++restarts;
        return true;
    }
    QString releaseHost() const override { return QStringLiteral("api.github.com"); }

    // Builds an update to put into an answer. The version goes into both the update and its
    // manifest, so update("0.4.0") yields "0.4.0" in the two places and an empty body.
    static hourbloom::FoundUpdate update(const QString& version, const QString& body = {})
    {
        hourbloom::FoundUpdate found;
        found.version = version;
        found.body = body;
        found.manifest.version = version;
        found.manifest.url = QStringLiteral("https://example.org/p");
        return found;
    }
};
