#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Shared plumbing of the pandrel-cli subcommands.

// A failure that ends the command with "error: <message>" and the given exit status.
class CliError : public std::runtime_error {
public:
    explicit CliError(const QString& message, int exitStatus = 1)
        : std::runtime_error(message.toStdString())
        , ExitStatus(exitStatus) {}

    int ExitStatus;
};

// The arguments after the subcommand name, with "--name value" options taken out as they are
// asked for; whatever is left are the positional arguments. A "--" ends the options: everything
// after it is positional, even what starts with "-", such as an expression "-1+2".
class CliArguments {
public:
    explicit CliArguments(QStringList arguments);

    // "--name" among the options (before any "--"), without taking it.
    bool HasOption(const QString& name) const;

    // Takes "--name VALUE"; empty when absent. A trailing "--name" without value is an error.
    QString TakeOption(const QString& name);
    // Takes every "--name VALUE" in order.
    QStringList TakeRepeatedOption(const QString& name);
    // Takes "--name VALUE" as an integer, or gives `fallback`.
    int TakeIntegerOption(const QString& name, int fallback);
    bool TakeFlag(const QString& name);
    // The remaining arguments; an unknown "--option" before "--" is an error.
    QStringList Positional() const;

private:
    QStringList arguments_;
    QStringList operands_;
};

void PrintJson(const QJsonDocument& document);
void PrintLine(const QString& line);
