#pragma once

#include "app/QtWindowOperations.h"

#include <memory>

// The app's own window operations, for tests that build the real main window.
inline std::unique_ptr<hourbloom::ui::WindowOperations> realOperations(QWidget& window)
{
    return std::make_unique<hourbloom::QtWindowOperations>(window);
}
