#pragma once

#include <QString>
#include <memory>

namespace hourbloom {

class AppContext;

// Builds the application context on a short-lived thread with its own 8 MiB stack
// and waits for it.
class ContextBuilder final
{
public:
    static constexpr unsigned stackBytes = 8u * 1024u * 1024u;

    enum class Outcome
    {
        Built,
        ThreadFailed,
        BuildFailed,
    };

    static Outcome build(const QString& storePath, std::unique_ptr<AppContext>* context,
                         QString* error);
};

} // namespace hourbloom
