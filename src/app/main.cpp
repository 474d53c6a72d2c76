#include "app/Application.h"

int main(int argc, char** argv)
{
    return hourbloom::Application::run(argc, argv);
}
