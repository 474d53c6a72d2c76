#pragma once

namespace hourbloom {

// Runs the program: builds the context, then either a data command or the window.
class Application final
{
public:
    static constexpr int exitStartupFailure = 101;

    static int run(int argc, char** argv);
};

} // namespace hourbloom
