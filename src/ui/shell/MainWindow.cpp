#include "ui/shell/MainWindow.h"

#include "core/common/AppIdentity.h"
#include "core/shell/AppContext.h"
#include "ui/common/Theme.h"
#include "ui/kit/ToastStack.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/StoreAlert.h"
#include "ui/shell/UpdateManager.h"
#include "ui/shell/WindowOperations.h"
#include "ui/timer/AwayPrompt.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace hourbloom::ui {

MainWindow::MainWindow(AppContext& context, const OperationsFactory& makeOperations,
                       QWidget* parent)
    : QWidget(parent), m_operations(makeOperations(*this))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QString::fromLatin1(identity::displayName));
    setMinimumSize(minimumWindowSize);
    resize(initialWindowSize);
    setAcceptDrops(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StoreAlert(context.storeHealth(), this));
    m_layout = new MainLayout(context, *m_operations, this);
    column->addWidget(m_layout);
    connect(m_layout, &MainLayout::linkRequested, this, &MainWindow::linkRequested);
    m_toasts = new ToastStack(*this);
    m_updates = new UpdateManager(context.updates(), context.settings(), *m_toasts, *this);
    new AwayPrompt(context.awayWatch(), *this);
    // The update check waits for the first frame: starting comes first.
    connect(
        this, &MainWindow::firstFramePainted, m_updates,
        [this] { QTimer::singleShot(0, m_updates, [this] { m_updates->flow().start(); }); },
        Qt::SingleShotConnection);
}

MainWindow::~MainWindow()
{
    // The layout acts on the window through the operations; it goes first.
    delete m_layout;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeGuard && m_closeGuard()) {
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    // Widgets that fit themselves to the sizes they were just given ask for
    // another layout, and item views lay out their rows a moment after they
    // are shown: both are done before the window reaches the screen, so that
    // its first frame is the settled one, not a sheet that fills a moment later.
    const QList<QAbstractItemView*> views = findChildren<QAbstractItemView*>();
    for (QAbstractItemView* view : views) {
        if (view->isVisible()) {
            view->doItemsLayout();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(theme::kit().pageBackground));
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        Q_EMIT firstFramePainted();
    }
}

} // namespace hourbloom::ui
