#pragma once

#include "ui/review/ReviewChart.h"

#include <QLibrary>

namespace hourbloom {

// The chart module (Qt Charts and the review's chart), loaded the first time
// the review page asks for a chart; it stays loaded while the program runs.
class ChartModule final
{
public:
    static constexpr const char* moduleName = "hourbloom_charts";

    // `modulePath` names the module's file; empty: where the program keeps it.
    explicit ChartModule(QString modulePath = {}) : m_modulePath(std::move(modulePath)) {}
    ChartModule(const ChartModule&) = delete;
    ChartModule& operator=(const ChartModule&) = delete;

    // Makes charts through the module; nothing (once logged) when it cannot be loaded.
    ui::ReviewChartFactory factory();

private:
    using Create = ui::ReviewChart* (*)(QWidget*);
    Create load();

    QString m_modulePath;
    QLibrary m_library;
    bool m_tried = false;
    Create m_create = nullptr;
};

} // namespace hourbloom
