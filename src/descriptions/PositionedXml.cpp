#include "descriptions/PositionedXml.h"

#include "descriptions/DescriptionError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The options XmlDocument parses with, so that both see the same nodes.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

// Larger files are no description; reading them whole could exhaust the memory.
constexpr qint64 kMostBytes = 64 * 1024 * 1024;

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::unique_ptr<PositionedXml> PositionedXml::Load(const QString& path) {
    std::unique_ptr<PositionedXml> xml(new PositionedXml);
    // A pipe or a device would block the open or never end.
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) {
        xml->error_ = QStringLiteral("not a regular file");
        return xml;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        xml->error_ = file.errorString();
        return xml;
    }
    const QByteArray bytes = file.read(kMostBytes + 1);
    if (bytes.size() > kMostBytes) {
        xml->error_ = QStringLiteral("larger than %1 bytes").arg(kMostBytes);
        return xml;
    }
    try {
        xml->input_ = DecodedXmlInput(bytes, path);
    } catch (const DescriptionError& error) {
        xml->error_ = error.Message();
        return xml;
    }
    const pugi::xml_parse_result result = xml->document_.load_buffer(
        xml->input_.Bytes.constData(), static_cast<size_t>(xml->input_.Bytes.size()), kParseOptions,
        xml->input_.Encoding);
    if (!result) {
        xml->error_ = QString::fromUtf8(result.description());
        xml->errorAt_ = xml->PositionOfOffset(result.offset);
        xml->document_.reset();
    }
    return xml;
}

TextPosition PositionedXml::PositionOf(const pugi::xml_node& node) const {
    if (!node) {
        return {};
    }
    // pugixml points at an element's name; people look for its "<".
    std::ptrdiff_t offset = node.offset_debug();
    if (node.type() == pugi::node_element && offset > 0 && offset <= input_.Bytes.size() &&
        input_.Bytes.at(static_cast<qsizetype>(offset - 1)) == '<') {
        --offset;
    }
    return PositionOfOffset(offset);
}

// The offset is into the bytes pugixml read, UTF-8 here but for files in UTF-16 or UTF-32, which
// pugixml converts; their lines still count right, their columns by UTF-8 bytes.
TextPosition PositionedXml::PositionOfOffset(std::ptrdiff_t offset) const {
    const QByteArray& bytes = input_.Bytes;
    if (offset < 0) {
        return {};
    }
    const qsizetype end = std::min<qsizetype>(offset, bytes.size());
    TextPosition position{1, 1};
    for (qsizetype i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++position.Line;
            position.Column = 1;
        } else if (!IsContinuationByte(bytes[i])) {
            ++position.Column;
        }
    }
    return position;
}

TextPosition PositionedXml::PositionOfMessage(const QString& message) const {
    static const QRegularExpression pathPattern(QStringLiteral("^(/[^: ]+):"));
    const QRegularExpressionMatch match = pathPattern.match(message);
    if (!match.hasMatch()) {
        return {};
    }
    pugi::xml_node node = document_;
    for (const QString& step : match.captured(1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        static const QRegularExpression stepPattern(QStringLiteral("^([^\\[]+)(?:\\[(\\d+)\\])?$"));
        const QRegularExpressionMatch parts = stepPattern.match(step);
        if (!parts.hasMatch()) {
            break;
        }
        const QByteArray name = parts.captured(1).toUtf8();
        int wanted = parts.captured(2).isEmpty() ? 1 : parts.captured(2).toInt();
        pugi::xml_node found;
        for (pugi::xml_node child = node.child(name.constData()); child;
             child = child.next_sibling(name.constData())) {
            if (--wanted == 0) {
                found = child;
                break;
            }
        }
        if (!found) {
            break; // the deepest element that exists is the best place to point at
        }
        node = found;
    }
    return node == document_ ? TextPosition{} : PositionOf(node);
}
