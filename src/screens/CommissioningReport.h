#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The commissioning report of a batch series: one line per device in a CSV file beside the saved
// configuration, and a one-page HTML report made from that CSV alone. The CSV is the record;
// the HTML can always be made again from it.
namespace CommissioningReport {

// The columns of a line, in file order.
enum Column : int {
    Time,             // ISO 8601 with the offset from UTC
    Address,          // the address the device was given
    Product,          // the product name of the description the device was recognised as
    Version,          // and that description's version
    DeviceIdentifier, // the identification as read from this very device, hexadecimal
    HardwareVersion,
    FirmwareVersion,
    SerialNumber, // as the device shows it; empty when its description has none
    Written,      // "UID=RAW UID=RAW ..." in write order
    ReadBack,     // the same registers as read afterwards, "?" for a value not read
    Verdict,      // VerdictHeld, VerdictNotHeld or VerdictFailed
    Detail,       // the registers that did not hold, or the reason of the failure
    ColumnCount
};

inline constexpr char VerdictHeld[] = "held";
inline constexpr char VerdictNotHeld[] = "not-held";
inline constexpr char VerdictFailed[] = "failed";
// The read-back value of a register that could not be read.
inline constexpr char NotRead[] = "?";

using Line = QStringList;
using RegisterValues = std::vector<std::pair<QString, QString>>;

// The header names the columns with English keys whatever the program's language, so that
// scripts read every report alike; only the HTML is in the user's language.
Line Header();

QString CsvPathOf(const QString& configurationPath);
QString HtmlPathOf(const QString& configurationPath);

// One CSV record with its line end. Fields are quoted where needed; a line break inside a field
// becomes a space, so that every record is one line of the file.
QByteArray EncodeLine(const Line& line);
// The device lines of a report. The header, and a line with another number of fields (one cut
// short when the program stopped while writing it, or edited by hand), are passed over.
std::vector<Line> ParseLines(const QByteArray& content);

QString JoinValues(const RegisterValues& values);
RegisterValues SplitValues(const QString& text);

// The address given to the device of the last line that has a slave address; none when no line
// has one.
std::optional<int> LastAddress(const std::vector<Line>& lines);

// The page, its texts in the current language.
QString RenderHtml(const QString& configurationName, const std::vector<Line>& lines);

// The report files of one saved configuration.
class ReportFile {
public:
    explicit ReportFile(const QString& configurationPath);

    const QString& CsvPath() const { return csvPath_; }
    const QString& HtmlPath() const { return htmlPath_; }

    // Why the report cannot be written, or none when it can. Creates nothing.
    std::optional<QString> CheckWritable() const;
    // The device lines recorded so far.
    std::vector<Line> Lines() const;
    // Appends the line to the CSV (the header first in a new file), flushed and closed, then
    // writes the HTML anew from the whole CSV through a temporary file. Why it failed, or none.
    // A line that cannot be written whole is taken back, and a CSV made for it removed.
    std::optional<QString> Append(const Line& line) const;

private:
    std::optional<QString> WriteHtml() const;

    QString configurationName_;
    QString csvPath_;
    QString htmlPath_;
};

} // namespace CommissioningReport
