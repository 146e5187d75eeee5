/*
 * Keeps an INI file as its text lines, so a save writes back comments, blanks and unknown lines
 * untouched. FromBytes splits the decoded text into a preamble and sections; each line keeps its
 * raw text and, for entries, a trimmed key and value. Lookups compare names case-insensitively and
 * take the first match. Writes replace or insert lines in place, and ToBytes joins the raw texts
 * again.
 */
#include "IniFile.h"

#include "descriptions/TextConversion.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Decode(QByteArray bytes) {
    // A UTF-8 byte order mark is dropped so it does not end up in the first line's name.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // A single invalid UTF-8 sequence anywhere makes the whole file decode as Latin-1, which maps
    // every byte to a character and cannot fail.
    if (utf8.hasError()) {
        // Files written by older tools on the users' machines are in the Windows code page.
        text = QString::fromLatin1(bytes);
    }
    return text;
}

std::vector<QString> SplitLines(const QString& text) {
    std::vector<QString> lines;
    qsizetype start = 0;
    const qsizetype length = text.size();
    // Each of \n, \r and \r\n ends a line, and a final line break adds no empty line: "a\r\nb\rc"
    // gives a, b, c.
    for (qsizetype position = 0; position < length; ++position) {
        const QChar c = text[position];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
            continue;
        }
        lines.push_back(text.mid(start, position - start));
        if (c == QLatin1Char('\r') && position + 1 < length &&
            text[position + 1] == QLatin1Char('\n')) {
            ++position;
        }
        start = position + 1;
    }
    if (start < length) {
        lines.push_back(text.mid(start));
    }
    return lines;
}

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool IsWritableName(const QString& name) {
    return !name.isEmpty() && name.trimmed() == name && !HasLineBreak(name);
}

bool IsWritableKey(const QString& key) {
    return IsWritableName(key) && !key.contains(QLatin1Char('=')) &&
           !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('['));
}

bool IsWritableSection(const QString& section) {
    return IsWritableName(section) && !section.contains(QLatin1Char(']'));
}

QString EntryText(const QString& key, const QString& value) {
    return key + QLatin1Char('=') + value;
}

} // namespace

IniFile IniFile::FromBytes(const QByteArray& bytes) {
    IniFile file;
    for (const QString& text : SplitLines(Decode(bytes))) {
        const QString trimmed = text.trimmed();
        // Any ']' after the leading '[' closes the header and text after it is ignored; a '[' line
        // without ']' falls through as an ordinary line.
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close > 0) {
                file.sections_.push_back({trimmed.mid(1, close - 1).trimmed(), text, {}});
                continue;
            }
        }
        // Every line keeps its raw text; only lines passing the test below get a Key, so a line
        // starting with '=' has none, and every lookup skips lines with an empty Key.
        Line line{{}, {}, text};
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // Entries before the first section belong nowhere and are kept as unreadable lines.
        if (!file.sections_.empty() && !trimmed.startsWith(QLatin1Char(';')) &&
            !trimmed.startsWith(QLatin1Char('[')) && equals > 0) {
            line.Key = trimmed.left(equals).trimmed();
            line.Value = trimmed.mid(equals + 1).trimmed();
        }
        (file.sections_.empty() ? file.preamble_ : file.sections_.back().Lines).push_back(line);
    }
    return file;
}

std::optional<IniFile> IniFile::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Reading one byte more than allowed tells a too large file from one of the limit's size,
    // also for devices and pipes that report no size.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize || file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return FromBytes(bytes);
}

QByteArray IniFile::ToBytes() const {
    QString text;
    const auto append = [&text](const QString& line) {
        text += line;
        // Lines are always written with CRLF and the text as UTF-8, so a file read as Latin-1 is
        // converted on its first save.
        text += QLatin1String("\r\n");
    };
    for (const Line& line : preamble_) {
        append(line.Text);
    }
    for (const Section& section : sections_) {
        append(section.Header);
        for (const Line& line : section.Lines) {
            append(line.Text);
        }
    }
    return text.toUtf8();
}

bool IniFile::Save(const QString& path) const {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray bytes = ToBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QStringList IniFile::Sections() const {
    QStringList names;
    for (const Section& section : sections_) {
        // Duplicate section names, compared case-insensitively, are listed once in the spelling of
        // their first occurrence.
        if (!names.contains(section.Name, Qt::CaseInsensitive)) {
            names.append(section.Name);
        }
    }
    return names;
}

QStringList IniFile::Keys(const QString& section) const {
    QStringList keys;
    // Only the first section of a name is searched, so keys that exist only in later duplicates
    // are not listed.
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->Lines) {
            if (!line.Key.isEmpty() && !keys.contains(line.Key, Qt::CaseInsensitive)) {
                keys.append(line.Key);
            }
        }
    }
    return keys;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const Line* entry = FindEntry(section, key);
    return entry ? entry->Value : defaultValue;
}

std::int32_t IniFile::ReadInteger(const QString& section, const QString& key,
                                  std::int32_t defaultValue) const {
    const Line* entry = FindEntry(section, key);
    if (!entry) {
        return defaultValue;
    }
    // A value that ParseInteger rejects gives the default, just as a missing key does.
    return ParseInteger(entry->Value).value_or(defaultValue);
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // Anything that could not be read back as written is refused: surrounding blanks, line breaks,
    // '=' or a leading ';' or '[' in a key, ']' in a section, or a line break in the value.
    if (!IsWritableSection(section) || !IsWritableKey(key) || HasLineBreak(value)) {
        return false;
    }
    // The stored value is trimmed as FromBytes would trim it, while the line's text keeps the
    // value as given.
    const Line entry{key, value.trimmed(), EntryText(key, value)};
    // The first section of the name is the one read, so it is the one written.
    const auto target = std::find_if(sections_.begin(), sections_.end(),
                                     [&](const Section& s) { return SameName(s.Name, section); });
    if (target == sections_.end()) {
        // A missing section is appended at the end of the file, with the entry as its only line.
        sections_.push_back({section, QLatin1Char('[') + section + QLatin1Char(']'), {entry}});
        return true;
    }
    std::vector<Line>& lines = target->Lines;
    auto insertAt = lines.begin();
    // insertAt ends just after the last entry, so a new key goes after the section's entries but
    // before trailing comments and blank lines; in a section with no entries it goes first.
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        if (line->Key.isEmpty()) {
            continue;
        }
        if (SameName(line->Key, key)) {
            // The key keeps the spelling it has in the file.
            *line = {line->Key, entry.Value, EntryText(line->Key, value)};
            return true;
        }
        insertAt = line + 1;
    }
    lines.insert(insertAt, entry);
    return true;
}

bool IniFile::WriteInteger(const QString& section, const QString& key, std::int32_t value) {
    return WriteString(section, key, QString::number(value));
}

void IniFile::EraseSection(const QString& section) {
    std::erase_if(sections_, [&](const Section& s) { return SameName(s.Name, section); });
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    for (const Section& section : sections_) {
        if (SameName(section.Name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const IniFile::Line* IniFile::FindEntry(const QString& section, const QString& key) const {
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->Lines) {
            if (!line.Key.isEmpty() && SameName(line.Key, key)) {
                return &line;
            }
        }
    }
    return nullptr;
}
