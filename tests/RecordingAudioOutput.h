/*
 * Keeps a list of sound events in the order they were requested, for a test to compare as text.
 * Requests that are told to fail leave an error and no event.
 */
#pragma once

#include "core/timer/AudioOutput.h"

#include <QStringList>

// Writes down what would have been heard: "cue work_start", "loop work_tick 1", "stop".
class RecordingAudioOutput final : public hourbloom::AudioOutput
{
public:
    QStringList events;
    bool failCues = false;
    bool failLoops = false;

    bool playCue(hourbloom::SoundId id, QString* error) override
    {
        // A refused cue is not recorded, since nothing would be heard. The message is written
        // straight through `error`, so callers must pass a valid pointer.
        if (failCues) {
            *error = QStringLiteral("no device");
            return false;
        }
        events.append(QStringLiteral("cue ") + hourbloom::soundIdText(id));
        return true;
    }
    bool startLoop(hourbloom::SoundId track, double volume, QString* error) override
    {
        if (failLoops) {
            *error = QStringLiteral("no device");
            return false;
        }
        // The volume is written in its short form: 1.0 gives "1" and 0.5 gives "0.5".
        events.append(QStringLiteral("loop %1 %2").arg(hourbloom::soundIdText(track)).arg(volume));
        return true;
    }
    // Recorded on every call, even when no loop was started before.
    void stopLoop() override { events.append(QStringLiteral("stop")); }

    QStringList take() { return std::exchange(events, {}); }
};
