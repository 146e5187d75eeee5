/*
 * Leaf readers of version 1 descriptions. Each one takes an element or a named child, checks that
 * it holds only text, and converts that text. It throws a ReadFailure through Fail or FailMissing
 * when the element is absent, holds elements, or does not parse. Every ReadFailure thrown here is
 * containable, so callers can wrap a read in Contained to tolerate it, and Message builds the
 * element path only when asked.
 */
#include "V1Reading.h"

#include "TextConversion.h"

#include <optional>

namespace V1Reading {

// For a missing child, the message path is the parent's path with the child's name appended after
// a slash.
QString ReadFailure::Message() const {
    QString path = where_.Path();
    if (missingChild_ != nullptr) {
        path += QLatin1Char('/') + QString::fromUtf8(missingChild_);
    }
    return path + QStringLiteral(": ") + reason_;
}

void Fail(const XmlElement& where, const QString& reason) {
    throw ReadFailure(where, nullptr, reason, true);
}

void FailMissing(const XmlElement& parent, const char* name, const QString& reason) {
    throw ReadFailure(parent, name, reason, true);
}

// Attribute would throw a DescriptionError and build the element path at once. Checking
// HasAttribute first turns the absence into a containable ReadFailure whose path is built only if
// the failure escapes.
std::int32_t VersionOf(const XmlElement& element) {
    if (!element.HasAttribute("version")) {
        Fail(element, QStringLiteral("missing attribute \"version\""));
    }
    const QString text = element.Attribute("version");
    if (const std::optional<std::int32_t> version = ParseInteger(text)) {
        return *version;
    }
    Fail(element, QStringLiteral("attribute \"version\" is not a whole number: \"%1\"").arg(text));
}

VersionedElement Versioned(const XmlElement& parent, const char* name) {
    const XmlElement element = parent.FirstChild(name);
    if (element.IsNull()) {
        FailMissing(parent, name, QStringLiteral("missing element with a \"version\" attribute"));
    }
    return {element, VersionOf(element)};
}

QString TextOf(const XmlElement& element) {
    // Checked here so that the XML layer never builds a path for a failure we may contain.
    if (!element.FirstChildElement().IsNull()) {
        Fail(element, QStringLiteral("holds elements where text is expected"));
    }
    return element.Text();
}

// A null element passes TextOf's check and reads as empty, so an absent child gives empty text
// here rather than failing.
QString Text(const XmlElement& parent, const char* name) {
    return TextOf(parent.FirstChild(name));
}

QString RequiredTextOf(const XmlElement& element) {
    const QString text = TextOf(element);
    // An element holding only spaces also counts as empty, since the XML layer drops
    // white-space-only text.
    if (text.isEmpty()) {
        Fail(element, QStringLiteral("empty where text is required"));
    }
    return text;
}

// Unlike RequiredTextOf(parent.FirstChild(name)), an absent child fails as missing under the
// parent's path, rather than with the "(missing element)" path of a null element.
QString RequiredText(const XmlElement& parent, const char* name) {
    const XmlElement element = parent.FirstChild(name);
    if (element.IsNull()) {
        FailMissing(parent, name, QStringLiteral("missing where text is required"));
    }
    return RequiredTextOf(element);
}

std::int32_t IntegerOf(const XmlElement& element) {
    const QString text = TextOf(element);
    if (const std::optional<std::int32_t> value = ParseInteger(text)) {
        return *value;
    }
    Fail(element, QStringLiteral("not a whole number: \"%1\"").arg(text));
}

std::int32_t Integer(const XmlElement& parent, const char* name) {
    const XmlElement element = parent.FirstChild(name);
    if (element.IsNull()) {
        FailMissing(parent, name, QStringLiteral("missing where a whole number is required"));
    }
    return IntegerOf(element);
}

// Accepts "true" or "false" in any letter case, or any integer. Unlike Text, an absent child is a
// failure.
bool Boolean(const XmlElement& parent, const char* name) {
    const XmlElement element = parent.FirstChild(name);
    if (element.IsNull()) {
        FailMissing(parent, name, QStringLiteral("missing where a boolean is required"));
    }
    const QString text = TextOf(element);
    if (const std::optional<bool> value = ParseBoolean(text)) {
        return *value;
    }
    Fail(element, QStringLiteral("not a boolean: \"%1\"").arg(text));
}

// A null list yields no values. The first entry that is not a whole number fails the whole list
// rather than being skipped.
std::vector<std::int32_t> IntegerList(const XmlElement& list) {
    std::vector<std::int32_t> values;
    for (const XmlElement& entry : list.ChildElements()) {
        values.push_back(IntegerOf(entry));
    }
    return values;
}

} // namespace V1Reading
