#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace klb {

// The record set over the intermediate file (ImpKlb.csv): ";" between fields, no header line,
// one record per line, the field names given by the caller in file order. Lines keep their
// trailing ";"; a line with fewer values than names leaves the missing fields empty.
// Every value is cut at maxValueLength characters, as the record set always did.
// The file is held as it was read (UTF-8, about a byte per character); only the current record
// is decoded, and a field becomes a string of its own when it is first asked for.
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
    void openFromUtf8(QByteArray content);
    void close();
    bool isOpen() const { return open_; }

    int recordCount() const { return int(lineStarts_.size()); }
    // Zero-based position of the current record; recordCount() when past the end.
    int recNo() const { return current_; }
    void first();
    void next();
    void prior();
    void moveTo(int index);
    bool eof() const { return current_ >= recordCount(); }
    bool isEmpty() const { return lineStarts_.empty(); }

    bool hasField(const QString& name) const { return index_.contains(name); }
    // Position of the named field; -1 for an unknown name.
    int fieldIndex(const QString& name) const { return index_.value(name, -1); }
    int fieldIndex(QLatin1StringView name) const;
    // Value of the named field in the current record; empty for an unknown name or when
    // there is no current record.
    QString fieldByName(const QString& name) const;
    // The same for a name written in the code (the fill handlers ask for a few hundred fields
    // per record), found without building a string.
    QString fieldByName(QLatin1StringView name) const { return value(fieldIndex(name)); }
    QString value(int fieldIndex) const;

private:
    void parseCurrent() const;

    QStringList fieldNames_;
    QHash<QString, int> index_;
    std::vector<QByteArray> latin1Names_; // holds the keys of latin1Index_
    std::unordered_map<std::string_view, int> latin1Index_;
    QString fileName_;
    QByteArray content_;
    std::vector<qsizetype> lineStarts_; // per record: where its line starts in content_
    std::vector<qsizetype> lineEnds_;   // and where it ends, without the line break
    int current_ = 0;
    bool open_ = false;
    // The current record: its line decoded, where each field lies in it (start, length already
    // cut), and the values handed out so far.
    mutable int parsedRecord_ = -1;
    mutable QString line_;
    mutable std::vector<std::pair<int, int>> spans_;
    mutable std::vector<QString> values_;
    mutable std::vector<bool> valueReady_;
};

} // namespace klb
