/*
 * Tests for the XML reading layer: loading text or files into an XmlDocument, walking XmlElement
 * handles, and the DescriptionError messages that name an element path or byte offset. Each test
 * loads a small inline document and checks either the values read or the exact reason a document
 * is refused.
 */
#include "descriptions/XmlAccess.h"
#include "descriptions/DescriptionError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every test document goes through LoadText, so the error prefixes below read "(text)" rather than
// a file name.
std::unique_ptr<XmlDocument> Load(const char* text) {
    return XmlDocument::LoadText(QByteArray(text));
}

TEST(XmlAccessTest, LookupsOfMissingElementsReadAsEmpty) {
    const auto document =
        Load("<Device version='6'><About><ProductName>P1</ProductName></About></Device>");
    const XmlElement root = document->Root();
    EXPECT_EQ(root.Name(), QStringLiteral("Device"));
    EXPECT_EQ(root.Attribute("version"), QStringLiteral("6"));
    EXPECT_EQ(root.FirstChild("About").FirstChild("ProductName").Text(), QStringLiteral("P1"));
    // Asking a null element for a child gives another null element rather than throwing, so lookup
    // chains need no checks at each step.
    const XmlElement missing = root.FirstChild("Nothing").FirstChild("Deeper");
    EXPECT_TRUE(missing.IsNull());
    EXPECT_TRUE(missing.Text().isEmpty());
    EXPECT_TRUE(missing.ChildElements().empty());
    EXPECT_FALSE(root.HasChild("about")) << "names are compared with case";
}

TEST(XmlAccessTest, ErrorsNameTheElementAndTheReason) {
    const auto document = Load("<Device><R><A/><A><B>1</B></A></R></Device>");
    // Index 1 is the second <A>; the error path shows it as A[2], counting from one among siblings
    // of the same name.
    const XmlElement second = document->Root().FirstChild("R").ChildElements()[1];
    try {
        (void)second.Text();
        FAIL() << "text of an element holding elements must fail";
    } catch (const DescriptionError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("/Device/R/A[2]: holds elements where text is expected"));
    }
    // A missing attribute throws, unlike a missing child, which reads as null.
    EXPECT_THROW((void)document->Root().Attribute("version"), DescriptionError);
}

TEST(XmlAccessTest, MalformedTextReportsThePosition) {
    try {
        (void)Load("<Device><A></B></Device>");
        FAIL() << "malformed XML must fail";
    } catch (const DescriptionError& error) {
        // Counting from zero, "<Device>" is bytes 0 to 7, "<A>" is 8 to 10 and "</" is 11 to 12,
        // so byte 13 is the mismatched "B".
        EXPECT_TRUE(error.Message().contains(QStringLiteral("at byte 13"))) << error.what();
    }
    // The offset counts the file's bytes, not those of its text once decoded.
    const QByteArray declaration("<?xml version='1.0' encoding='windows-1252'?>");
    try {
        (void)XmlDocument::LoadText(declaration + "<A>\xe9\xe9</B></A>");
        FAIL() << "malformed XML must fail";
    } catch (const DescriptionError& error) {
        // After the declaration, "<A>" takes 3 bytes, the two windows-1252 bytes take 2 and "</"
        // takes 2, so "B" sits at +7; counted in decoded UTF-8 it would be +9.
        const QString at = QStringLiteral("at byte %1").arg(declaration.size() + 7);
        EXPECT_TRUE(error.Message().contains(at)) << error.what();
    }
    // Empty text and an unopenable file both fail with DescriptionError rather than yielding an
    // empty document.
    EXPECT_THROW((void)Load(""), DescriptionError);
    EXPECT_THROW((void)XmlDocument::LoadFile(QStringLiteral("/nonexistent/file.zdd")),
                 DescriptionError);
}

// pugixml reads fragments and leaves unknown entity references as text; a description that is not
// well formed is left out instead of read with lost elements or stray "&name;" texts.
struct WellFormednessRow {
    const char* Name;
    const char* Text;
    const char* Reason; // empty: read
};

TEST(XmlAccessTest, DocumentsThatAreNotWellFormedAreRefused) {
    const std::vector<WellFormednessRow> rows = {
        {"two root elements", "<Device/><Device/>",
         "(text): more than one root element: \"Device\" follows \"Device\""},
        {"second root after a comment", "<?xml version='1.0'?><A>1</A><!-- c --><B/>",
         "(text): more than one root element: \"B\" follows \"A\""},
        {"entity in text", "<Device><R><Unit>&deg;C</Unit></R></Device>",
         "(text): /Device/R/Unit: undeclared entity \"&deg;\""},
        {"entity in an attribute", "<Device><R unit='x&nbsp;'/></Device>",
         "(text): /Device/R: undeclared entity \"&nbsp;\""},
        {"entity declared in the document type",
         "<!DOCTYPE Device [<!ENTITY deg '&#176;'>]><Device>&deg;</Device>",
         "(text): /Device: entity \"&deg;\" is declared in the document type, which is not read"},
        {"predefined and character references",
         "<Device a='&quot;&apos;'>&lt;&gt;&amp;&#176;&#xB0;&amp;deg;</Device>", ""},
        {"references outside text and attributes",
         "<Device><!-- &deg; --><![CDATA[&deg;]]><?pi &deg;?></Device>", ""},
        {"ampersand that is no reference", "<Device>R & D</Device>", ""},
        // Expressions write comparisons with predefined references: they hide nothing after them.
        {"entity after predefined references", "<Device><A>x &lt;&gt; 1</A><B>&deg;</B></Device>",
         "(text): /Device/B: undeclared entity \"&deg;\""},
        {"entity named like the start of a predefined one", "<Device>&ltx;</Device>",
         "(text): /Device: undeclared entity \"&ltx;\""},
        {"entity behind a byte order mark", "\xEF\xBB\xBF<Device>&lt;&deg;</Device>",
         "(text): /Device: undeclared entity \"&deg;\""},
        {"two root elements and predefined references", "<A>&lt;</A><B/>",
         "(text): more than one root element: \"B\" follows \"A\""},
    };
    // A row that loads passes only if its Reason is empty; a row that throws must match Reason
    // exactly, including the "(text): " prefix.
    for (const WellFormednessRow& row : rows) {
        try {
            (void)Load(row.Text);
            EXPECT_STREQ("", row.Reason) << row.Name << " was read";
        } catch (const DescriptionError& error) {
            EXPECT_EQ(error.Message().toStdString(), row.Reason) << row.Name;
        }
    }
}

TEST(XmlAccessTest, TextOnlyCountsOneTextNodeAndNotCdata) {
    const auto document =
        Load("<!DOCTYPE Strings><Strings language='1'><a>one</a><b/><c><![CDATA[x]]></c>"
             "<d>x<!-- note -->y</d><e><f>z</f></e><g>  </g></Strings>");
    std::vector<bool> textOnly;
    for (const XmlElement& child : document->Root().ChildElements()) {
        textOnly.push_back(child.IsTextOnly());
    }
    // Only <a> counts as text only: an empty element, CDATA, text split by a comment, a child
    // element and whitespace-only text all give false. The DOCTYPE without entities does not stop
    // the load.
    EXPECT_EQ(textOnly, (std::vector<bool>{true, false, false, false, false, false}));
}

TEST(XmlAccessTest, Latin1DeclarationIsDecoded) {
    const auto document =
        Load("<?xml version='1.0' encoding='ISO-8859-1'?><S><t>Fun\xe7\xe3o</t></S>");
    // The two Latin-1 bytes are decoded to "ç" and "ã" per the declaration, not read as UTF-8.
    EXPECT_EQ(document->Root().FirstChild("t").Text(), QString::fromUtf8("Função"));
}

} // namespace
