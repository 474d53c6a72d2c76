/*
 * Hands sound requests from the caller to an engine that lives on its own thread. The engine is
 * made on first use without a lock, so calls are expected from one thread; requests then run in
 * the order they were posted.
 */
#include "app/audio/MixerAudioOutput.h"

#include "app/audio/AudioEngine.h"

namespace hourbloom::audio {

AudioEngine& MixerAudioOutput::engine()
{
    if (!m_engine) {
        m_engine = new AudioEngine;
        m_thread.setObjectName(QStringLiteral("audio"));
        m_engine->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_engine, &QObject::deleteLater);
        m_thread.start();
    }
    return *m_engine;
}

MixerAudioOutput::~MixerAudioOutput()
{
    if (!m_engine) {
        return;
    }
    m_thread.quit();
    // A sound system that hangs must not keep the program from closing.
    if (!m_thread.wait(3000)) {
        m_thread.terminate();
        m_thread.wait(1000);
    }
}

// True means the request was posted, not that it sounded; `error` is left untouched.
bool MixerAudioOutput::playCue(SoundId id, QString*)
{
    AudioEngine* target = &engine();
    QMetaObject::invokeMethod(target, [target, id] { target->playCue(id); });
    return true;
}

bool MixerAudioOutput::startLoop(SoundId track, double volume, QString*)
{
    AudioEngine* target = &engine();
    QMetaObject::invokeMethod(target,
                              [target, track, volume] { target->startLoop(track, volume); });
    return true;
}

void MixerAudioOutput::stopLoop()
{
    // Goes round engine(), which would start the thread just to stop nothing.
    if (m_engine) {
        QMetaObject::invokeMethod(m_engine, [target = m_engine] { target->stopLoop(); });
    }
}

} // namespace hourbloom::audio
