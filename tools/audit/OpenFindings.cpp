/*
 * Reads one record set's lines of the open-findings list and lets the audit tick off each line a
 * finding still matches. `load` fills a key-to-measure map and a key-to-flag map with every flag
 * false, `covers` sets the flag, and `mended` returns the keys still false, so it belongs after
 * the run's last `covers`.
 */
#include "tools/audit/OpenFindings.h"

#include <QFile>
#include <QStringList>

namespace klb::audit {

OpenFindings OpenFindings::load(const QString& path, const QString& records) {
    OpenFindings list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return list;
    const QString separator = QStringLiteral(" | ");
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(separator);
        if (parts.size() < 4 || parts.at(0) != records)
            continue;
        // The key is parts one to three and the rest is the measure, rejoined since it may hold "
        // | ": "worst | text-fit | Zebra | txtendereco | 12 mm" gives key "text-fit | Zebra |
        // txtendereco" and measure "12 mm". A repeated key keeps the last measure.
        const QString key = parts.mid(1, 3).join(separator);
        list.measures_.insert(key, parts.mid(4).join(separator));
        list.seen_.insert(key, false);
    }
    return list;
}

bool OpenFindings::covers(const QString& key) {
    const auto it = seen_.find(key);
    if (it == seen_.end())
        return false;
    *it = true;
    return true;
}

QStringList OpenFindings::mended() const {
    QStringList keys;
    for (auto it = seen_.cbegin(); it != seen_.cend(); ++it)
        if (!it.value())
            keys << it.key();
    return keys;
}

} // namespace klb::audit
