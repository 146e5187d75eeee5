#include "descriptions/DescriptionError.h"
#include "descriptions/XmlAccess.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Description and language files come from many tools: Windows ones often write windows-1252 and
// say so in the declaration, others write UTF-16. Whatever the declaration, a "°C" must stay one.

namespace {

// A document with a unit and a name, as `encoding` declares and the bytes hold.
QByteArray Document(const char* encoding, const char* unit, const char* name) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n<Device><Unit>" +
           unit + "</Unit><Name>" + name + "</Name></Device>";
}

// The UTF-8 text in UTF-16 of that byte order, with or without a byte order mark.
QByteArray Utf16(const QByteArray& utf8, QStringConverter::Encoding order, bool withMark) {
    QStringEncoder encoder(order, withMark ? QStringConverter::Flag::WriteBom
                                           : QStringConverter::Flag::Default);
    return encoder.encode(QString::fromUtf8(utf8));
}

// "°C" in each of the single-byte encodings.
const char* const kLatinUnit = "\xb0"
                               "C";

struct EncodingRow {
    const char* Name;
    QByteArray Bytes;
    const char* Unit; // UTF-8
    const char* Text; // UTF-8
};

TEST(XmlEncodingTest, DeclaredEncodingsAreDecoded) {
    const QByteArray utf8 = Document("UTF-8", "\u00b0C", "Temp\u00e9rature \u20ac");
    const QByteArray utf16 = Document("UTF-16", "\u00b0C", "Temp\u00e9rature \u20ac");
    const std::vector<EncodingRow> rows = {
        {"windows-1252", Document("windows-1252", kLatinUnit, "Temp\xe9rature \x80 \x8c \x9f"),
         "\u00b0C", "Temp\u00e9rature \u20ac \u0152 \u0178"},
        {"cp1252 in other letters", Document("CP1252", kLatinUnit, "\x93Z\xfcrich\x94"), "\u00b0C",
         "\u201cZ\u00fcrich\u201d"},
        {"ISO-8859-1", Document("ISO-8859-1", kLatinUnit, "Fun\xe7\xe3o \xa4"), "\u00b0C",
         "Fun\u00e7\u00e3o \u00a4"},
        {"latin1", Document("latin1", kLatinUnit, "Fun\xe7\xe3o"), "\u00b0C", "Fun\u00e7\u00e3o"},
        {"ISO-8859-15",
         Document("ISO-8859-15", kLatinUnit, "\xa4 \xa6\xa8 \xb4\xb8 \xbc\xbd\xbe \xe9"), "\u00b0C",
         "\u20ac \u0160\u0161 \u017d\u017e \u0152\u0153\u0178 \u00e9"},
        {"UTF-8", utf8, "\u00b0C", "Temp\u00e9rature \u20ac"},
        {"undeclared is UTF-8", "<Device><Unit>\u00b0C</Unit><Name>\u00e9</Name></Device>",
         "\u00b0C", "\u00e9"},
        {"mark before a contrary declaration",
         "\xef\xbb\xbf" + Document("windows-1252", "\u00b0C", "\u00e9"), "\u00b0C", "\u00e9"},
        {"UTF-16LE with mark", Utf16(utf16, QStringConverter::Utf16LE, true), "\u00b0C",
         "Temp\u00e9rature \u20ac"},
        {"UTF-16BE with mark", Utf16(utf16, QStringConverter::Utf16BE, true), "\u00b0C",
         "Temp\u00e9rature \u20ac"},
        {"UTF-16LE without mark", Utf16(utf16, QStringConverter::Utf16LE, false), "\u00b0C",
         "Temp\u00e9rature \u20ac"},
        {"UTF-16BE without mark", Utf16(utf16, QStringConverter::Utf16BE, false), "\u00b0C",
         "Temp\u00e9rature \u20ac"},
        // Tools that build the text in memory declare UTF-16 and then write single bytes; the
        // bytes show what they are.
        {"UTF-16 declared on single bytes", utf16, "\u00b0C", "Temp\u00e9rature \u20ac"},
    };
    for (const EncodingRow& row : rows) {
        try {
            const auto document = XmlDocument::LoadText(row.Bytes);
            const XmlElement root = document->Root();
            EXPECT_EQ(root.FirstChild("Unit").Text().toStdString(), row.Unit) << row.Name;
            EXPECT_EQ(root.FirstChild("Name").Text().toStdString(), row.Text) << row.Name;
        } catch (const DescriptionError& error) {
            ADD_FAILURE() << row.Name << ": " << error.what();
        }
    }
}

TEST(XmlEncodingTest, UnreadableEncodingsAreNamed) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"Shift_JIS", "(text): encoding \"Shift_JIS\" cannot be read"},
        {"windows-1251", "(text): encoding \"windows-1251\" cannot be read"},
        {"", "(text): encoding \"\" cannot be read"},
    };
    for (const auto& [encoding, reason] : rows) {
        try {
            (void)XmlDocument::LoadText(Document(encoding, "C", "x"));
            ADD_FAILURE() << encoding << " must not be read";
        } catch (const DescriptionError& error) {
            EXPECT_EQ(error.Message().toStdString(), reason);
        }
    }
}

} // namespace
