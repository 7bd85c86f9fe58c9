#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace klb {

// The record set over the intermediate file (ImpKlb.csv): ";" between fields, no header line,
// one record per line, the field names given by the caller in file order. Lines keep their
// trailing ";"; a line with fewer values than names leaves the missing fields empty.
// Every value is cut at maxValueLength characters, as the record set always did.
class SdfDataSet {
public:
    static constexpr int maxValueLength = 823;

    explicit SdfDataSet(QStringList fieldNames = {});

    void setFieldNames(const QStringList& names);
    const QStringList& fieldNames() const { return fieldNames_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    const QString& fileName() const { return fileName_; }

    // Reads the whole file (UTF-8). Throws ReportError when it does not exist or cannot be
    // read. Leaves the first record current.
    void open();
    // Same, from text in memory (tests, benchmarks).
    void openFromText(const QString& text);
    void close();
    bool isOpen() const { return open_; }

    int recordCount() const { return int(lines_.size()); }
    // Zero-based position of the current record; recordCount() when past the end.
    int recNo() const { return current_; }
    void first();
    void next();
    void prior();
    void moveTo(int index);
    bool eof() const { return current_ >= recordCount(); }
    bool isEmpty() const { return lines_.isEmpty(); }

    bool hasField(const QString& name) const { return index_.contains(name); }
    // Value of the named field in the current record; empty for an unknown name or when
    // there is no current record.
    QString fieldByName(const QString& name) const;
    QString value(int fieldIndex) const;

private:
    void parseCurrent() const;

    QStringList fieldNames_;
    QHash<QString, int> index_;
    QString fileName_;
    QStringList lines_;
    int current_ = 0;
    bool open_ = false;
    mutable int parsedRecord_ = -1;
    mutable QStringList values_;
};

} // namespace klb
