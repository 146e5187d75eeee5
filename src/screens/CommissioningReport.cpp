/*
 * Keeps a commissioning report beside a configuration file, as a CSV file of device lines and an
 * HTML page drawn from it. ReportFile::Append adds one line to the CSV and undoes a failed write.
 * It then regenerates the whole HTML from the lines read back through Lines and ParseLines, so the
 * page follows the CSV. Fields are quoted on write and split on read by matching rules, and
 * register values travel inside one field as space-separated identifier=value pairs. CheckWritable
 * tells a caller before the first device whether the report can be written.
 */
#include "screens/CommissioningReport.h"

#include "comm/ModbusFrames.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace CommissioningReport {

namespace {

using CTranslationController::GetText;

const QString kSeparator = QStringLiteral(",");

QString Quoted(QString field) {
    // Line breaks become spaces, so each record stays on the single line that ParseLines splits
    // on.
    field.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))) {
        return field;
    }
    // Only a field with a comma or a quote is quoted, and its inner quotes are doubled: a"b
    // becomes "a""b".
    return QLatin1Char('"') + field.replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The fields of one line; none when a quote is left open.
std::optional<Line> SplitLine(const QString& text) {
    Line fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"')) {
                field += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // A quote left open discards the whole line instead of returning a field list of the wrong
    // shape.
    if (quoted) {
        return std::nullopt;
    }
    // The last field has no comma after it, so it is added here; an empty line gives one empty
    // field.
    fields << field;
    return fields;
}

QString Cell(const QString& text, const QString& cssClass = {}) {
    return (cssClass.isEmpty() ? QStringLiteral("<td>")
                               : QStringLiteral("<td class=\"%1\">").arg(cssClass)) +
           text + QStringLiteral("</td>");
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// "12 of 12 held", and below it each value that did not hold with what came back.
QString ValuesCell(const Line& line) {
    const RegisterValues written = SplitValues(line[Written]);
    const RegisterValues read = SplitValues(line[ReadBack]);
    if (written.empty()) {
        // Nothing of the configuration reached the device; the result says why.
        return QStringLiteral("\u2014");
    }
    int held = 0;
    QStringList differing;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Written and read-back values are paired by position, not by identifier, and a missing
        // read-back value counts as not read. Written A=5 B=7 with read A=5 B=6 gives 1 of 2 held
        // and the line B: 7 → 6.
        const QString back = i < read.size() ? read[i].second : QString::fromLatin1(NotRead);
        if (back == written[i].second) {
            ++held;
        } else {
            differing << Escaped(
                QStringLiteral("%1: %2 \u2192 %3").arg(written[i].first, written[i].second, back));
        }
    }
    QString text = GetText(TextNumber::ReportValuesHeld)
                       .replace(QStringLiteral("[HELD]"), QString::number(held))
                       .replace(QStringLiteral("[TOTAL]"), QString::number(written.size()));
    // Each differing line was escaped on its own, so only the br and small tags added here reach
    // the page as markup.
    if (!differing.isEmpty()) {
        text = Escaped(text) + QStringLiteral("<br><small>") +
               differing.join(QStringLiteral("<br>")) + QStringLiteral("</small>");
        return text;
    }
    return Escaped(text);
}

QString VerdictCell(const Line& line) {
    const QString& verdict = line[Verdict];
    if (verdict == QLatin1String(VerdictHeld)) {
        return Cell(Escaped(GetText(TextNumber::ReportHeld)), QStringLiteral("held"));
    }
    if (verdict == QLatin1String(VerdictNotHeld)) {
        return Cell(Escaped(GetText(TextNumber::ReportNotHeld) + line[Detail]),
                    QStringLiteral("not-held"));
    }
    if (verdict == QLatin1String(VerdictFailed)) {
        return Cell(Escaped(GetText(TextNumber::ReportFailed) + line[Detail]),
                    QStringLiteral("failed"));
    }
    // Any other verdict text is shown as it stands, followed by the detail, without a colour
    // class.
    return Cell(Escaped(verdict + QLatin1Char(' ') + line[Detail]));
}

QString Row(int number, const Line& line) {
    // Once the T becomes a space, the first 19 characters show date and time to the second and
    // leave out the offset.
    QString time = line[Time];
    time.replace(QLatin1Char('T'), QLatin1Char(' '));
    const QString identification =
        QStringList{line[DeviceIdentifier], line[HardwareVersion], line[FirmwareVersion]}.join(
            QStringLiteral(" / "));
    // Nine cells, matching the # heading and the eight headings that RenderHtml writes.
    return QStringLiteral("<tr>") + Cell(QString::number(number)) +
           Cell(Escaped(time.left(19)), QStringLiteral("time")) + Cell(Escaped(line[Address])) +
           Cell(Escaped(line[Product])) + Cell(Escaped(line[Version])) +
           Cell(Escaped(identification)) + Cell(Escaped(line[SerialNumber])) +
           Cell(ValuesCell(line)) + VerdictCell(line) + QStringLiteral("</tr>\n");
}

constexpr char kStyle[] =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "h1{font-size:1.4em;margin:0 0 .3em}"
    "table{border-collapse:collapse;width:100%;font-size:.9em}"
    "th,td{border:1px solid #aaa;padding:3px 6px;text-align:left;vertical-align:top}"
    "th{background:#e8e8e8}small{color:#555}.time{white-space:nowrap}"
    ".held{color:#075e07}.not-held{color:#9a5a00;font-weight:bold}"
    ".failed{color:#b00000;font-weight:bold}"
    "@media print{body{margin:0}}";

} // namespace

Line Header() {
    return {QStringLiteral("time"),
            QStringLiteral("address"),
            QStringLiteral("product"),
            QStringLiteral("version"),
            QStringLiteral("device_identifier"),
            QStringLiteral("hardware_version"),
            QStringLiteral("firmware_version"),
            QStringLiteral("serial_number"),
            QStringLiteral("written"),
            QStringLiteral("read_back"),
            QStringLiteral("verdict"),
            QStringLiteral("detail")};
}

QString CsvPathOf(const QString& configurationPath) {
    return configurationPath + QStringLiteral(".report.csv");
}

QString HtmlPathOf(const QString& configurationPath) {
    return configurationPath + QStringLiteral(".report.html");
}

QByteArray EncodeLine(const Line& line) {
    QStringList fields;
    for (const QString& field : line) {
        fields << Quoted(field);
    }
    return (fields.join(kSeparator) + QLatin1Char('\n')).toUtf8();
}

std::vector<Line> ParseLines(const QByteArray& content) {
    const Line header = Header();
    std::vector<Line> lines;
    for (const QByteArray& bytes : content.split('\n')) {
        const std::optional<Line> line =
            SplitLine(QString::fromUtf8(bytes).remove(QLatin1Char('\r')));
        // Lines with an open quote or a different field count are dropped, and so is every copy of
        // the header.
        if (line && line->size() == ColumnCount && *line != header) {
            lines.push_back(*line);
        }
    }
    return lines;
}

QString JoinValues(const RegisterValues& values) {
    QStringList pairs;
    for (const auto& [uniqueIdentifier, value] : values) {
        pairs << uniqueIdentifier + QLatin1Char('=') + value;
    }
    return pairs.join(QLatin1Char(' '));
}

RegisterValues SplitValues(const QString& text) {
    RegisterValues values;
    // Empty pieces from repeated spaces are skipped, and a pair with no = or nothing before it is
    // dropped. A value may itself contain =, since only the first = splits the pair.
    for (const QString& pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals > 0) {
            values.emplace_back(pair.left(equals), pair.mid(equals + 1));
        }
    }
    return values;
}

std::optional<int> LastAddress(const std::vector<Line>& lines) {
    // Searching from the end, lines whose address column is not a number in the slave address
    // range are passed over.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        bool number = false;
        const int address = (*line)[Address].toInt(&number);
        if (number && address >= ModbusFrames::kLowestSlaveAddress &&
            address <= ModbusFrames::kHighestSlaveAddress) {
            return address;
        }
    }
    return std::nullopt;
}

QString RenderHtml(const QString& configurationName, const std::vector<Line>& lines) {
    const QString title = Escaped(GetText(TextNumber::ReportTitle));
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                  "<title>%1 \u2014 %2</title><style>%3</style></head>\n<body>\n")
                       .arg(title, Escaped(configurationName), QString::fromLatin1(kStyle));
    html += QStringLiteral("<h1>%1</h1>\n<p>%2<b>%3</b></p>\n")
                .arg(title, Escaped(GetText(TextNumber::ReportConfigurationFile)),
                     Escaped(configurationName));
    html += QStringLiteral("<table>\n<tr><th>#</th>");
    for (const std::int32_t heading :
         {TextNumber::ReportTime, TextNumber::ReportAddress, TextNumber::ReportDevice,
          TextNumber::ReportVersion, TextNumber::ReportIdentification,
          TextNumber::ReportSerialNumber, TextNumber::ReportValues, TextNumber::ReportResult}) {
        html += QStringLiteral("<th>") + Escaped(GetText(heading)) + QStringLiteral("</th>");
    }
    html += QStringLiteral("</tr>\n");
    // Rows are numbered from 1 in file order.
    int number = 0;
    for (const Line& line : lines) {
        html += Row(++number, line);
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

ReportFile::ReportFile(const QString& configurationPath)
    : configurationName_(QFileInfo(configurationPath).fileName())
    , csvPath_(CsvPathOf(configurationPath))
    , htmlPath_(HtmlPathOf(configurationPath)) {}

std::optional<QString> ReportFile::CheckWritable() const {
    // A folder at the HTML path would make every page write fail, so it is reported before any
    // line is written.
    if (QFileInfo(htmlPath_).isDir()) {
        return QStringLiteral("%1 is a folder").arg(htmlPath_);
    }
    QFile csv(csvPath_);
    if (csv.exists()) {
        // Opening in append mode tests that the existing CSV can be written without changing its
        // content.
        if (!csv.open(QIODevice::WriteOnly | QIODevice::Append)) {
            return csv.errorString();
        }
        return std::nullopt;
    }
    // A file the folder takes, removed again at once: nothing of the report exists before its
    // first line.
    QTemporaryFile probe(QFileInfo(csvPath_).absolutePath() + QStringLiteral("/.report-XXXXXX"));
    if (!probe.open()) {
        return probe.errorString();
    }
    return std::nullopt;
}

std::vector<Line> ReportFile::Lines() const {
    QFile csv(csvPath_);
    if (!csv.open(QIODevice::ReadOnly)) {
        return {};
    }
    return ParseLines(csv.readAll());
}

std::optional<QString> ReportFile::Append(const Line& line) const {
    QFile csv(csvPath_);
    const bool existed = csv.exists();
    // Append mode puts every write at the end; the seek and read below only look at the last byte.
    if (!csv.open(QIODevice::ReadWrite | QIODevice::Append)) {
        return csv.errorString();
    }
    const qint64 size = csv.size();
    QByteArray bytes;
    // A new or empty file gets the header line first.
    if (size == 0) {
        bytes = EncodeLine(Header());
    } else if (csv.seek(size - 1) && csv.read(1) != "\n") {
        // The end of a line cut short: the new line must not continue it.
        bytes = "\n";
    }
    bytes += EncodeLine(line);
    if (csv.write(bytes) != bytes.size() || !csv.flush()) {
        const QString reason = csv.errorString();
        csv.close();
        // On failure the file goes back to its size before the write, or is removed if this call
        // created it, so no partial line is left for later appends to follow.
        if (existed) {
            QFile::resize(csvPath_, size);
        } else {
            csv.remove();
        }
        return reason;
    }
    csv.close();
    // The page is redrawn from every line of the CSV, including the one just added; if the page
    // write fails, that error is returned, but the CSV line stays.
    return WriteHtml();
}

std::optional<QString> ReportFile::WriteHtml() const {
    // QSaveFile replaces the page only on commit, so a failed or cancelled write leaves the
    // previous page as it was.
    QSaveFile html(htmlPath_);
    if (!html.open(QIODevice::WriteOnly)) {
        return html.errorString();
    }
    // Lines rereads the CSV, so a line that cannot be parsed is also left off the page.
    const QByteArray bytes = RenderHtml(configurationName_, Lines()).toUtf8();
    if (html.write(bytes) != bytes.size()) {
        html.cancelWriting();
        return html.errorString();
    }
    if (!html.commit()) {
        return html.errorString();
    }
    return std::nullopt;
}

} // namespace CommissioningReport
