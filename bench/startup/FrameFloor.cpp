// The floor for the app's start-up: a bare window that replays the drawing of
// the app's own first frame (recorded with --first-frame-picture) and exits
// after its first shown frame. It pays for the same fonts, shaped texts and
// glyphs as the app, and for nothing else: no store, no widgets, no logic.
//
// Usage: bench_frame_floor PICTURE
#include <QApplication>
#include <QPainter>
#include <QPicture>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class Window final : public QWidget
{
public:
    explicit Window(const QPicture& picture) : m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPicture(0, 0, m_picture);
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    const QPicture& m_picture;
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
        return 2;
    }
    QPicture picture;
    if (!picture.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    Window window(picture);
    window.resize(picture.boundingRect().size());
    window.show();
    return app.exec();
}
