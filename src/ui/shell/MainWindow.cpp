#include "MainWindow.h"

#include "common/AppIdentity.h"
#include "common/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace hourbloom::ui {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QString::fromLatin1(identity::displayName));
    setMinimumSize(minimumWindowSize);
    resize(initialWindowSize);
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromLatin1(identity::displayName), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* subtitle = new QLabel(tr("番茄工作法时间管理"), this);
    subtitle->setAlignment(Qt::AlignCenter);

    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, toQColor(theme::kitText));
    title->setPalette(textPalette);
    textPalette.setColor(QPalette::WindowText, themeColor(u"--color-text-secondary"));
    subtitle->setPalette(textPalette);

    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch();
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(theme::kitPageBackground));
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        Q_EMIT firstFramePainted();
    }
}

} // namespace hourbloom::ui
