#include "MixerAudioOutput.h"

#include "AudioEngine.h"

namespace hourbloom::audio {

MixerAudioOutput::MixerAudioOutput() : m_engine(new AudioEngine)
{
    m_thread.setObjectName(QStringLiteral("audio"));
    m_engine->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_engine, &QObject::deleteLater);
    m_thread.start();
}

MixerAudioOutput::~MixerAudioOutput()
{
    m_thread.quit();
    // A sound system that hangs must not keep the program from closing.
    if (!m_thread.wait(3000)) {
        m_thread.terminate();
        m_thread.wait(1000);
    }
}

bool MixerAudioOutput::playCue(SoundId id, QString*)
{
    QMetaObject::invokeMethod(m_engine, [engine = m_engine, id] { engine->playCue(id); });
    return true;
}

bool MixerAudioOutput::startLoop(SoundId track, double volume, QString*)
{
    QMetaObject::invokeMethod(m_engine,
                              [engine = m_engine, track, volume] { engine->startLoop(track, volume); });
    return true;
}

void MixerAudioOutput::stopLoop()
{
    QMetaObject::invokeMethod(m_engine, [engine = m_engine] { engine->stopLoop(); });
}

} // namespace hourbloom::audio
