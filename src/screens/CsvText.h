#pragma once

#include <QString>
#include <QStringList>

// Lines of CSV files as spreadsheets read them.
namespace CsvText {

// Cells separated by commas, quoted where a cell holds a comma, a quote or a line break, with
// the quotes doubled.
QString Line(const QStringList& cells);

} // namespace CsvText
