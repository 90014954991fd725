/*
 * Splices an index choice into the SQL text of a read.
 */
#include "browser/record_reads.h"

namespace ostrelle::browser {

QByteArray alongWay(QByteArrayView statement, QByteArrayView way)
{
    QByteArray text = statement.toByteArray();
    static constexpr QByteArrayView from = "FROM Passwords";
    const qsizetype at = text.indexOf(from);
    Q_ASSERT(at >= 0);
    // The way brings its own leading space; an empty one changes nothing.
    return text.insert(at + from.size(), way);
}

} // namespace ostrelle::browser
