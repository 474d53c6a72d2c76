#pragma once

#include <optional>
#include <thread>

namespace hourbloom {

// Asks the desktop whether it prefers a dark look (the freedesktop settings
// portal's "color-scheme") on a thread of its own, so the start does not wait
// for the session bus unless it needs the answer.
class DesktopSchemeProbe final
{
public:
    DesktopSchemeProbe() = default;
    ~DesktopSchemeProbe();
    DesktopSchemeProbe(const DesktopSchemeProbe&) = delete;
    DesktopSchemeProbe& operator=(const DesktopSchemeProbe&) = delete;

    void start();
    // Waits for the answer: true for dark, false for light, nothing when the
    // desktop has no preference or no portal.
    std::optional<bool> prefersDark();

    // The portal is asked for at most this long.
    static constexpr int timeoutMs = 300;

private:
    std::thread m_thread;
    std::optional<bool> m_answer;
};

} // namespace hourbloom
