/*
 * Mirrors the health of the saved data in a coloured text bar. Construction and each health signal
 * run the same routine, which rebuilds the whole text from the current state, so a read failure
 * and a write failure can show together and a recovery removes just its own line.
 */
#include "ui/shell/StoreAlert.h"

#include "core/store/StoreHealth.h"
#include "ui/common/Theme.h"

#include <QPainter>

namespace hourbloom::ui {

StoreAlert::StoreAlert(StoreHealth& health, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("storeAlert"));
    setWordWrap(true);
    setContentsMargins(12, 6, 12, 6);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, themeColor(u"--color-red-dark"));
    setPalette(palette);
    // Whatever failed before the window existed is said at once.
    showState(health);
    // The signal's arguments are ignored because showState() asks the health object itself, which
    // must therefore outlive these connections.
    connect(&health, &StoreHealth::readFailed, this,
            [this, &health](const QString&, const QString&) { showState(health); });
    connect(&health, &StoreHealth::writeFailed, this,
            [this, &health](const QString&) { showState(health); });
    connect(&health, &StoreHealth::writeRecovered, this, [this, &health] { showState(health); });
}

void StoreAlert::showState(const StoreHealth& health)
{
    QStringList lines;
    if (health.hasFailed()) {
        // The first failure says all there is to do.
        lines.append(tr("无法读取已保存的数据（%1）。为保护这些数据，本次运行不会覆盖它们，"
                        "请关闭 Hourbloom 后重新打开。")
                         .arg(health.firstError()));
    }
    if (health.isFailingToWrite()) {
        lines.append(
            tr("无法保存更改（%1）。更改仍在窗口中，下次修改时会再次保存；请腾出磁盘空间。")
                .arg(health.writeError()));
    }
    setText(lines.join(u'\n'));
    setAccessibleName(text());
    // With nothing to report the bar is hidden and takes no room in the layout.
    setVisible(!lines.isEmpty());
}

void StoreAlert::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), themeColor(u"--color-red-light"));
    // The base class opens its own painter on this widget, so this one must end first; the text
    // then lands on top of the fill.
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace hourbloom::ui
