#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <vector>

// The few XML operations the description, interface and language readers need, over pugixml.
// Lookups never fail on a missing element: they return a null `XmlElement` that reads as empty.
// Failures raise `DescriptionError` naming the element and the reason.

class XmlElement;

enum class XmlNodeKind { Element, Text, Other };

struct XmlNode {
    XmlNodeKind Kind = XmlNodeKind::Other;
    pugi::xml_node Node;
};

class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(pugi::xml_node node)
        : node_(node) {}

    bool IsNull() const { return !node_; }
    QString Name() const;

    bool HasAttribute(const char* name) const;
    // The attribute's text; a missing attribute is an error.
    QString Attribute(const char* name) const;

    // All child nodes in document order: elements, text (not CDATA) and the rest.
    std::vector<XmlNode> ChildNodes() const;
    std::vector<XmlElement> ChildElements() const;
    bool HasChildNodes() const;
    XmlElement FirstChildElement() const;
    XmlElement FirstChild(const char* name) const;
    bool HasChild(const char* name) const;

    // Text content of an element holding only text (empty for a null element); an element that
    // holds child elements is an error.
    QString Text() const;
    // Whether the content is exactly one text node (CDATA does not count).
    bool IsTextOnly() const;

    // Where the element is, as "/Device/Registers/PhysicalRegisters/Register[3]", for messages.
    QString Path() const;

    pugi::xml_node Node() const { return node_; }

private:
    pugi::xml_node node_;
};

class XmlDocument {
public:
    // Failure to read or parse is an error whose message gives the reason and the byte offset.
    // The encoding the declaration names is honoured; one that cannot be read is such a failure,
    // and so is a document pugixml would read though it is not well formed.
    static std::unique_ptr<XmlDocument> LoadFile(const QString& path);
    static std::unique_ptr<XmlDocument> LoadText(const QByteArray& text);

    XmlElement Root() const;

private:
    XmlDocument() = default;
    void Parse(const QByteArray& bytes, const QString& origin);

    pugi::xml_document document_;
};
