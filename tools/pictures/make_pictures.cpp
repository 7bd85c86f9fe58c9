// Draws the service pictures of assets/img: the four service symbols, the cargo symbol (and
// the two third-copy variants) and the indicia shapes of letters and printed matter. Pure black and
// white, drawn without anti-aliasing so a thermal head prints them crisp at any size.
//
// Build and run by hand (not part of the CMake build):
//   g++ -std=c++20 -fPIC tools/pictures/make_pictures.cpp -o /tmp/make_pictures
//       $(pkg-config --cflags --libs Qt6Gui)   (on the same line)
//   QT_QPA_PLATFORM=offscreen /tmp/make_pictures assets/img

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

constexpr int side = 600;           // 25 mm at 600 dpi
constexpr int dotsPerMeter = 23622; // 600 dpi

QImage blank() {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Bold caption centred in a box, shrunk until it fits the width.
void caption(QPainter& p, const QRectF& box, const QString& text, const QColor& color) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    double size = box.height() * 0.8;
    font.setPixelSize(int(size));
    while (QFontMetricsF(font).horizontalAdvance(text) > box.width() && size > 8) {
        size -= 2;
        font.setPixelSize(int(size));
    }
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

QPolygonF star(QPointF centre, double outer, double inner) {
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

QPolygonF chevron(double x, double y, double w, double h, double thickness) {
    return QPolygonF({QPointF(x, y), QPointF(x + thickness, y), QPointF(x + w, y + h / 2),
                      QPointF(x + thickness, y + h), QPointF(x, y + h),
                      QPointF(x + w - thickness, y + h / 2)});
}

QPolygonF arrow(double x, double y, double w, double h) {
    const double shaft = h * 0.34;
    const double head = w * 0.42;
    const double mid = y + h / 2;
    return QPolygonF({QPointF(x, mid - shaft / 2), QPointF(x + w - head, mid - shaft / 2),
                      QPointF(x + w - head, y), QPointF(x + w, mid), QPointF(x + w - head, y + h),
                      QPointF(x + w - head, mid + shaft / 2), QPointF(x, mid + shaft / 2)});
}

enum class Style { Solid, Outline };

// A service symbol: square tile, pictogram in the upper part, the name below; the third copy
// carries a "3ª VIA" band on top.
QImage symbol(Style style, const QString& name, bool thirdCopy,
              const std::function<void(QPainter&, const QRectF&, const QColor&)>& pictogram) {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = style == Style::Solid ? Qt::white : Qt::black;
    const QRectF tile(10, 10, side - 20, side - 20);
    if (style == Style::Solid) {
        p.fillRect(tile, Qt::black);
    } else {
        p.fillRect(tile, Qt::black);
        p.fillRect(tile.adjusted(44, 44, -44, -44), Qt::white);
    }
    double top = 70;
    if (thirdCopy) {
        const QRectF band(tile.left(), tile.top(), tile.width(), 110);
        p.fillRect(band, style == Style::Solid ? Qt::white : Qt::black);
        caption(p, band.adjusted(20, 10, -20, -10), QStringLiteral("3ª VIA"),
                style == Style::Solid ? Qt::black : Qt::white);
        top = 150;
    }
    const QRectF art(110, top, side - 220, 400 - top);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    pictogram(p, art, ink);
    caption(p, QRectF(60, 420, side - 120, 110), name, ink);
    return image;
}

void drawStar(QPainter& p, const QRectF& art, const QColor&) {
    const double r = qMin(art.width(), art.height()) / 2;
    p.drawPolygon(star(art.center(), r, r * 0.42));
}

void drawDoubleChevron(QPainter& p, const QRectF& art, const QColor&) {
    const double h = qMin(art.height(), art.width() * 0.8);
    const double w = h * 0.55;
    const double y = art.center().y() - h / 2;
    const double x = art.center().x() - w;
    p.drawPolygon(chevron(x - w * 0.15, y, w, h, w * 0.42));
    p.drawPolygon(chevron(x + w * 0.85, y, w, h, w * 0.42));
}

void drawArrow(QPainter& p, const QRectF& art, const QColor&) {
    const double h = qMin(art.height(), art.width() * 0.7);
    p.drawPolygon(arrow(art.left(), art.center().y() - h / 2, art.width(), h));
}

void drawCoin(QPainter& p, const QRectF& art, const QColor& ink) {
    const double r = qMin(art.width(), art.height()) / 2;
    QPainterPath ring;
    ring.addEllipse(art.center(), r, r);
    ring.addEllipse(art.center(), r * 0.78, r * 0.78);
    p.drawPath(ring);
    caption(p, QRectF(art.center().x() - r * 0.6, art.center().y() - r * 0.6, r * 1.2, r * 1.2),
            QStringLiteral("$"), ink);
}

enum class Shape { Rectangle, Ellipse, Circle };

// Indicia of letters and printed matter: the shape with the service name on top; the label
// prints the contract, the client and "CORREIOS" inside it (band 36 %..77 % of the height).
QImage indicia(Shape shape, const QStringList& name) {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black, 22);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QRectF outline;
    switch (shape) {
    case Shape::Rectangle:
        outline = QRectF(14, side * 0.14, side - 28, side * 0.72);
        p.drawRect(outline);
        break;
    case Shape::Ellipse:
        outline = QRectF(14, side * 0.12, side - 28, side * 0.76);
        p.drawEllipse(outline);
        break;
    case Shape::Circle:
        outline = QRectF(14, 14, side - 28, side - 28);
        p.drawEllipse(outline);
        break;
    }
    // Service name across the upper part, one or two lines, with a rule beneath.
    const double top = shape == Shape::Circle    ? side * 0.13
                       : shape == Shape::Ellipse ? outline.top() + side * 0.065
                                                 : outline.top() + side * 0.035;
    const double width = shape == Shape::Rectangle ? side * 0.84
                         : shape == Shape::Ellipse ? side * 0.56
                                                   : side * 0.62;
    const double lineHeight = name.size() > 1 ? side * 0.08 : side * 0.12;
    for (int i = 0; i < name.size(); ++i)
        caption(p, QRectF((side - width) / 2, top + i * lineHeight, width, lineHeight), name.at(i),
                Qt::black);
    const double rule = top + name.size() * lineHeight + side * 0.015;
    p.setPen(QPen(Qt::black, 8));
    const double ruleWidth = shape == Shape::Rectangle ? side * 0.84 : side * 0.66;
    p.drawLine(QPointF((side - ruleWidth) / 2, rule), QPointF((side + ruleWidth) / 2, rule));
    return image;
}

bool savePng(const QImage& image, const QString& path) {
    // One bit per pixel: nothing grey for the thermal head to dither.
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(path, "PNG");
}

// A customer's logo as a shop would send one: a framed shop name. The station prints it in
// UsrLogo; the test prints and the gallery name it "amostra.png".
QImage sampleLogo() {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 24));
    p.drawRoundedRect(QRectF(30, 90, side - 60, side - 180), 60, 60);
    caption(p, QRectF(70, 150, side - 140, 170), QStringLiteral("LOJA"), Qt::black);
    caption(p, QRectF(70, 310, side - 140, 130), QStringLiteral("EXEMPLO"), Qt::black);
    return image;
}

bool saveJpg(const QImage& image, const QString& path) {
    return image.convertToFormat(QImage::Format_Grayscale8).save(path, "JPG", 100);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    bool ok = true;
    auto png = [&](const char* file, const QImage& image) {
        ok = savePng(image, out.filePath(QLatin1String(file))) && ok;
    };
    auto jpg = [&](const char* file, const QImage& image) {
        ok = saveJpg(image, out.filePath(QLatin1String(file))) && ok;
    };
    png("Premium.png", symbol(Style::Solid, QStringLiteral("PREMIUM"), false, drawStar));
    png("Expressa.png", symbol(Style::Solid, QStringLiteral("EXPRESSA"), false, drawDoubleChevron));
    png("Expressa3v.png",
        symbol(Style::Solid, QStringLiteral("EXPRESSA"), true, drawDoubleChevron));
    png("Standard.png", symbol(Style::Outline, QStringLiteral("STANDARD"), false, drawArrow));
    png("Standard3v.png", symbol(Style::Outline, QStringLiteral("STANDARD"), true, drawArrow));
    png("Economico.png", symbol(Style::Outline, QStringLiteral("ECONÔMICO"), false, drawCoin));
    jpg("Carta.jpg", indicia(Shape::Rectangle, {QStringLiteral("CARTA")}));
    jpg("mdbasica.jpg",
        indicia(Shape::Ellipse, {QStringLiteral("MALA DIRETA"), QStringLiteral("BÁSICA")}));
    jpg("mdespecial.jpg",
        indicia(Shape::Ellipse, {QStringLiteral("MALA DIRETA"), QStringLiteral("ESPECIAL")}));
    jpg("mdurgente.jpg",
        indicia(Shape::Ellipse, {QStringLiteral("MALA DIRETA"), QStringLiteral("URGENTE")}));
    jpg("mddomiciliaria.jpg",
        indicia(Shape::Circle, {QStringLiteral("MALA DIRETA"), QStringLiteral("DOMICILIÁRIA")}));
    jpg("iurgente.jpg",
        indicia(Shape::Circle, {QStringLiteral("IMPRESSO"), QStringLiteral("URGENTE")}));
    jpg("inormal.jpg",
        indicia(Shape::Circle, {QStringLiteral("IMPRESSO"), QStringLiteral("NORMAL")}));
    png("Cargo.png", symbol(Style::Solid, QStringLiteral("CARGO"), false, drawArrow));
    png("amostra.png", sampleLogo());
    std::printf("%s\n", ok ? "15 pictures written" : "some pictures could not be written");
    return ok ? 0 : 1;
}
