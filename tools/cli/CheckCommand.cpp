/*
 * Checks device descriptions, interface descriptions, language files and pictures, named either as
 * files or as one folder, and reports the findings. Each finding is printed as a line as soon as
 * it is met, or collected and printed once as a JSON array. The exit status says whether any
 * finding was an error.
 */
#include "Commands.h"

#include "logic/DescriptionCheck.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Every severity other than Error is reported as a warning.
QString SeverityName(CheckSeverity severity) {
    return severity == CheckSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

// "FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE]", the form editors and build logs link to a place.
QString FindingLine(const CheckFinding& finding) {
    QString place = finding.File;
    // A finding with no line number (zero or less) is placed by file name alone, e.g. "a.zdd:
    // error: ... [unreadable]".
    if (finding.Line > 0) {
        place += QStringLiteral(":%1:%2").arg(finding.Line).arg(finding.Column);
    }
    return QStringLiteral("%1: %2: %3 [%4]")
        .arg(place, SeverityName(finding.Severity), finding.Message, finding.Code);
}

QJsonObject FindingToJson(const CheckFinding& finding) {
    QJsonObject json{{QStringLiteral("file"), finding.File},
                     {QStringLiteral("severity"), SeverityName(finding.Severity)},
                     {QStringLiteral("code"), finding.Code},
                     {QStringLiteral("message"), finding.Message}};
    // Line and column keys are present only for findings tied to a place in the file.
    if (finding.Line > 0) {
        json[QStringLiteral("line")] = finding.Line;
        json[QStringLiteral("column")] = finding.Column;
    }
    return json;
}

} // namespace

// Prints the findings (nothing for clean files); exits 1 when one of them is an error.
int RunCheck(CliArguments& arguments) {
    const QString folder = arguments.TakeOption(QStringLiteral("--folder"));
    const bool json = arguments.TakeFlag(QStringLiteral("--json"));
    const QStringList files = arguments.Positional();
    // Passes only when exactly one of the two is given: neither or both is a usage error.
    if (folder.isEmpty() == files.isEmpty()) {
        throw CliError(QStringLiteral("check needs FILE... or --folder DIR, not both"));
    }
    const CheckFindings findings =
        CheckDescriptions(files.isEmpty() ? FolderCheckRequest(folder) : FilesCheckRequest(files));
    bool anyError = false;
    QJsonArray list;
    for (const CheckFinding& finding : findings) {
        // Once an error is seen the flag stays set, whatever follows.
        anyError = anyError || finding.Severity == CheckSeverity::Error;
        if (json) {
            list.append(FindingToJson(finding));
        } else {
            PrintLine(FindingLine(finding));
        }
    }
    // The array is printed after the loop, so no findings give "[]" in JSON mode and no output in
    // text mode.
    if (json) {
        PrintJson(QJsonDocument(list));
    }
    return anyError ? 1 : 0;
}
