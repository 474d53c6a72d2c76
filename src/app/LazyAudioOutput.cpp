/*
 * Forwards sounds to an output created by a library that is loaded on first need. playCue and
 * startLoop both go through output, which keeps the created object or remembers in m_failed that
 * no candidate worked.
 */
#include "app/LazyAudioOutput.h"

#include "app/ModuleFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace hourbloom {

namespace {

using Factory = AudioOutput* (*)();

// An override replaces the usual candidates; they are not tried after it.
QStringList candidates(const QString& override)
{
    return override.isEmpty() ? moduleCandidates(LazyAudioOutput::moduleName)
                              : QStringList{override};
}

} // namespace

LazyAudioOutput::LazyAudioOutput(QString modulePath) : m_modulePath(std::move(modulePath)) {}

LazyAudioOutput::~LazyAudioOutput()
{
    // The output's code lives in the module: it goes before the module could.
    m_output.reset();
}

AudioOutput* LazyAudioOutput::output(QString* error)
{
    // After a failed search this returns null at once, without trying the files again.
    if (m_output || m_failed) {
        return m_output.get();
    }
    QString reasons;
    for (const QString& path : candidates(m_modulePath)) {
        m_library.setFileName(path);
        // Each candidate's reason is gathered, so the one message covers them all.
        if (!m_library.load()) {
            reasons += m_library.errorString() + u' ';
            continue;
        }
        const auto create =
            reinterpret_cast<Factory>(m_library.resolve("hourbloom_create_audio_output"));
        if (create) {
            m_output.reset(create());
            return m_output.get();
        }
        reasons += QStringLiteral("%1 has no sound output ").arg(path);
    }
    // Said once; after that the program is silently without sound.
    m_failed = true;
    if (error) {
        *error = QStringLiteral("the sound module cannot be loaded: %1").arg(reasons.trimmed());
    }
    return nullptr;
}

bool LazyAudioOutput::playCue(SoundId id, QString* error)
{
    // Read before output can set m_failed: the call that discovers the missing module returns
    // false with the error, later ones return true and stay silent.
    const bool firstFailure = !m_failed;
    AudioOutput* target = output(error);
    return target ? target->playCue(id, error) : !firstFailure;
}

bool LazyAudioOutput::startLoop(SoundId track, double volume, QString* error)
{
    const bool firstFailure = !m_failed;
    AudioOutput* target = output(error);
    return target ? target->startLoop(track, volume, error) : !firstFailure;
}

void LazyAudioOutput::stopLoop()
{
    // Stopping never loads the module, as nothing can be playing without it.
    if (m_output) {
        m_output->stopLoop();
    }
}

} // namespace hourbloom
