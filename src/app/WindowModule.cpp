#include "app/Application.h"

#include <QtGlobal>

// The window and everything but the commands for a running window: loaded by
// the program only when it is needed, so `hourbloom status` maps no widgets.
extern "C" Q_DECL_EXPORT int hourbloom_window_main(int argc, char** argv)
{
    hourbloom::Application::sendFramesPlainly();
    return hourbloom::Application::run(argc, argv);
}
