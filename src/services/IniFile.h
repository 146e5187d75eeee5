#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// An INI file of the private-profile kind held in memory: "[SECTION]" lines followed by
// "KEY=VALUE" lines. Sections and keys keep their file order; their names are matched without
// letter case. Comments, blank and unreadable lines are ignored when reading and written back
// unchanged, so a file edited by hand keeps its notes.
class IniFile {
public:
    // Files larger than this are not settings or configuration files and are refused.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // Reads UTF-8 (an initial byte order mark is dropped), or Latin-1 when the bytes are not
    // UTF-8; LF, CRLF and CR line ends.
    static IniFile FromBytes(const QByteArray& bytes);
    // Nothing when the file is missing, unreadable or larger than MaxFileSize.
    static std::optional<IniFile> Read(const QString& path);

    // UTF-8 with CRLF line ends, the form the files take on the users' machines.
    QByteArray ToBytes() const;
    // Writes a temporary file beside `path` and renames it over `path`, so a failure leaves the
    // old file as it was. False when the file could not be written.
    bool Save(const QString& path) const;

    // Section names in file order, each once.
    QStringList Sections() const;
    // Key names of the section in file order, each once; empty for a missing section.
    QStringList Keys(const QString& section) const;
    // The value with surrounding blanks removed, or `defaultValue` when the key is missing.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // `defaultValue` when the key is missing or its value is not an integer.
    std::int32_t ReadInteger(const QString& section, const QString& key,
                             std::int32_t defaultValue) const;

    // Replaces the value in place, or adds the key after the section's last entry, or adds the
    // section at the end. False, and nothing changed, for a name or value that could not be read
    // back: an empty or blank-edged name, a line break, "=" in a key, "]" in a section name.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, std::int32_t value);
    // Removes every section of that name with all its lines.
    void EraseSection(const QString& section);

private:
    struct Line {
        QString Key; // empty for a line that is not an entry
        QString Value;
        QString Text; // what is written back
    };
    struct Section {
        QString Name;
        QString Header;
        std::vector<Line> Lines;
    };

    const Section* FindSection(const QString& name) const;
    const Line* FindEntry(const QString& section, const QString& key) const;

    std::vector<Line> preamble_; // lines before the first section
    std::vector<Section> sections_;
};
