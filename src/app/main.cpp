#include "app/Application.h"
#include "app/ProcessEnd.h"

int main(int argc, char** argv)
{
    hourbloom::Application::sendFramesPlainly();
    hourbloom::endProcess(hourbloom::Application::run(argc, argv));
}
