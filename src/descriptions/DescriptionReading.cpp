/*
 * Element-level helpers that the description readers use to walk a document and raise
 * DescriptionError with a precise path. ElementRef wraps an XmlElement. When a looked-up child is
 * absent, it keeps the nearest existing element as an anchor and the names that were looked for,
 * so an error names where the element should have been. Text reads pass single-text-node elements
 * through the current DescriptionReader's text pool. Statements are read recursively: the first
 * child element chooses an expression, an If or Switch conditional, or a plain statement, and
 * nesting is bounded by kMaxStatementDepth.
 */
#include "DescriptionReading.h"

#include "DescriptionError.h"
#include "DescriptionReader.h"
#include "TextConversion.h"

#include <cstring>
#include <memory>

namespace DescriptionReading {

namespace {

// Only 'A' to 'Z' are lowered; every other byte, including UTF-8 bytes above 127, passes through
// unchanged.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Every read error goes through here, so each message starts with the element's path; for a
// missing element that path ends in the names that were looked for.
[[noreturn]] void Fail(const ElementRef& element, const QString& reason) {
    throw DescriptionError(element.Path() + QStringLiteral(": ") + reason);
}

// The offending text as an error message shows it: quoted, and cut short when it is long.
QString Quoted(const QString& text) {
    // For example, a 50-character text shows as its first 40 characters and "...", inside quotes.
    constexpr qsizetype kShown = 40;
    const QString shown = text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Declared ahead because ReadIf and ReadSwitch read their branches as statements and so recurse
// through it.
StatementPtr ReadStatementAt(const ElementRef& element, int depth);

// The text of the first child element of "Condition", whatever that child is named.
Expression ReadCondition(const ElementRef& condition) {
    // Any child name is accepted, and only the first child element is read.
    const XmlElement first = condition.Element().FirstChildElement();
    if (first.IsNull()) {
        Fail(condition, QStringLiteral("holds no element with the condition"));
    }
    return Expression(ReadRequiredText(ElementRef(first)));
}

StatementPtr ReadIf(const ElementRef& element, int depth) {
    // Both branches are read as statements, so a missing Then or Else fails the read with a path
    // that names it.
    Expression condition = ReadCondition(element.Child("Condition"));
    StatementPtr then = ReadStatementAt(element.Child("Then"), depth);
    StatementPtr otherwise = ReadStatementAt(element.Child("Else"), depth);
    return std::make_shared<const IfConditional>(std::move(condition), std::move(then),
                                                 std::move(otherwise));
}

StatementPtr ReadSwitch(const ElementRef& element, int depth) {
    Expression selector(ReadRequiredText(element.Child("Selector")));
    std::vector<CasePtr> cases;
    const std::vector<XmlElement> entries = ReadList(element.Child("Cases"));
    cases.reserve(entries.size());
    // The index is kept because it supplies the value of a case that has no "Value".
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const ElementRef entry(entries[index]);
        // Without a "Value", a case stands for its position in the list.
        const ElementRef valueElement = entry.Child("Value");
        // For example, the third case without a Value gets "2"; a Value that exists but is empty
        // raises instead.
        QString value =
            valueElement.Exists() ? ReadRequiredText(valueElement) : QString::number(index);
        StatementPtr statement = ReadStatementAt(entry.Child("Statement"), depth);
        cases.push_back(std::make_shared<const Case>(Case{std::move(value), std::move(statement)}));
    }
    // If DefaultCase itself is missing, the error path names both levels, ending in
    // "/DefaultCase/Statement".
    StatementPtr defaultCase =
        ReadStatementAt(element.Child("DefaultCase").Child("Statement"), depth);
    return std::make_shared<const SwitchConditional>(std::move(selector), std::move(defaultCase),
                                                     std::move(cases));
}

StatementPtr ReadConditional(const ElementRef& element, int depth) {
    const XmlElement first = element.Element().FirstChildElement();
    if (first.IsNull()) {
        Fail(element, QStringLiteral("a conditional needs a child element"));
    }
    if (NameEqualsIgnoringCase(first, "If")) {
        return ReadIf(ElementRef(first), depth);
    }
    if (NameEqualsIgnoringCase(first, "Switch")) {
        return ReadSwitch(ElementRef(first), depth);
    }
    // A first child that is neither If nor Switch, in any case, reads as an empty Conditional
    // rather than failing.
    return std::make_shared<const Conditional>();
}

StatementPtr ReadStatementAt(const ElementRef& element, int depth) {
    // ReadStatement starts at 0 and each Conditional adds one, while If and Switch branches keep
    // the depth they get. A statement inside kMaxStatementDepth + 1 nested conditionals therefore
    // fails, which bounds the recursion.
    if (depth > kMaxStatementDepth) {
        Fail(element,
             QStringLiteral("statements nested deeper than %1 levels").arg(kMaxStatementDepth));
    }
    const XmlElement first = element.Element().FirstChildElement();
    if (first.IsNull()) {
        Fail(element, QStringLiteral("a statement needs a child element"));
    }
    if (NameEqualsIgnoringCase(first, "Expression")) {
        return std::make_shared<const Expression>(ReadRequiredText(ElementRef(first)));
    }
    if (NameEqualsIgnoringCase(first, "Conditional")) {
        return ReadConditional(ElementRef(first), depth + 1);
    }
    // A first child of any other name gives a plain statement, not an error.
    return MakePlainStatement();
}

} // namespace

// Called on a missing ref, it appends to that ref's list of names. For example,
// Child("A").Child("B") on an element without A yields the path of that element followed by
// "/A/B".
ElementRef ElementRef::Child(const char* name) const {
    ElementRef child;
    if (Exists()) {
        child.element_ = element_.FirstChild(name);
        if (child.Exists()) {
            return child;
        }
        // The existing element becomes the anchor that the error path starts from.
        child.anchor_ = element_;
    } else {
        // The copy keeps the anchor and the names already missing.
        child = *this;
    }
    // Deeper names than the readers ever look for are dropped from the path.
    if (child.missingCount_ < kMaxMissingDepth) {
        child.missing_[child.missingCount_++] = name;
    }
    return child;
}

// Looks up several names in one pass over the children instead of one lookup per name. count must
// stay below 32 so that its bit fits the mask.
void ElementRef::FindChildren(const char* const* names, std::size_t count,
                              ElementRef* children) const {
    if (!Exists()) {
        for (std::size_t index = 0; index < count; ++index) {
            children[index] = Child(names[index]);
        }
        return;
    }
    // The first child of each name, whatever its kind, as pugixml's lookup by name finds it.
    // Which names are found is kept in bits: asking a node whether it is null costs a call into
    // pugixml.
    const std::uint32_t all = (std::uint32_t{1} << count) - 1;
    std::uint32_t found = 0;
    for (pugi::xml_node node = element_.Node().first_child(); node && found != all;
         node = node.next_sibling()) {
        const char* name = node.name();
        for (std::size_t index = 0; index < count; ++index) {
            const std::uint32_t bit = std::uint32_t{1} << index;
            // Comparing first characters skips most mismatches before strcmp. The found bit keeps
            // the first node of each name, so later duplicates are ignored.
            if ((found & bit) == 0 && name[0] == names[index][0] &&
                std::strcmp(name, names[index]) == 0) {
                children[index].element_ = XmlElement(node);
                found |= bit;
                break;
            }
        }
    }
    // Each name that was not found gets this element as its anchor and itself as the single
    // missing name.
    for (std::size_t index = 0; index < count; ++index) {
        if ((found & (std::uint32_t{1} << index)) == 0) {
            children[index].anchor_ = element_;
            children[index].missing_[0] = names[index];
            children[index].missingCount_ = 1;
        }
    }
}

QString ElementRef::Path() const {
    // Only refs with missing names build a path from the anchor.
    if (Exists() || missingCount_ == 0) {
        return element_.Path();
    }
    // A ref with no anchor, such as a child of a default ref, gives a path that begins with "/".
    QString path = anchor_.IsNull() ? QString() : anchor_.Path();
    for (std::size_t index = 0; index < missingCount_; ++index) {
        path += QLatin1Char('/') + QString::fromUtf8(missing_[index]);
    }
    return path;
}

QString ReadText(const ElementRef& element) {
    // Nearly every text is a single text node; the rest take the general way.
    const pugi::xml_node first = element.Element().Node().first_child();
    // Mixed content, comments or several text nodes fall back to XmlElement::Text.
    if (first && !first.next_sibling() &&
        (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
        return CurrentDescriptionReader().Texts.Text(first.value());
    }
    return element.Element().Text();
}

QString ReadRequiredText(const ElementRef& element) {
    // Existence is checked first so that a missing element and an empty one give different
    // messages.
    if (!element.Exists()) {
        Fail(element, QStringLiteral("missing, text required"));
    }
    QString text = ReadText(element);
    if (text.isEmpty()) {
        Fail(element, QStringLiteral("empty, text required"));
    }
    return text;
}

std::int32_t ReadInteger(const ElementRef& element) {
    const QString text = ReadText(element);
    const std::optional<std::int32_t> value = ParseInteger(text);
    if (!value) {
        // For example, the text abc gives the message "abc" is not a whole number after the
        // element's path.
        Fail(element, Quoted(text) + QStringLiteral(" is not a whole number"));
    }
    return *value;
}

std::uint16_t ReadInteger16(const ElementRef& element) {
    // Keeps the low 16 bits: 70000 (0x11170) becomes 0x1170 = 4464, and -1 becomes 65535.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadInteger(element)) & 0xFFFFu);
}

bool ReadBoolean(const ElementRef& element) {
    const QString text = ReadText(element);
    const std::optional<bool> value = ParseBoolean(text);
    if (!value) {
        Fail(element, Quoted(text) + QStringLiteral(" is not a boolean"));
    }
    return *value;
}

std::vector<XmlElement> ReadList(const ElementRef& element) {
    return element.Element().ChildElements();
}

// The public entry point, which starts the nesting count at 0.
StatementPtr ReadStatement(const ElementRef& element) {
    return ReadStatementAt(element, 0);
}

bool NameEqualsIgnoringCase(const XmlElement& element, const char* name) {
    // Element names of this format are ASCII words; folding only ASCII letters keeps the
    // comparison independent of locale and Unicode case tables.
    const char* actual = element.Node().name();
    // Walks both names together and stops at the end of the shorter one.
    for (; *actual != '\0' && *name != '\0'; ++actual, ++name) {
        if (*actual != *name && AsciiLower(*actual) != AsciiLower(*name)) {
            return false;
        }
    }
    // The names match only if both end together, so "if" matches "If" but "IfX" does not.
    return *actual == *name;
}

} // namespace DescriptionReading
