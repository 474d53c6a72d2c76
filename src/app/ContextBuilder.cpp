/*
 * Opens the application context on a thread with its own stack size and blocks the caller until
 * that thread ends.
 */
#include "app/ContextBuilder.h"

#include "core/common/Clock.h"
#include "core/shell/AppContext.h"

#include <QThread>

namespace hourbloom {

ContextBuilder::Outcome ContextBuilder::build(const QString& storePath,
                                              std::unique_ptr<AppContext>* context, QString* error)
{
    // Read only after wait() has returned, so a plain bool is enough; it stays false when the
    // thread could not start.
    bool ran = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ran = true;
        *context = AppContext::open(storePath, std::make_unique<SystemClock>(), error);
    }));
    // The size applies only to a thread that has not started yet.
    thread->setStackSize(stackBytes);
    thread->start();
    thread->wait();
    if (!ran) {
        return Outcome::ThreadFailed;
    }
    return *context ? Outcome::Built : Outcome::BuildFailed;
}

} // namespace hourbloom
