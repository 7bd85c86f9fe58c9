/*
 * Reads a ";"-separated file into memory whole, records where each non-blank line starts and ends,
 * and decodes only the current record when a value is asked for. Field names map to positions
 * through two indexes, a QString hash and a map of string_views whose bytes live in latin1Names_.
 * The cursor methods move current_ between 0 and recordCount(), the last meaning end of file.
 * value() calls parseCurrent(), which keeps the spans of one record until current_ changes, and
 * builds each field's string once.
 */
#include "report/SdfDataSet.h"

#include "report/ReportError.h"

#include <QFile>

namespace klb {

SdfDataSet::SdfDataSet(QStringList fieldNames) {
    setFieldNames(fieldNames);
}

void SdfDataSet::setFieldNames(const QStringList& names) {
    fieldNames_ = names;
    index_.clear();
    latin1Index_.clear();
    latin1Names_.clear();
    // Reserving every slot up front keeps the vector from reallocating inside the loop, so the
    // string_view keys taken from the stored byte arrays stay pointing at them.
    latin1Names_.reserve(size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        index_.insert(names.at(i), i);
        const QByteArray& latin1 = latin1Names_.emplace_back(names.at(i).toLatin1());
        // A name given twice means its last position, in both maps.
        latin1Index_[std::string_view(latin1.constData(), size_t(latin1.size()))] = i;
    }
    // Drops the parsed record, so the next value() parses the line again.
    parsedRecord_ = -1;
}

int SdfDataSet::fieldIndex(QLatin1StringView name) const {
    // Found without allocating; the bytes must match the name's toLatin1() form.
    const auto it = latin1Index_.find(std::string_view(name.data(), size_t(name.size())));
    return it == latin1Index_.end() ? -1 : it->second;
}

void SdfDataSet::open() {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Arquivo de dados \"%1\" não pôde ser aberto: %2")
                              .arg(fileName_, file.errorString()));
    openFromUtf8(file.readAll());
}

void SdfDataSet::openFromText(const QString& text) {
    openFromUtf8(text.toUtf8());
}

void SdfDataSet::openFromUtf8(QByteArray content) {
    content_ = std::move(content);
    lineStarts_.clear();
    lineEnds_.clear();
    const qsizetype size = content_.size();
    // Example: "a;b\r\n\r\nc" gives two records, [0,3) and [7,8); the "\r" is cut off and the
    // blank second line is skipped.
    for (qsizetype start = 0; start < size;) {
        qsizetype end = content_.indexOf('\n', start);
        const qsizetype next = end < 0 ? size : end + 1;
        if (end < 0)
            end = size;
        if (end > start && content_.at(end - 1) == '\r')
            --end;
        // A blank line carries no record (the file ends with a line break).
        if (end > start) {
            lineStarts_.push_back(start);
            lineEnds_.push_back(end);
        }
        start = next;
    }
    open_ = true;
    current_ = 0;
    parsedRecord_ = -1;
}

void SdfDataSet::close() {
    content_.clear();
    lineStarts_.clear();
    lineEnds_.clear();
    open_ = false;
    current_ = 0;
    parsedRecord_ = -1;
}

void SdfDataSet::first() {
    current_ = 0;
}

void SdfDataSet::next() {
    // Stops at recordCount(), the end-of-file position, so repeated calls never run past it.
    if (current_ < recordCount())
        ++current_;
}

void SdfDataSet::prior() {
    if (current_ > 0)
        --current_;
}

void SdfDataSet::moveTo(int index) {
    // With 5 records, moveTo(-3) gives 0 and moveTo(99) gives 5, which is eof.
    current_ = qBound(0, index, recordCount());
}

QString SdfDataSet::fieldByName(const QString& name) const {
    const auto it = index_.constFind(name);
    return it == index_.cend() ? QString() : value(*it);
}

QString SdfDataSet::value(int fieldIndex) const {
    if (eof() || fieldIndex < 0)
        return {};
    // Runs only after the eof check, so current_ is a valid index into lineStarts_.
    parseCurrent();
    // A line with fewer values than names leaves the later fields empty.
    if (fieldIndex >= int(spans_.size()))
        return {};
    if (!valueReady_[fieldIndex]) {
        const auto [start, length] = spans_[fieldIndex];
        values_[fieldIndex] = line_.mid(start, length);
        valueReady_[fieldIndex] = true;
    }
    return values_[fieldIndex];
}

void SdfDataSet::parseCurrent() const {
    // Repeated calls on the same record reuse the spans and the values already built.
    if (parsedRecord_ == current_)
        return;
    const qsizetype start = lineStarts_[current_];
    line_ = QString::fromUtf8(content_.constData() + start, lineEnds_[current_] - start);
    spans_.clear();
    // Example: "a;;b;" gives spans (0,1), (2,0), (3,1), (5,0); the trailing ";" adds an empty last
    // field, and each length is capped at maxValueLength.
    for (qsizetype field = 0;;) {
        const qsizetype separator = line_.indexOf(QLatin1Char(';'), field);
        const qsizetype end = separator < 0 ? line_.size() : separator;
        spans_.emplace_back(int(field), int(qMin<qsizetype>(end - field, maxValueLength)));
        if (separator < 0)
            break;
        field = separator + 1;
    }
    // Built values belong to the previous record, so every slot starts empty and unbuilt.
    values_.assign(spans_.size(), QString());
    valueReady_.assign(spans_.size(), false);
    parsedRecord_ = current_;
}

} // namespace klb
