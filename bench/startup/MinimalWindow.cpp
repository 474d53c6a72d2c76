// A minimal 1000 x 600 Qt Widgets window with one line of text, exiting after
// its first frame: what any Qt program that shows text costs to start. The line
// matters: starting the font system is a cost every real window pays.
#include <QApplication>
#include <QByteArrayView>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Window final : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0xf5, 0xf5, 0xf5));
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    window.resize(1000, 600);
    QLabel label(QStringLiteral("Hourbloom"), &window);
    label.move(450, 290);
    // "--chinese": the same faces the app's first frame needs (Chinese text in
    // regular and bold, one emoji), to tell the fonts' cost from the app's own.
    QLabel regular(QStringLiteral("今天的计划 🍅"), &window);
    QLabel bold(QStringLiteral("首页"), &window);
    if (argc > 1 && QByteArrayView(argv[1]) == "--chinese") {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(14);
        regular.setFont(font);
        font.setBold(true);
        bold.setFont(font);
        regular.move(450, 320);
        bold.move(450, 350);
    } else {
        regular.hide();
        bold.hide();
    }
    window.show();
    return app.exec();
}
