#include "XmlEncoding.h"

#include "DescriptionError.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

enum class ByteEncoding { Utf8, Latin1, Windows1252, Latin9 };

struct EncodingName {
    QLatin1String Name;
    ByteEncoding Encoding;
};

// Declared names are compared without letter case. UTF-16 declared on bytes that start in single
// bytes is what tools write when they build the text in memory and store it as UTF-8; ASCII is a
// part of UTF-8.
constexpr EncodingName kEncodingNames[] = {
    {QLatin1String("UTF-8"), ByteEncoding::Utf8},
    {QLatin1String("UTF8"), ByteEncoding::Utf8},
    {QLatin1String("US-ASCII"), ByteEncoding::Utf8},
    {QLatin1String("ASCII"), ByteEncoding::Utf8},
    {QLatin1String("UTF-16"), ByteEncoding::Utf8},
    {QLatin1String("UTF-16LE"), ByteEncoding::Utf8},
    {QLatin1String("UTF-16BE"), ByteEncoding::Utf8},
    {QLatin1String("ISO-8859-1"), ByteEncoding::Latin1},
    {QLatin1String("ISO8859-1"), ByteEncoding::Latin1},
    {QLatin1String("ISO_8859-1"), ByteEncoding::Latin1},
    {QLatin1String("latin1"), ByteEncoding::Latin1},
    {QLatin1String("latin-1"), ByteEncoding::Latin1},
    {QLatin1String("l1"), ByteEncoding::Latin1},
    {QLatin1String("windows-1252"), ByteEncoding::Windows1252},
    {QLatin1String("cp1252"), ByteEncoding::Windows1252},
    {QLatin1String("x-cp1252"), ByteEncoding::Windows1252},
    {QLatin1String("ISO-8859-15"), ByteEncoding::Latin9},
    {QLatin1String("ISO8859-15"), ByteEncoding::Latin9},
    {QLatin1String("ISO_8859-15"), ByteEncoding::Latin9},
    {QLatin1String("latin9"), ByteEncoding::Latin9},
    {QLatin1String("latin-9"), ByteEncoding::Latin9},
    {QLatin1String("l9"), ByteEncoding::Latin9},
    {QLatin1String("csISOLatin9"), ByteEncoding::Latin9},
};

// windows-1252 from 0x80 to 0x9F; its five unassigned bytes stay the C1 controls of Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High{{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
}};

// ISO-8859-15 is Latin-1 with these eight bytes changed.
constexpr std::array<std::pair<unsigned char, char16_t>, 8> kLatin9Changes{{
    {0xA4, 0x20AC},
    {0xA6, 0x0160},
    {0xA8, 0x0161},
    {0xB4, 0x017D},
    {0xB8, 0x017E},
    {0xBC, 0x0152},
    {0xBD, 0x0153},
    {0xBE, 0x0178},
}};

char16_t CodePoint(ByteEncoding encoding, unsigned char byte) {
    if (encoding == ByteEncoding::Windows1252 && byte >= 0x80 && byte <= 0x9F) {
        return kWindows1252High[byte - 0x80];
    }
    if (encoding == ByteEncoding::Latin9) {
        for (const auto& [changed, codePoint] : kLatin9Changes) {
            if (byte == changed) {
                return codePoint;
            }
        }
    }
    return byte;
}

QByteArray Utf8FromSingleBytes(const QByteArray& bytes, ByteEncoding encoding) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        text[index] = QChar(CodePoint(encoding, static_cast<unsigned char>(bytes[index])));
    }
    return text.toUtf8();
}

// A byte order mark, or a NUL in the first two bytes as UTF-16 and UTF-32 have around "<".
bool IsMarkedOrWide(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith("\xFF\xFE")) {
        return true;
    }
    return bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0');
}

// The encoding name of the XML declaration at the very start; none without a declaration or
// without an encoding in it.
std::optional<QString> DeclaredEncoding(const QByteArray& bytes) {
    // The declaration is short; a bound keeps a file of no declaration from being searched whole.
    constexpr qsizetype kLongestDeclaration = 1024;
    static const QRegularExpression declaration(
        QStringLiteral("^<\\?xml[ \\t\\r\\n][^?]*?[ \\t\\r\\n]encoding[ \\t\\r\\n]*=[ \\t\\r\\n]*"
                       "(?:\"([^\"]*)\"|'([^']*)')"));
    if (!bytes.startsWith("<?xml")) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.left(kLongestDeclaration)));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.capturedView(1).isNull() ? match.captured(2) : match.captured(1);
}

} // namespace

XmlInput DecodedXmlInput(const QByteArray& bytes, const QString& origin) {
    if (IsMarkedOrWide(bytes)) {
        return {bytes, pugi::encoding_auto};
    }
    const std::optional<QString> declared = DeclaredEncoding(bytes);
    if (!declared) {
        return {bytes, pugi::encoding_utf8};
    }
    for (const EncodingName& known : kEncodingNames) {
        if (declared->compare(known.Name, Qt::CaseInsensitive) == 0) {
            // pugixml is told the encoding: the declaration still names the original one.
            if (known.Encoding == ByteEncoding::Utf8) {
                return {bytes, pugi::encoding_utf8};
            }
            return {Utf8FromSingleBytes(bytes, known.Encoding), pugi::encoding_utf8, true};
        }
    }
    throw DescriptionError(
        QStringLiteral("%1: encoding \"%2\" cannot be read").arg(origin, *declared));
}

std::ptrdiff_t OffsetInFile(const XmlInput& input, std::ptrdiff_t offset) {
    if (!input.FromSingleBytes) {
        return offset;
    }
    // Each file byte starts one UTF-8 sequence: count the bytes that are no continuation.
    const qsizetype end = std::clamp<qsizetype>(offset, 0, input.Bytes.size());
    std::ptrdiff_t characters = 0;
    for (qsizetype index = 0; index < end; ++index) {
        if ((static_cast<unsigned char>(input.Bytes[index]) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return characters;
}
