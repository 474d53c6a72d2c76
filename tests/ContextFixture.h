/*
 * Opens an AppContext for a test and keeps plain pointers to the clock and sound output handed
 * over to it, so that a test can steer the one and read the other.
 */
#pragma once

#include "RecordingAudioOutput.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"

#include <QtTest>

// A whole application context on an in-memory store, a hand-moved clock and a
// recording sound output.
struct ContextFixture
{
    // Both pointers are borrowed: the objects were moved into `context`, so neither may be used
    // after it is reset.
    hourbloom::ManualClock* clock = nullptr;
    RecordingAudioOutput* audio = nullptr;
    std::unique_ptr<hourbloom::AppContext> context;

    explicit ContextFixture(qint64 nowMs = 1'765'800'000'000)
    {
        auto ownedClock = std::make_unique<hourbloom::ManualClock>(nowMs);
        // Taken before the move below, which leaves `ownedClock` null.
        clock = ownedClock.get();
        QString error;
        context =
            hourbloom::AppContext::open(QStringLiteral(":memory:"), std::move(ownedClock), &error);
        Q_ASSERT(context);
        auto ownedAudio = std::make_unique<RecordingAudioOutput>();
        audio = ownedAudio.get();
        context->setAudioOutput(std::move(ownedAudio));
    }
};
