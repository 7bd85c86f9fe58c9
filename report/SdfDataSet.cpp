#include "SdfDataSet.h"

#include "ReportError.h"

#include <QFile>

namespace klb {

SdfDataSet::SdfDataSet(QStringList fieldNames) {
    setFieldNames(fieldNames);
}

void SdfDataSet::setFieldNames(const QStringList& names) {
    fieldNames_ = names;
    index_.clear();
    for (int i = 0; i < names.size(); ++i)
        index_.insert(names.at(i), i);
    parsedRecord_ = -1;
}

void SdfDataSet::open() {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Arquivo de dados \"%1\" não pôde ser aberto: %2")
                              .arg(fileName_, file.errorString()));
    openFromText(QString::fromUtf8(file.readAll()));
}

void SdfDataSet::openFromText(const QString& text) {
    lines_.clear();
    const auto parts = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView line : parts) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A blank line carries no record (the file ends with a line break).
        if (!line.isEmpty())
            lines_.append(line.toString());
    }
    open_ = true;
    current_ = 0;
    parsedRecord_ = -1;
}

void SdfDataSet::close() {
    lines_.clear();
    open_ = false;
    current_ = 0;
    parsedRecord_ = -1;
}

void SdfDataSet::first() {
    current_ = 0;
}

void SdfDataSet::next() {
    if (current_ < recordCount())
        ++current_;
}

void SdfDataSet::prior() {
    if (current_ > 0)
        --current_;
}

void SdfDataSet::moveTo(int index) {
    current_ = qBound(0, index, recordCount());
}

QString SdfDataSet::fieldByName(const QString& name) const {
    const auto it = index_.constFind(name);
    return it == index_.cend() ? QString() : value(*it);
}

QString SdfDataSet::value(int fieldIndex) const {
    if (eof() || fieldIndex < 0)
        return {};
    parseCurrent();
    return fieldIndex < values_.size() ? values_.at(fieldIndex) : QString();
}

void SdfDataSet::parseCurrent() const {
    if (parsedRecord_ == current_)
        return;
    values_ = lines_.at(current_).split(QLatin1Char(';'));
    for (QString& value : values_)
        if (value.size() > maxValueLength)
            value.truncate(maxValueLength);
    parsedRecord_ = current_;
}

} // namespace klb
