#pragma once

namespace hourbloom {

// Runs the program: builds the context, then either a data command or the window.
class Application final
{
public:
    static constexpr int exitStartupFailure = 101;

    static int run(int argc, char** argv);
    // Before the application object: on X11 frames go through the connection,
    // not shared memory, whose every frame the server answers, waking the
    // program twice more; an idle window's small animation frames are cheaper
    // so. A choice made in the environment stands.
    static void sendFramesPlainly();
};

} // namespace hourbloom
