/*
 * Checks that fluentIcon draws an embedded icon in the requested colour and size, both through
 * QIcon::pixmap and through QIcon::paint. inkOf reduces each rendering to an Ink, so the two
 * routes can be compared by their pixel counts. initTestCase sets up the embedded resources before
 * the first test asks for an icon.
 */
#include "EmbeddedResources.h"
#include "TestMain.h"
#include "ui/kit/Icons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

using namespace hourbloom::ui;

namespace {

// Pixels of the icon's own colour, and any pixel of another hue.
struct Ink
{
    int inked = 0;
    bool otherHue = false;
};

Ink inkOf(const QImage& image, const QColor& color)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Pixels with alpha 200 to 254 still count as ink, but only those at 255 have their
            // colour compared.
            if (pixel.alpha() < 200) {
                continue;
            }
            ++ink.inked;
            // Edges are blended; solid pixels must be the colour itself.
            ink.otherHue = ink.otherHue || (pixel.alpha() == 255 && pixel.rgb() != color.rgb());
        }
    }
    return ink;
}

} // namespace

class TestIcons final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { hourbloom::initEmbeddedResources(); }

    void drawnInTheirColourAtTheSizeAsked_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("plain screen") << qreal(1);
        QTest::newRow("scaled screen") << qreal(2);
    }
    void drawnInTheirColourAtTheSizeAsked()
    {
        QFETCH(qreal, scale);
        const QColor red(0xde, 0x57, 0x6d);
        const QIcon icon = fluentIcon(u"pin_24_regular", red);
        QVERIFY(!icon.isNull());
        const QPixmap pixmap = icon.pixmap(QSize(18, 18), scale);
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(18, 18));
        // At scale 2 the pixmap holds 36 by 36 real pixels while still reporting 18 by 18
        // device-independent ones.
        QCOMPARE(pixmap.size(), QSize(18, 18) * scale);
        const Ink ink = inkOf(pixmap.toImage(), red);
        QVERIFY(ink.inked > 10);
        QVERIFY(!ink.otherHue);

        // Painted straight onto a surface, too.
        QImage surface(QSize(24, 24) * scale, QImage::Format_ARGB32_Premultiplied);
        surface.setDevicePixelRatio(scale);
        surface.fill(Qt::transparent);
        QPainter painter(&surface);
        // The painter works in logical units: at scale 2 the margin of 3 becomes 6 pixels and the
        // icon covers 36 by 36, as in the pixmap, so the ink counts can be compared exactly.
        icon.paint(&painter, QRect(3, 3, 18, 18));
        painter.end();
        QCOMPARE(inkOf(surface, red).inked, ink.inked);
    }

    void disabledLooksDifferent()
    {
        const QIcon icon = fluentIcon(u"pin_24_regular", QColor(0xde, 0x57, 0x6d));
        QVERIFY(icon.pixmap(QSize(18, 18), QIcon::Disabled).toImage() !=
                icon.pixmap(QSize(18, 18)).toImage());
    }

    void anIconThatIsNotEmbeddedIsNull()
    {
        QVERIFY(fluentIcon(u"no_such_icon_24_regular", Qt::black).isNull());
    }
};

HOURBLOOM_TEST_MAIN(TestIcons, QApplication)
#include "TestIcons.moc"
