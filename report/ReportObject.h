#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace klb {

enum class ObjectKind { Memo, Picture, Barcode, Line, Rectangle };
enum class BandKind { PageHeader, MasterData, PageFooter };

// What an object is to the objects it overlaps: plain content, or a frame or background drawn
// around or under others on purpose (layout checks accept those overlaps).
enum class ObjectRole { Content, Frame, Background };

// Sides of a frame drawn around a memo or rectangle.
enum FrameSide {
    FrameNone = 0,
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15
};

// One named object of a loaded template, as the fill handler sees it. Geometry is in 1/96 inch
// relative to the band's top-left corner (so "move down 36" means the same in every template).
//
// Before every fill call the engine puts the text lines and the position back to what the
// template says; everything else a handler sets (visibility, picture, font size, word wrap,
// height, fill colour) stays on the object for later records until it is set again.
class ReportObject {
public:
    ReportObject(ObjectKind kind, QString name) : kind_(kind), name_(std::move(name)) {}

    ObjectKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    BandKind band() const { return band_; }
    ObjectRole role() const { return role_; }
    void setRole(ObjectRole role) { role_ = role; }

    // Memo: its text lines; barcode: the expression (first line is encoded). "[field]" parts of
    // the template's own lines are replaced with the current record's values after the fill
    // call; lines the handler wrote print exactly as written.
    QStringList& lines() { return lines_; }
    const QStringList& lines() const { return lines_; }
    void setLines(const QStringList& lines) { lines_ = lines; }
    QString text() const { return lines_.join(QLatin1Char('\n')); }

    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // As the template has it (a rule that shows an object for some records hides it again for
    // the others from this).
    bool templateVisible() const { return templateVisible_; }

    // Position and size, 1/96 inch.
    double x() const { return geometry_.x(); }
    double y() const { return geometry_.y(); }
    double width() const { return geometry_.width(); }
    double height() const { return geometry_.height(); }
    QRectF geometry() const { return geometry_; }
    void setX(double x) { geometry_.moveLeft(x); }
    void setY(double y) { geometry_.moveTop(y); }
    void setWidth(double width) { geometry_.setWidth(width); }
    void setHeight(double height) { geometry_.setHeight(height); }
    void setGeometry(const QRectF& geometry) { geometry_ = geometry; }
    // Names the handlers of the old templates use for the same thing.
    double left() const { return x(); }
    double top() const { return y(); }
    void setLeft(double x) { setX(x); }
    void setTop(double y) { setY(y); }

    // Font (memos and the human-readable text of barcodes); size in points.
    const QString& fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString& family) { fontFamily_ = family; }
    double fontSize() const { return fontSize_; }
    void setFontSize(double points) { fontSize_ = points; }
    bool bold() const { return bold_; }
    void setBold(bool bold) { bold_ = bold; }
    bool italic() const { return italic_; }
    void setItalic(bool italic) { italic_ = italic; }
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& color) { fontColor_ = color; }

    // Qt alignment flags (horizontal | vertical).
    int alignment() const { return alignment_; }
    void setAlignment(int alignment) { alignment_ = alignment; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap) { wordWrap_ = wrap; }
    // Smallest font size (points) a text that does not fit its box may shrink to; 0: the text
    // keeps its size and is clipped.
    double minFontSize() const { return minFontSize_; }
    void setMinFontSize(double points) { minFontSize_ = points; }
    // Invalid colour = transparent.
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color) { fillColor_ = color; }
    int frame() const { return frame_; }
    void setFrame(int sides) { frame_ = sides; }
    double frameWidth() const { return frameWidth_; }
    void setFrameWidth(double width) { frameWidth_ = width; }
    QColor frameColor() const { return frameColor_; }
    void setFrameColor(const QColor& color) { frameColor_ = color; }
    // 0, 90, 180 or 270 degrees, counter-clockwise as the text is read.
    int rotation() const { return rotation_; }
    void setRotation(int degrees) { rotation_ = degrees; }

    // Picture: a file (loaded once per file per job) or an image in memory.
    const QString& pictureFile() const { return pictureFile_; }
    const QImage& pictureImage() const { return pictureImage_; }
    bool hasPicture() const { return !pictureFile_.isEmpty() || !pictureImage_.isNull(); }
    void loadPicture(const QString& fileName);
    void setPicture(const QImage& image);
    void clearPicture();
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch) { stretch_ = stretch; }
    bool keepAspect() const { return keepAspect_; }
    void setKeepAspect(bool keep) { keepAspect_ = keep; }
    bool center() const { return center_; }
    void setCenter(bool center) { center_ = center; }

    // Barcode: zxing format name ("Code128", "DataMatrix", ...), human-readable text below.
    const QString& barcodeType() const { return barcodeType_; }
    void setBarcodeType(const QString& type) { barcodeType_ = type; }
    bool showText() const { return showText_; }
    void setShowText(bool show) { showText_ = show; }

    // Line and rectangle pen.
    double lineWidth() const { return frameWidth_; }
    QColor lineColor() const { return frameColor_; }

    // The template's own text and position; the engine restores them before every fill call.
    void setTemplateState(const QStringList& lines, const QRectF& geometry);
    void restoreTemplateState();
    // Whether a line is one of the template's own, as handed to the fill handler and left in
    // place (the same string, not a copy rebuilt from other text): only such lines have their
    // field references expanded.
    bool isTemplateLine(const QString& line) const;
    void setBand(BandKind band) { band_ = band; }

private:
    ObjectKind kind_;
    QString name_;
    BandKind band_ = BandKind::MasterData;
    ObjectRole role_ = ObjectRole::Content;
    QStringList lines_;
    QStringList templateLines_;
    QRectF geometry_;
    QRectF templateGeometry_;
    bool visible_ = true;
    bool templateVisible_ = true;
    QString fontFamily_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    QColor fontColor_ = Qt::black;
    int alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    double minFontSize_ = 0;
    QColor fillColor_;
    int frame_ = FrameNone;
    double frameWidth_ = 1;
    QColor frameColor_ = Qt::black;
    int rotation_ = 0;
    QString pictureFile_;
    QImage pictureImage_;
    bool stretch_ = true;
    bool keepAspect_ = true;
    bool center_ = true;
    QString barcodeType_ = QStringLiteral("Code128");
    bool showText_ = false;
};

} // namespace klb
