#pragma once

#include "report/ObjectTrace.h"
#include "report/PreparedPages.h"
#include "report/ReportObject.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace klb {

// Maps a box given in the unrotated frame of an object (size w x h before turning) into the
// page, for an object whose box on the page is `box`, turned by `quarterTurns` counter-clockwise.
QRectF turnInto(const QRectF& local, const QRectF& box, int quarterTurns);

// A new item at the end of the page's display list.
DisplayItem& addItem(PreparedPage& page, DisplayItem::Type type);
// The object's fill (drawn below its content) and frame (above it), when it has them.
void addFill(PreparedPage& page, const ReportObject& object, const QRectF& box);
void addFrame(PreparedPage& page, const ReportObject& object, const QRectF& box);

// Pictures already read in this preparation, by file or by the image a handler set. Kept pages
// hold every picture anyway; when pages are streamed only the recent pictures are held, so a job
// of thousands of labels, each with a symbol picture of its own, never holds them all, while a
// picture most pages show stays the same image (which a PDF stores once).
template <typename Key> class RecentImages {
public:
    // At most about twice `bound` pictures; 0: no bound.
    explicit RecentImages(qsizetype bound) : bound_(bound) {}

    std::optional<QImage> find(const Key& key) {
        if (const auto it = recent_.constFind(key); it != recent_.cend())
            return *it;
        const auto it = older_.constFind(key);
        if (it == older_.cend())
            return std::nullopt;
        const QImage image = *it;
        insert(key, image);
        return image;
    }
    void insert(const Key& key, const QImage& image) {
        if (bound_ > 0 && recent_.size() >= bound_) {
            older_ = std::move(recent_);
            recent_.clear();
        }
        recent_.insert(key, image);
    }

private:
    qsizetype bound_;
    QHash<Key, QImage> recent_;
    QHash<Key, QImage> older_;
};

// The picture and barcode items of one preparation, drawn in whole dots of the output's
// resolution so a one-bit raster neither grows a bar nor resamples a module.
class GraphicItems {
public:
    // keepAll: every picture read is held (kept pages hold them anyway); otherwise only the
    // recent ones, for streamed pages.
    GraphicItems(int outputResolution, bool keepAll);

    // The object's picture (file or image set by the handler), with its fill and frame.
    void addPicture(PreparedPage& page, const ReportObject& object, const QRectF& box,
                    TracedObject* traced);
    // The object's symbol of `text`; nothing for an empty text, an unknown symbology or a text
    // the symbology cannot carry. Answers the box on the page of the human-readable line when
    // the object shows one; the caller draws it.
    std::optional<QRectF> addBarcode(PreparedPage& page, const ReportObject& object,
                                     const QRectF& box, const QString& text, TracedObject* traced);

private:
    // A point moved onto the dots' grid.
    QPointF onDotGrid(QPointF point) const;
    double wholeDots(double length, int modules) const;
    double wholeDotsPerPixel(const QImage& image, const QSizeF& box) const;
    int imageIndex(PreparedPage& page, const QImage& image);
    QImage pictureOf(const ReportObject& object);
    // A QR picture cut to its modules (see qrSymbolArea), made once per picture; any other
    // picture as it is.
    QImage withoutQuietZone(const QImage& picture);
    QImage dottedImage(const QImage& symbol, int dots);

    // One printer dot of the output, in 1/96 inch.
    double dot_;
    RecentImages<QString> fileImages_;
    RecentImages<qint64> memoryImages_;
    RecentImages<QString> dottedImages_;
    RecentImages<qint64> symbolImages_;
};

} // namespace klb
