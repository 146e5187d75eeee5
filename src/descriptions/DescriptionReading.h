#pragma once

#include "descriptions/XmlAccess.h"
#include "model/Statements.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The kinds of leaf a device description is made of (text, required text, integer, boolean,
// list, statement), read so that every failure raises `DescriptionError` naming the element.
namespace DescriptionReading {

// An element looked up by name that may be missing. A missing element reads as present and
// empty; it remembers its nearest existing ancestor and the names below it, so that an error
// about it still names the full path.
class ElementRef {
public:
    ElementRef() = default;
    explicit ElementRef(XmlElement element)
        : element_(element) {}

    // `name` must be a string literal: it is kept for the path of a missing element.
    ElementRef Child(const char* name) const;
    // `Child` of each of `names` (distinct string literals), found in one pass over the children:
    // a register's parts look up most of their few children by name.
    template <std::size_t N>
    std::array<ElementRef, N> Children(const char* const (&names)[N]) const {
        static_assert(N <= 32, "found children are kept in 32 bits");
        std::array<ElementRef, N> children;
        FindChildren(names, N, children.data());
        return children;
    }

    bool Exists() const { return !element_.IsNull(); }
    const XmlElement& Element() const { return element_; }
    QString Path() const;

private:
    void FindChildren(const char* const* names, std::size_t count, ElementRef* children) const;

    // The readers look at most four levels below an element that may be missing.
    static constexpr std::size_t kMaxMissingDepth = 4;

    XmlElement element_;
    XmlElement anchor_;
    std::array<const char*, kMaxMissingDepth> missing_{};
    std::size_t missingCount_ = 0;
};

// Statements nested deeper than this make a file unreadable instead of exhausting the stack.
inline constexpr int kMaxStatementDepth = 64;

// The element's text; empty when it is missing or empty.
QString ReadText(const ElementRef& element);
// The element's text; a missing or empty element is an error.
QString ReadRequiredText(const ElementRef& element);
// The element's text as a signed 32-bit integer (decimal, or hexadecimal after "$", "x", "0x").
std::int32_t ReadInteger(const ElementRef& element);
// The low 16 bits of `ReadInteger`, for the fields that are 16 bits wide.
std::uint16_t ReadInteger16(const ElementRef& element);
// A number (non-zero is true) or "true"/"false" in any letter case.
bool ReadBoolean(const ElementRef& element);
// Every child element, whatever its name, in document order.
std::vector<XmlElement> ReadList(const ElementRef& element);
// Decided by the element's first child element: "Expression", "Conditional" ("If", "Switch"),
// names compared without letter case; any other name is a plain statement or conditional. An
// element without a child element is an error.
StatementPtr ReadStatement(const ElementRef& element);

// Whether the element's name is `name`, ASCII letters compared without case.
bool NameEqualsIgnoringCase(const XmlElement& element, const char* name);

} // namespace DescriptionReading
