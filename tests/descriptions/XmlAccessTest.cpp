#include "descriptions/XmlAccess.h"
#include "descriptions/DescriptionError.h"

#include <gtest/gtest.h>

namespace {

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
    const XmlElement missing = root.FirstChild("Nothing").FirstChild("Deeper");
    EXPECT_TRUE(missing.IsNull());
    EXPECT_TRUE(missing.Text().isEmpty());
    EXPECT_TRUE(missing.ChildElements().empty());
    EXPECT_FALSE(root.HasChild("about")) << "names are compared with case";
}

TEST(XmlAccessTest, ErrorsNameTheElementAndTheReason) {
    const auto document = Load("<Device><R><A/><A><B>1</B></A></R></Device>");
    const XmlElement second = document->Root().FirstChild("R").ChildElements()[1];
    try {
        (void)second.Text();
        FAIL() << "text of an element holding elements must fail";
    } catch (const DescriptionError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("/Device/R/A[2]: holds elements where text is expected"));
    }
    EXPECT_THROW((void)document->Root().Attribute("version"), DescriptionError);
}

TEST(XmlAccessTest, MalformedTextReportsThePosition) {
    try {
        (void)Load("<Device><A></B></Device>");
        FAIL() << "malformed XML must fail";
    } catch (const DescriptionError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("at byte 13"))) << error.what();
    }
    EXPECT_THROW((void)Load(""), DescriptionError);
    EXPECT_THROW((void)XmlDocument::LoadFile(QStringLiteral("/nonexistent/file.zdd")),
                 DescriptionError);
}

TEST(XmlAccessTest, TextOnlyCountsOneTextNodeAndNotCdata) {
    const auto document =
        Load("<!DOCTYPE Strings><Strings language='1'><a>one</a><b/><c><![CDATA[x]]></c>"
             "<d>x<!-- note -->y</d><e><f>z</f></e><g>  </g></Strings>");
    std::vector<bool> textOnly;
    for (const XmlElement& child : document->Root().ChildElements()) {
        textOnly.push_back(child.IsTextOnly());
    }
    EXPECT_EQ(textOnly, (std::vector<bool>{true, false, false, false, false, false}));
}

TEST(XmlAccessTest, Latin1DeclarationIsDecoded) {
    const auto document =
        Load("<?xml version='1.0' encoding='ISO-8859-1'?><S><t>Fun\xe7\xe3o</t></S>");
    EXPECT_EQ(document->Root().FirstChild("t").Text(), QString::fromUtf8("Função"));
}

} // namespace
