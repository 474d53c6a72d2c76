// Renders the app's SVG icon into the PNG sizes the desktop's icon theme
// looks for: OUT_DIR/<n>x<n>/com.hourbloom.app.png.
//
// Usage: hourbloom_icongen ICON.svg OUT_DIR SIZE...

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    // The program's name, the icon, the folder and at least one size make four.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    // Must come before the application object, whose constructor loads the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "%s is not an SVG icon\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // toInt() gives 0 for text that is not a number, so the range check below refuses "abc" as
        // well as "0".
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "%s is not an icon size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and the icon is blended over whatever is there.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        // One arg() fills both places: 48 gives "48x48".
        const QString folder = QDir(QString::fromLocal8Bit(argv[2]))
                                   .filePath(QStringLiteral("%1x%1").arg(size));
        // mkpath() also succeeds when the folder exists. A failure stops the run, leaving the
        // sizes already written in place.
        if (!QDir().mkpath(folder) ||
            !image.save(QDir(folder).filePath(QStringLiteral("com.hourbloom.app.png")), "PNG")) {
            std::fprintf(stderr, "cannot write the %d px icon\n", size);
            return 1;
        }
    }
    return 0;
}
