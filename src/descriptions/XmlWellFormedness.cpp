#include "XmlWellFormedness.h"

#include "DescriptionError.h"
#include "XmlAccess.h"

#include <QRegularExpression>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

void RequireOneRoot(const pugi::xml_document& document, const QString& origin) {
    const pugi::xml_node first = document.document_element();
    for (pugi::xml_node node = first.next_sibling(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            throw DescriptionError(
                QStringLiteral("%1: more than one root element: \"%2\" follows \"%3\"")
                    .arg(origin, QString::fromUtf8(node.name()), QString::fromUtf8(first.name())));
        }
    }
}

// Whether the entity check could find anything in UTF-8 bytes. Every
// reference it objects to starts at an "&" of the file followed by neither "#" nor a predefined
// name and ";". Expressions write comparisons as "&lt;" and "&gt;" by the thousand, and this look
// at the bytes spares such files the second parse the check needs; any other "&", even one in a
// comment, leaves the decision to the check itself.
bool MayReferToUndeclaredEntity(const QByteArray& bytes) {
    static constexpr std::string_view kPredefined[] = {"lt;", "gt;", "amp;", "apos;", "quot;"};
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (std::size_t at = text.find('&'); at != std::string_view::npos;
         at = text.find('&', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        if (rest.starts_with('#')) {
            continue;
        }
        bool predefined = false;
        for (const std::string_view name : kPredefined) {
            predefined = predefined || rest.starts_with(name);
        }
        if (!predefined) {
            return true;
        }
    }
    return false;
}

bool IsUtf8(const XmlInput& input) {
    return input.Encoding == pugi::encoding_utf8 || input.Bytes.startsWith("\xEF\xBB\xBF");
}

bool IsPredefined(QStringView name) {
    static const std::array<QLatin1String, 5> predefined{
        QLatin1String("lt"), QLatin1String("gt"), QLatin1String("amp"), QLatin1String("apos"),
        QLatin1String("quot")};
    for (const QLatin1String& known : predefined) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// The first reference in `text` (as pugixml keeps it unexpanded) to an entity other than the
// predefined ones; character references start with "#" and are pugixml's to read. An "&" that
// starts no reference is let pass, as pugixml does.
std::optional<QString> UnknownEntity(const char* text) {
    if (std::strchr(text, '&') == nullptr) {
        return std::nullopt;
    }
    static const QRegularExpression reference(QStringLiteral("&([^#\\s&;][^\\s&;]*);"));
    const QString value = QString::fromUtf8(text);
    QRegularExpressionMatchIterator matches = reference.globalMatch(value);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (!IsPredefined(match.capturedView(1))) {
            return match.captured(1);
        }
    }
    return std::nullopt;
}

// Walks the document as parsed without expanding references; pugixml walks without recursion,
// so no nesting depth can overflow the stack.
class EntityFinder : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element) {
            for (const pugi::xml_attribute attribute : node.attributes()) {
                if (Check(node, attribute.value())) {
                    return false;
                }
            }
        } else if (node.type() == pugi::node_pcdata) {
            return !Check(node.parent(), node.value());
        }
        return true;
    }

    std::optional<QString> Entity;
    pugi::xml_node Element;

private:
    bool Check(pugi::xml_node element, const char* text) {
        Entity = UnknownEntity(text);
        Element = element;
        return Entity.has_value();
    }
};

bool DeclaredInDocumentType(const pugi::xml_document& document, const QString& entity) {
    for (const pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            const QRegularExpression declaration(
                QStringLiteral("<!ENTITY\\s+%1\\s").arg(QRegularExpression::escape(entity)));
            return QString::fromUtf8(node.value()).contains(declaration);
        }
    }
    return false;
}

void RequireKnownEntities(const XmlInput& input, const QString& origin) {
    if (!input.Bytes.contains('&') || (IsUtf8(input) && !MayReferToUndeclaredEntity(input.Bytes))) {
        return;
    }
    constexpr unsigned kUnexpanded =
        (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_doctype;
    pugi::xml_document unexpanded;
    if (!unexpanded.load_buffer(input.Bytes.constData(), static_cast<size_t>(input.Bytes.size()),
                                kUnexpanded, input.Encoding)) {
        return;
    }
    EntityFinder finder;
    unexpanded.traverse(finder);
    if (!finder.Entity) {
        return;
    }
    const QString reference = QLatin1Char('&') + *finder.Entity + QLatin1Char(';');
    // pugixml expands no declared entity either; its literal name would stand in the text.
    if (DeclaredInDocumentType(unexpanded, *finder.Entity)) {
        throw DescriptionError(
            QStringLiteral("%1: %2: entity \"%3\" is declared in the document type, which is not "
                           "read")
                .arg(origin, XmlElement(finder.Element).Path(), reference));
    }
    throw DescriptionError(QStringLiteral("%1: %2: undeclared entity \"%3\"")
                               .arg(origin, XmlElement(finder.Element).Path(), reference));
}

} // namespace

void RequireWellFormed(const pugi::xml_document& document, const XmlInput& input,
                       const QString& origin) {
    RequireOneRoot(document, origin);
    RequireKnownEntities(input, origin);
}
