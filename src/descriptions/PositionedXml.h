#pragma once

#include "descriptions/XmlEncoding.h"

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <optional>

// A description file parsed so that every node can say where it is in the file, for messages
// aimed at the person who edits it. pugixml knows byte offsets; people count lines and columns.
struct TextPosition {
    int Line = 0;   // from 1; 0 where the file gives no position
    int Column = 0; // from 1, in characters
};

class PositionedXml {
public:
    // Reads and parses `path` as XmlDocument does; on failure `Error` says why and `ErrorAt`
    // where, and the document is empty.
    static std::unique_ptr<PositionedXml> Load(const QString& path);

    const pugi::xml_document& Document() const { return document_; }
    const QString& Error() const { return error_; }
    TextPosition ErrorAt() const { return errorAt_; }

    TextPosition PositionOf(const pugi::xml_node& node) const;
    // The position of the element a reader's message names by its path
    // ("/Device/Registers/PhysicalRegisters/Register[3]: ..."); none when it names none.
    TextPosition PositionOfMessage(const QString& message) const;

private:
    PositionedXml() = default;
    TextPosition PositionOfOffset(std::ptrdiff_t offset) const;

    XmlInput input_;
    pugi::xml_document document_;
    QString error_;
    TextPosition errorAt_;
};
