/*
 * Finds and loads the chart library when the first chart is asked for, and hands out a factory
 * that calls the library's creating function.
 */
#include "app/ChartModule.h"

#include "app/ModuleFiles.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcCharts, "hourbloom.charts")

ui::ReviewChartFactory ChartModule::factory()
{
    // The factory keeps a pointer to this module, so the module must outlive each copy of it.
    return [this](QWidget* parent) -> std::unique_ptr<ui::ReviewChart> {
        const Create create = load();
        return create ? std::unique_ptr<ui::ReviewChart>(create(parent)) : nullptr;
    };
}

ChartModule::Create ChartModule::load()
{
    // One attempt counts, good or bad: after a failure, later calls return null at once without
    // searching or logging again.
    if (m_tried) {
        return m_create;
    }
    m_tried = true;
    QStringList reasons;
    const QStringList paths =
        m_modulePath.isEmpty() ? moduleCandidates(moduleName) : QStringList{m_modulePath};
    for (const QString& path : paths) {
        m_library.setFileName(path);
        if (!m_library.load()) {
            reasons << m_library.errorString();
            continue;
        }
        // Looked up by its plain name, so the library must export it unmangled and with the
        // signature of Create; the cast cannot check that.
        m_create = reinterpret_cast<Create>(m_library.resolve("hourbloom_create_review_chart"));
        if (m_create) {
            return m_create;
        }
        reasons << QStringLiteral("%1 has no chart").arg(path);
    }
    qCWarning(lcCharts).noquote() << "The review's charts are not shown:" << reasons.join(u"; ");
    return nullptr;
}

} // namespace hourbloom
