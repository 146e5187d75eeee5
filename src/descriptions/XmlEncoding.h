#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstddef>

// Bytes of an XML file as pugixml is to read them. pugixml itself tells UTF-8, UTF-16 and UTF-32
// by their byte order mark or the shape of the first characters, but of the single-byte
// encodings knows Latin-1 alone and reads every other as UTF-8.
struct XmlInput {
    QByteArray Bytes;
    pugi::xml_encoding Encoding = pugi::encoding_auto;
    bool FromSingleBytes = false; // each byte of the file made one character of `Bytes`
};

// The bytes in UTF-8 where the declaration names a single-byte encoding; as they are otherwise.
// Raises DescriptionError, the message starting with `origin`, for a declared encoding that
// cannot be read.
XmlInput DecodedXmlInput(const QByteArray& bytes, const QString& origin);

// The offset in the file's bytes of an offset into `input.Bytes`, as pugixml reports errors.
std::ptrdiff_t OffsetInFile(const XmlInput& input, std::ptrdiff_t offset);
