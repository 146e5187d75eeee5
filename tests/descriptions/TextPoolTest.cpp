/*
 * Checks TextPool::Text, which converts UTF-8 bytes to a QString and hands back shared data when
 * the same bytes come again, even across tens of thousands of distinct texts.
 */
#include "descriptions/TextPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextPoolTest, SameBytesGiveOneSharedText) {
    TextPool pool;
    const std::string first = "VALUE * 10";
    const std::string second = "VALUE * 10"; // other storage, same bytes
    const QString a = pool.Text(first.c_str());
    const QString b = pool.Text(second.c_str());
    EXPECT_EQ(a, QStringLiteral("VALUE * 10"));
    // Equal constData pointers show that the second call reused the first QString's storage
    // instead of converting again.
    EXPECT_EQ(a.constData(), b.constData()) << "the second text shares the first one's data";
}

TEST(TextPoolTest, TextsAreThoseOfFromUtf8) {
    TextPool pool;
    for (const char* bytes : {"", "a", "Função", "HR_LOCK <> 1", "\xff\xfe broken"}) {
        const QString text = pool.Text(bytes);
        EXPECT_EQ(text, QString::fromUtf8(bytes)) << bytes;
        // Null-ness is compared as well, so the empty input and malformed UTF-8 must match
        // fromUtf8 exactly, not only in content.
        EXPECT_EQ(text.isNull(), QString::fromUtf8(bytes).isNull()) << bytes;
    }
}

// Identifiers of a description differ in their last characters and come by the thousand: every
// one keeps its own text while the pool grows.
TEST(TextPoolTest, ManyTextsDifferingAtTheEndStayApart) {
    TextPool pool;
    std::vector<std::string> identifiers;
    for (int index = 0; index < 20000; ++index) {
        identifiers.push_back("D000_" + std::to_string(index));
    }
    for (const std::string& identifier : identifiers) {
        (void)pool.Text(identifier.c_str());
    }
    for (const std::string& identifier : identifiers) {
        EXPECT_EQ(pool.Text(identifier.c_str()), QString::fromStdString(identifier));
    }
    // A trailing space or a shorter prefix is a different text and must not hit the pooled entry.
    EXPECT_NE(pool.Text("D000_1"), pool.Text("D000_1 "));
    EXPECT_NE(pool.Text("D000_1"), pool.Text("D000_"));
}

} // namespace
