/*
 * Turns a row of cells into one CSV line, quoting only the cells that need it.
 */
#include "screens/CsvText.h"

#include <algorithm>

namespace CsvText {

namespace {

QString Quoted(const QString& cell) {
    const bool quote = std::any_of(cell.cbegin(), cell.cend(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
               c == QLatin1Char('\n');
    });
    if (!quote) {
        return cell;
    }
    QString inner = cell;
    // Example: a"b,c becomes "a""b,c"; a cell with none of the four characters, an empty one
    // included, is left bare.
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QString Line(const QStringList& cells) {
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const QString& cell : cells) {
        quoted.append(Quoted(cell));
    }
    return quoted.join(QLatin1Char(','));
}

} // namespace CsvText
