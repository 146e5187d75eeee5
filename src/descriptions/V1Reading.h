#pragma once

#include "descriptions/DescriptionError.h"
#include "descriptions/XmlAccess.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Leaf reading for version 1 device descriptions. Old files are broken in many small places that
// the reader tolerates, so a failure is first raised as a cheap `ReadFailure` whose element path
// is only built when it finally makes the file unreadable: a large file with thousands of
// tolerated faults must not cost a path walk each.
namespace V1Reading {

class ReadFailure {
public:
    // `missingChild` names the absent child of `where` that the failure is about, or is null.
    ReadFailure(XmlElement where, const char* missingChild, QString reason, bool containable)
        : where_(where)
        , missingChild_(missingChild)
        , reason_(std::move(reason))
        , containable_(containable) {}

    // False for failures that no part of the file may swallow (hostile nesting).
    bool Containable() const { return containable_; }
    // "<element path>: <reason>".
    QString Message() const;

private:
    XmlElement where_;
    const char* missingChild_ = nullptr;
    QString reason_;
    bool containable_ = true;
};

[[noreturn]] void Fail(const XmlElement& where, const QString& reason);
[[noreturn]] void FailMissing(const XmlElement& parent, const char* name, const QString& reason);

// Runs `read`; a containable failure in it (or an error of the XML layer) gives `fallback()`.
template <typename Read, typename Fallback>
auto Contained(Read read, Fallback fallback) -> decltype(read()) {
    try {
        return read();
    } catch (const ReadFailure& failure) {
        if (!failure.Containable()) {
            throw;
        }
    } catch (const DescriptionError&) {
    }
    return fallback();
}

struct VersionedElement {
    XmlElement Element;
    std::int32_t Version = 0;
};

// The element's "version" attribute as a whole number; missing or other text fails.
std::int32_t VersionOf(const XmlElement& element);
// The first child `name` of `parent` with its version; a missing child fails.
VersionedElement Versioned(const XmlElement& parent, const char* name);

// Text of an element holding only text; empty for a null element.
QString TextOf(const XmlElement& element);
QString Text(const XmlElement& parent, const char* name);
QString RequiredTextOf(const XmlElement& element);
QString RequiredText(const XmlElement& parent, const char* name);
std::int32_t IntegerOf(const XmlElement& element);
std::int32_t Integer(const XmlElement& parent, const char* name);
bool Boolean(const XmlElement& parent, const char* name);
// Every child element's text as a whole number, in document order.
std::vector<std::int32_t> IntegerList(const XmlElement& list);

} // namespace V1Reading
