/*
 * Implements the argument list that commands consume option by option, and the two writers for
 * standard output. Options are removed from the list as they are taken, so what a command never
 * asks for is left behind. Positional then rejects any leftover "--" word. Commands must therefore
 * take all their options before calling Positional.
 */
#include "CliCommon.h"

#include <cstdio>

CliArguments::CliArguments(QStringList arguments)
    : arguments_(std::move(arguments)) {
    // Only the first "--" splits. ["--folder","d","--","-1+2"] leaves ["--folder","d"] as options
    // and ["-1+2"] as operands; later "--" words stay operands.
    const qsizetype end = arguments_.indexOf(QStringLiteral("--"));
    if (end >= 0) {
        operands_ = arguments_.mid(end + 1);
        arguments_.resize(end);
    }
}

bool CliArguments::HasOption(const QString& name) const {
    return arguments_.contains(name);
}

QString CliArguments::TakeOption(const QString& name) {
    const qsizetype position = arguments_.indexOf(name);
    if (position < 0) {
        return {};
    }
    if (position + 1 >= arguments_.size()) {
        throw CliError(QStringLiteral("option %1 needs a value").arg(name));
    }
    // The next word is the value even when it starts with "--".
    const QString value = arguments_[position + 1];
    arguments_.remove(position, 2);
    return value;
}

QStringList CliArguments::TakeRepeatedOption(const QString& name) {
    QStringList values;
    // Each TakeOption removes one name and value pair, so the loop ends and keeps the values in
    // command-line order.
    while (arguments_.contains(name)) {
        values << TakeOption(name);
    }
    return values;
}

int CliArguments::TakeIntegerOption(const QString& name, int fallback) {
    const QString text = TakeOption(name);
    // An empty value, given or absent, also yields the fallback.
    if (text.isEmpty()) {
        return fallback;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        throw CliError(
            QStringLiteral("option %1 needs a whole number, not \"%2\"").arg(name, text));
    }
    return value;
}

bool CliArguments::TakeFlag(const QString& name) {
    // Removes every occurrence, so a repeated flag counts once.
    return arguments_.removeAll(name) > 0;
}

QStringList CliArguments::Positional() const {
    for (const QString& argument : arguments_) {
        // Only words before "--" are checked; operands may start with "--".
        if (argument.startsWith(QLatin1String("--"))) {
            throw CliError(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    // The remaining options come first, then the words after "--".
    return arguments_ + operands_;
}

void PrintJson(const QJsonDocument& document) {
    const QByteArray text = document.toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
}

void PrintLine(const QString& line) {
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
}
