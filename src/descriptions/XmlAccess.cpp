/*
 * Wraps pugixml nodes and documents for the readers. LoadFile bounds and reads the file; Parse
 * then decodes it through DecodedXmlInput, parses with comments kept, and requires a root element
 * plus the checks of RequireWellFormed. Root hands out the document element. XmlElement is a thin
 * handle on a pugixml node and is usable only while its XmlDocument lives. Its lookups return null
 * handles instead of failing, and its errors raise DescriptionError with the element's Path.
 */
#include "XmlAccess.h"

#include "DescriptionError.h"
#include "XmlEncoding.h"
#include "XmlWellFormedness.h"

#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace {

// Comments are kept as nodes so that an element with a comment between two texts is not taken
// for a text-only element; white-space-only text is dropped, as the readers expect.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

// Far above any real description, interface or language file.
constexpr qint64 kMaxDocumentBytes = 64 * 1024 * 1024;

QString FromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

QString XmlElement::Name() const {
    return FromUtf8(node_.name());
}

bool XmlElement::HasAttribute(const char* name) const {
    return static_cast<bool>(node_.attribute(name));
}

// Unlike HasAttribute, a missing attribute builds the element path at once for the message.
// Readers that may tolerate the absence check HasAttribute first.
QString XmlElement::Attribute(const char* name) const {
    const pugi::xml_attribute attribute = node_.attribute(name);
    if (!attribute) {
        throw DescriptionError(
            QStringLiteral("%1: missing attribute \"%2\"").arg(Path(), FromUtf8(name)));
    }
    return FromUtf8(attribute.value());
}

// CDATA and comments both fall under Other, so a reader that takes only Text kinds skips CDATA
// content that Text() would include.
std::vector<XmlNode> XmlElement::ChildNodes() const {
    std::vector<XmlNode> nodes;
    for (pugi::xml_node child : node_.children()) {
        XmlNodeKind kind = XmlNodeKind::Other;
        if (child.type() == pugi::node_element) {
            kind = XmlNodeKind::Element;
        } else if (child.type() == pugi::node_pcdata) {
            kind = XmlNodeKind::Text;
        }
        nodes.push_back({kind, child});
    }
    return nodes;
}

// The loops below walk siblings by hand: every step of pugixml's range iterators is a call into
// the library, and the readers walk the children of every element they read.

std::vector<XmlElement> XmlElement::ChildElements() const {
    std::vector<XmlElement> elements;
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            elements.emplace_back(child);
        }
    }
    return elements;
}

// True for any child at all, whether text, comment or element.
bool XmlElement::HasChildNodes() const {
    return static_cast<bool>(node_.first_child());
}

XmlElement XmlElement::FirstChildElement() const {
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            return XmlElement(child);
        }
    }
    return {};
}

// pugixml compares names with letter case and gives an empty node when none matches, or when this
// element is itself null. Chains of FirstChild therefore end in a null element instead of failing.
XmlElement XmlElement::FirstChild(const char* name) const {
    return XmlElement(node_.child(name));
}

bool XmlElement::HasChild(const char* name) const {
    return static_cast<bool>(node_.child(name));
}

// Joins text and CDATA children in order and skips comments, so "a<!--c-->b" reads "ab". A child
// element throws even after some text was gathered, and a null node has no children, so it gives
// empty text.
QString XmlElement::Text() const {
    QString text;
    for (pugi::xml_node child : node_.children()) {
        switch (child.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            text += FromUtf8(child.value());
            break;
        case pugi::node_element:
            throw DescriptionError(
                QStringLiteral("%1: holds elements where text is expected").arg(Path()));
        default:
            break;
        }
    }
    return text;
}

// A comment child makes this false: "a<!--c-->b" has three children. This is why comments are kept
// by the parse options.
bool XmlElement::IsTextOnly() const {
    const pugi::xml_node first = node_.first_child();
    return first && first.type() == pugi::node_pcdata && !first.next_sibling();
}

// Walks from the element up to the root, prepending one step per ancestor. A step gets a 1-based
// index only when its parent has more than one child of that name, so the third of three Register
// children becomes "Register[3]" while a sole "Device" stays plain. Each step scans all the
// same-name siblings.
QString XmlElement::Path() const {
    if (!node_) {
        return QStringLiteral("(missing element)");
    }
    QString path;
    for (pugi::xml_node node = node_; node && node.type() == pugi::node_element;
         node = node.parent()) {
        QString step = FromUtf8(node.name());
        int position = 1;
        int sameName = 0;
        for (pugi::xml_node sibling : node.parent().children(node.name())) {
            ++sameName;
            if (sibling == node) {
                position = sameName;
            }
        }
        if (sameName > 1) {
            step += QStringLiteral("[%1]").arg(position);
        }
        path.prepend(QLatin1Char('/') + step);
    }
    return path;
}

std::unique_ptr<XmlDocument> XmlDocument::LoadFile(const QString& path) {
    // A pipe or device named like a description would block the open or never end; a huge
    // file would exhaust memory. Neither can be a description.
    const QFileInfo info(path);
    // A path that does not exist passes this check and then fails at open with the system's
    // message.
    if (info.exists() && !info.isFile()) {
        throw DescriptionError(QStringLiteral("%1: not a regular file").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DescriptionError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    std::unique_ptr<XmlDocument> document(new XmlDocument);
    // Reading one byte past the limit tells a file of exactly 64 MiB, which is accepted, from a
    // larger one without relying on a reported size.
    const QByteArray bytes = file.read(kMaxDocumentBytes + 1);
    if (bytes.size() > kMaxDocumentBytes) {
        throw DescriptionError(
            QStringLiteral("%1: larger than %2 bytes").arg(path).arg(kMaxDocumentBytes));
    }
    document->Parse(bytes, path);
    return document;
}

std::unique_ptr<XmlDocument> XmlDocument::LoadText(const QByteArray& text) {
    std::unique_ptr<XmlDocument> document(new XmlDocument);
    // "(text)" stands as the origin in messages, as there is no file path.
    document->Parse(text, QStringLiteral("(text)"));
    return document;
}

void XmlDocument::Parse(const QByteArray& bytes, const QString& origin) {
    // Single-byte encodings arrive already converted to UTF-8, so pugixml is told the encoding
    // rather than following the declaration. OffsetInFile maps pugixml's error offset back to a
    // byte of the file.
    const XmlInput input = DecodedXmlInput(bytes, origin);
    const pugi::xml_parse_result result =
        document_.load_buffer(input.Bytes.constData(), static_cast<size_t>(input.Bytes.size()),
                              kParseOptions, input.Encoding);
    if (!result) {
        throw DescriptionError(QStringLiteral("%1: not well-formed XML at byte %2: %3")
                                   .arg(origin)
                                   .arg(OffsetInFile(input, result.offset))
                                   .arg(FromUtf8(result.description())));
    }
    // Root relies on this check: every document that loads has a document element.
    if (!document_.document_element()) {
        throw DescriptionError(QStringLiteral("%1: no root element").arg(origin));
    }
    // Runs only after a successful parse. It needs both the parsed tree, to count root elements,
    // and the decoded input, to look for entity references.
    RequireWellFormed(document_, input, origin);
}

XmlElement XmlDocument::Root() const {
    return XmlElement(document_.document_element());
}
