/*
 * Checks that two copy functions, copyObject and copyObject2, give values equal to their source
 * that stay independent of it, down to nested lists and maps. designs() rebuilds the same nested
 * data on each call, so a test can change one side and compare the other with a fresh build.
 */
#include <gtest/gtest.h>

#include "src/storage/copyObject.h"

using engine::Value;

namespace {

// A list of design records as the nail studio keeps them.
Value designs() {
    Value first = Value::map();
    first["skin"] = 2;
    first["nails"] = Value::list({Value(3), Value(5.5), Value("glitter"), Value(nullptr)});
    first["done"] = true;
    Value second = Value::map();
    second["skin"] = 4;
    second["stickers"] = Value::list({Value::map()});
    second["stickers"].asList()[0]["id"] = "star";
    return Value::list({first, second});
}

}  // namespace

TEST(CopyObject, CopiesEqualTheOriginal) {
    for (const Value& v : {Value(), Value(true), Value(7), Value(2.25), Value("text"), designs()}) {
        EXPECT_EQ(copyObject(v), v);
        EXPECT_EQ(copyObject2(v), v);
    }
}

TEST(CopyObject, ChangingEitherSideLeavesTheOtherUnchanged) {
    Value original = designs();
    Value copy = copyObject(original);

    // These writes go into inner lists and maps, so a copy that shared them would change original
    // too.
    copy.asList()[0]["nails"].asList()[0] = 9;
    copy.asList()[1]["stickers"].asList()[0]["id"] = "heart";
    copy.asList().push_back(Value("extra"));
    EXPECT_EQ(original, designs());

    Value again = copyObject2(original);
    original.asList()[0]["skin"] = 1;
    original.asList()[1]["stickers"].asList().clear();
    EXPECT_EQ(again, designs());
}
