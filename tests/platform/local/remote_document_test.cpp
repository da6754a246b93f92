// The remote configuration document's reader on hostile documents: every JSON failure (a
// number beyond a double, nesting deeper than content may have, malformed text) is a refusal
// with a reason, never an exception or a crash.
#include "platform/local/remote_document.h"

#include <gtest/gtest.h>

#include "platform/engine/content_json.h"

using eng::ConfigBox;
using eng::local::RemoteDocument;

namespace {

std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
}

}  // namespace

TEST(RemoteDocument, ANumberBeyondADoubleIsARefusalWithAReason) {
    for (const std::string text : {R"({"x": 1e400})", R"({"inter_period": -1e400})", R"({"x": [1, {"y": 1e999}]})"}) {
        std::string why;
        std::optional<RemoteDocument> doc;
        EXPECT_NO_THROW(doc = RemoteDocument::Parse(text, &why)) << text;
        EXPECT_FALSE(doc) << text;
        EXPECT_NE(why.find("not valid JSON"), std::string::npos) << why;
        EXPECT_NE(why.find("1e"), std::string::npos) << "the reason names the number: " << why;
    }
}

TEST(RemoteDocument, EightyThousandNestedListsAreRefusedAsTooDeep) {
    // 160 KB: under the body cap, and deep enough to overflow a worker's stack when recursed.
    const std::string text = R"({"x": )" + Nested(80000) + "}";
    std::string why;
    EXPECT_FALSE(RemoteDocument::Parse(text, &why));
    EXPECT_EQ(why, "nested deeper than " + std::to_string(eng::kMaxContentJsonDepth) + " levels");
    // Objects count as levels too.
    std::string objects;
    for (int i = 0; i < 80000; ++i) objects += R"({"a":)";
    objects += "1" + std::string(80000, '}');
    EXPECT_FALSE(RemoteDocument::Parse(objects, &why));
    EXPECT_NE(why.find("nested deeper"), std::string::npos) << why;
}

TEST(RemoteDocument, TheDepthLimitIsTheContentLimit) {
    const int limit = eng::kMaxContentJsonDepth;
    std::string why;
    // The document's object is the first level.
    EXPECT_TRUE(RemoteDocument::Parse(R"({"x": )" + Nested(limit - 1) + "}", &why)) << why;
    EXPECT_FALSE(RemoteDocument::Parse(R"({"x": )" + Nested(limit) + "}", &why));
    EXPECT_NE(why.find("nested deeper"), std::string::npos) << why;
}

TEST(RemoteDocument, ADocumentWithListsAndTextsStillResolves) {
    std::string why;
    const auto doc = RemoteDocument::Parse(
        R"({"inter_period": 7, "deep": [[{"a": "\u00e9"}]], "new_version": "9.9.9", "big": 18446744073709551615})",
        &why);
    ASSERT_TRUE(doc) << why;
    std::vector<std::string> warnings;
    const auto values = doc->Resolve(
        {{"inter_period", ConfigBox(int64_t{35})}, {"new_version", ConfigBox(std::string("1"))}}, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(std::get<int64_t>(values.at("inter_period")), 7);
    EXPECT_EQ(std::get<std::string>(values.at("new_version")), "9.9.9");
    EXPECT_FALSE(values.contains("deep"));
}
