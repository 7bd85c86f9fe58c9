#pragma once

#include <QMap>
#include <QString>

namespace klb::audit {

// Failures the rules find today and the templates have not mended yet, one line per finding in
// tools/audit/open_findings.txt: "<records> | <rule> | <template> | <object> | <measure>", where
// <records> is samples, fields or worst. A finding on that list is reported as open instead of
// failing; any other failure fails, and so does a line whose finding is gone (the list only
// shrinks). Unlike the known exceptions, this is a work list, not an accepted loss.
class OpenFindings {
public:
    // Reads the lines of `records` from `path`; a missing file is an empty list.
    static OpenFindings load(const QString& path, const QString& records);

    // True when "<rule> | <template> | <object>" is on the list; marks the line as still found.
    bool covers(const QString& key);
    // The measure written down with a line, to set beside today's.
    QString measure(const QString& key) const { return measures_.value(key); }
    // The lines no finding matched in this run.
    QStringList mended() const;
    int size() const { return static_cast<int>(measures_.size()); }

private:
    QMap<QString, QString> measures_; // key -> measure as it was written down
    QMap<QString, bool> seen_;
};

} // namespace klb::audit
