#pragma once

// The set-up of a benchmark that shows pages: offscreen unless told otherwise,
// the embedded icons and sounds, and the app's progress lines kept quiet.

#include "EmbeddedResources.h"

#include <QApplication>
#include <QLoggingCategory>

namespace benchtiming {

class PageBench final
{
public:
    PageBench(int& argc, char** argv) : m_app((offscreenUnlessTold(), argc), argv)
    {
        hourbloom::initEmbeddedResources();
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
    }

private:
    static void offscreenUnlessTold()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }

    QApplication m_app;
};

} // namespace benchtiming
