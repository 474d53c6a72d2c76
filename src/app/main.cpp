#include "app/ProcessEnd.h"
#include "app/RemoteCommands.h"
#include "app/StartupOptions.h"
#include "app/Terminal.h"
#include "core/common/AppIdentity.h"

#include <QCoreApplication>
#include <array>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// A panel asks the running window many times a minute: these words need
// only Qt Core and the bus, and answer without loading the window's code.
int runCommand(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(hourbloom::identity::productName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(hourbloom::identity::version));
    const hourbloom::StartupOptions options = hourbloom::StartupOptions::parse(app);
    if (!options.error.isEmpty()) {
        hourbloom::terminal::printError(options.error);
        return 2;
    }
    return hourbloom::remotecommands::run(options);
}

// The window module, found beside the program in a build and in
// lib/hourbloom when installed; only these full paths, never a search.
int runWindow(int argc, char** argv)
{
    std::array<char, PATH_MAX> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string folder = length > 0 ? std::string(self.data(), std::size_t(length)) : std::string();
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    std::string reasons;
    for (const char* relative : {"hourbloom_window.so", "../lib/hourbloom/hourbloom_window.so"}) {
        const std::string path = folder + relative;
        void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            reasons += std::string("\n  ") + ::dlerror();
            continue;
        }
        using Main = int (*)(int, char**);
        if (auto main = reinterpret_cast<Main>(::dlsym(module, "hourbloom_window_main"))) {
            return main(argc, argv);
        }
        reasons += "\n  " + path + ": no hourbloom_window_main";
    }
    std::fprintf(stderr, "hourbloom: the window module cannot be loaded:%s\n", reasons.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool command =
        argc > 1 && hourbloom::StartupOptions::isCommand(QString::fromLocal8Bit(argv[1]));
    hourbloom::endProcess(command ? runCommand(argc, argv) : runWindow(argc, argv));
}
