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
    hide();
    connect(&health, &StoreHealth::readFailed, this,
            [this](const QString&, const QString& error) { showFailure(error); });
    if (health.hasFailed()) {
        showFailure(health.firstError());
    }
    connect(&health, &StoreHealth::writeFailed, this, [this, &health](const QString& error) {
        if (health.hasFailed()) {
            return; // the read failure says more
        }
        setText(tr("无法保存更改（%1）。更改仍在窗口中，下次修改时会再次保存；请腾出磁盘空间。")
                    .arg(error));
        setAccessibleName(text());
        show();
    });
    connect(&health, &StoreHealth::writeRecovered, this, [this, &health] {
        if (!health.hasFailed()) {
            hide();
        }
    });
}

void StoreAlert::showFailure(const QString& error)
{
    if (!isHidden()) {
        return; // the first failure says all there is to do
    }
    setText(tr("无法读取已保存的数据（%1）。为保护这些数据，本次运行不会覆盖它们，"
               "请关闭 Hourbloom 后重新打开。")
                .arg(error));
    setAccessibleName(text());
    show();
}

void StoreAlert::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), themeColor(u"--color-red-light"));
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace hourbloom::ui
