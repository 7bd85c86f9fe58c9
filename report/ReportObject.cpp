/*
 * Keeps one picture source at a time, a file name or an in-memory image, with each setter clearing
 * the other. It also holds the template's text and geometry, which restoreTemplateState puts back
 * before each fill call.
 */
#include "report/ReportObject.h"

namespace klb {

void ReportObject::loadPicture(const QString& fileName) {
    pictureImage_ = QImage();
    pictureFile_ = fileName;
}

void ReportObject::setPicture(const QImage& image) {
    pictureFile_.clear();
    pictureImage_ = image;
}

void ReportObject::clearPicture() {
    pictureFile_.clear();
    pictureImage_ = QImage();
}

void ReportObject::setTemplateState(const QStringList& lines, const QRectF& geometry) {
    templateLines_ = lines;
    templateGeometry_ = geometry;
    lines_ = lines;
    geometry_ = geometry;
    templateVisible_ = visible_;
}

void ReportObject::restoreTemplateState() {
    // Position only: a height a handler set stays for the later records.
    lines_ = templateLines_;
    geometry_.moveTopLeft(templateGeometry_.topLeft());
}

bool ReportObject::isTemplateLine(const QString& line) const {
    // isSharedWith compares the string's data, not its text, so an equal line the handler built
    // anew does not count.
    for (const QString& own : templateLines_)
        if (own.isSharedWith(line))
            return true;
    return false;
}

} // namespace klb
