/*
 * Wraps a TagManager in a modal card and works out which tags were newly chosen. The selection
 * lives in the manager, a child of the dialog, so added() must be read before the dialog is
 * destroyed.
 */
#include "ui/activities/TagDialog.h"

#include "ui/activities/TagManager.h"
#include "ui/common/Theme.h"

#include <QVBoxLayout>

namespace hourbloom::ui {

TagDialog::TagDialog(TagStore& tags, const QList<qint64>& current, QWidget* parent)
    : QDialog(parent), m_current(current)
{
    setObjectName(QStringLiteral("tagDialog"));
    setWindowTitle(tr("管理标签"));
    setModal(true);
    setFixedWidth(cardWidth);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, themeColor(u"--color-background"));
    setPalette(palette);
    m_manager = new TagManager(tags, current, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_manager, 0, Qt::AlignHCenter);
}

// Compares with the tags given at construction, in the manager's order; starting tags that are
// gone by now are not reported.
QList<qint64> TagDialog::added() const
{
    QList<qint64> added;
    for (qint64 id : m_manager->selected()) {
        if (!m_current.contains(id)) {
            added.append(id);
        }
    }
    return added;
}

} // namespace hourbloom::ui
