/*
 * Sends values through ValueCodec::encode and decode and expects them back bit for bit, then feeds
 * the decoder hand-built or damaged bytes that it must refuse. One sample value holding many kinds
 * is shared by the round-trip, damage and copy tests, and a strict comparison stands in for
 * operator== where bits matter. The hand-built inputs spell out the format itself, a 'V', 'B', 1
 * header followed by a tag byte and its payload, so a format change has to be carried into them.
 * Limits on nesting and memory are tested as well.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/io/ValueCodec.h"

using namespace engine;

namespace {

// Value equality treats NaN as unequal and -0 as 0; a round trip must keep both exactly.
bool sameBits(const Value& a, const Value& b) {
    // The kinds must match first: the as...() calls below read both values as a's kind, and 3 must
    // not pass for 3.0.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Double:
            // Comparing the raw 64 bits lets a NaN equal itself and tells -0.0 from 0.0.
            return std::bit_cast<std::uint64_t>(a.asDouble()) == std::bit_cast<std::uint64_t>(b.asDouble());
        case Value::Kind::List:
            if (a.asList().size() != b.asList().size()) return false;
            for (size_t i = 0; i < a.asList().size(); ++i)
                if (!sameBits(a.asList()[i], b.asList()[i])) return false;
            return true;
        case Value::Kind::Map: {
            // With equal sizes, one walk over a can advance b's iterator in step without running
            // past its end. Entries are compared position by position, so both maps must iterate
            // in the same key order.
            if (a.asMap().size() != b.asMap().size()) return false;
            auto it = b.asMap().begin();
            for (const auto& [k, v] : a.asMap()) {
                if (k != it->first || !sameBits(v, it->second)) return false;
                ++it;
            }
            return true;
        }
        default:
            return a == b;
    }
}

Value everyKind() {
    Value m = Value::map();
    m["null"] = Value();
    m["false"] = false;
    m["true"] = true;
    m["zero"] = 0;
    m["minInt"] = Value(std::numeric_limits<long long>::min());
    m["maxInt"] = Value(std::numeric_limits<long long>::max());
    m["minus1"] = -1;
    m["half"] = 0.5;
    // A whole number held as a double must come back as Double, not as an integer.
    m["whole double"] = 3.0;
    m["negzero"] = -0.0;
    m["nan"] = std::numeric_limits<double>::quiet_NaN();
    m["inf"] = -std::numeric_limits<double>::infinity();
    m["text"] = "h\xC3\xA9llo \xE5\x85\x83\xE4\xBB\xB6";
    m["empty text"] = "";
    // The explicit lengths keep the zero byte inside the key and the text; built from the bare
    // literals, both strings would end at it.
    m[std::string("nul\0key", 7)] = std::string("a\0b", 3);
    m["list"] = Value::list({1, "two", Value(), Value::list({}), Value::map()});
    m["bytes"] = Bytes{0, 255, 10, 13};
    m["empty bytes"] = Bytes{};
    // Indexing creates the maps on the way down, so "nested" and "deeper" become maps here.
    // DeepCopyIsIndependent relies on that.
    m["nested"]["deeper"]["deepest"] = Value::list({Value::list({7})});
    return m;
}

}  // namespace

TEST(ValueCodec, EveryKindRoundTripsExactly) {
    const std::vector<Value> cases = {Value(),      Value(true), Value(42),  Value(-7),
                                      Value(1e300), Value("x"),  everyKind()};
    for (const auto& v : cases) {
        auto bytes = ValueCodec::encode(v);
        ASSERT_TRUE(bytes);
        auto back = ValueCodec::decode(*bytes);
        ASSERT_TRUE(back);
        EXPECT_TRUE(sameBits(v, *back)) << v.toText();
    }
}

TEST(ValueCodec, NullStaysDistinctFromAbsent) {
    Value m = Value::map();
    m["here"] = Value();
    auto back = ValueCodec::decode(*ValueCodec::encode(m));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->has("here"));
    EXPECT_TRUE(back->find("here")->isNull());
    EXPECT_FALSE(back->has("absent"));
}

TEST(ValueCodec, GarbageIsRejected) {
    const Bytes good = *ValueCodec::encode(everyKind());
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Most rows break one rule after a good header. Tag 5 announces 0x80 0x80 0x80 0x80 0x01 =
    // 2^28 bytes of text but one follows; tag 6 announces 2^64 - 1 elements; tag 3 carries an
    // eleven-byte varint, while ten groups of seven bits already cover 64; tag 7 repeats the key
    // 'k'.
    std::vector<Case> cases = {
        {"empty", {}},
        {"header only", {'V', 'B', 1}},
        {"wrong magic", {'X', 'B', 1, 0}},
        {"future version", {'V', 'B', 2, 0}},
        {"unknown tag", {'V', 'B', 1, 99}},
        {"trailing bytes", {'V', 'B', 1, 0, 0}},
        {"text longer than input", {'V', 'B', 1, 5, 0x80, 0x80, 0x80, 0x80, 0x01, 'a'}},
        {"huge list count", {'V', 'B', 1, 6, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}},
        {"varint too long", {'V', 'B', 1, 3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}},
        {"short double", {'V', 'B', 1, 4, 1, 2, 3}},
        {"duplicate map key", {'V', 'B', 1, 7, 2, 1, 'k', 0, 1, 'k', 0}},
    };
    // Cuts at 0, 7, 14 and so on stay below the full size, so each one is a strict prefix and must
    // fail.
    for (size_t cut = 0; cut < good.size(); cut += 7)
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + cut)});
    for (const auto& c : cases) EXPECT_FALSE(ValueCodec::decode(c.bytes)) << c.what;
}

TEST(ValueCodec, RandomBytesNeverCrash) {
    std::uint64_t state = 12345;
    // A generator with a fixed start gives the same inputs on each run. The shifts use the high
    // bits, because the low bits of such a generator repeat after short periods.
    auto next = [&] { return state = state * 6364136223846793005ull + 1442695040888963407ull; };
    const Bytes good = *ValueCodec::encode(everyKind());
    for (int round = 0; round < 2000; ++round) {
        Bytes b = good;
        for (int flips = 0; flips < 3; ++flips) b[(next() >> 33) % b.size()] = static_cast<std::uint8_t>(next() >> 56);
        (void)ValueCodec::decode(b);  // must return, either way
    }
}

TEST(ValueCodec, DepthIsLimitedBothWays) {
    auto nest = [](int depth) {
        Value v = 1;
        // Each pass wraps the value in one more list, so nest(2) gives [[1]].
        for (int i = 0; i < depth; ++i) v = Value(ValueList{std::move(v)});
        return v;
    };
    EXPECT_TRUE(ValueCodec::encode(nest(ValueCodec::kMaxDepth)));
    EXPECT_FALSE(ValueCodec::encode(nest(ValueCodec::kMaxDepth + 1)));

    Bytes deep{'V', 'B', 1};
    // Each pair {6, 1} opens a list of one element and the final 0 is a null, so the input is well
    // formed and only its depth of 100,000 can get it refused.
    for (int i = 0; i < 100000; ++i) deep.insert(deep.end(), {6, 1});
    deep.push_back(0);
    EXPECT_FALSE(ValueCodec::decode(deep));
}

TEST(ValueCodec, DeepCopyIsIndependent) {
    Value original = everyKind();
    Value copy = deepCopy(original);
    EXPECT_TRUE(sameBits(original, copy));
    copy["list"].asList().push_back(5);
    copy["nested"]["deeper"] = 0;
    // The sample list has five elements. A shared list would show six here after the push into the
    // copy.
    EXPECT_EQ(original["list"].asList().size(), 5u);
    EXPECT_TRUE(original["nested"]["deeper"].isMap());
}

namespace {
void putVarint(Bytes& out, std::uint64_t v) {
    // Seven bits go out per byte, lowest first, with the top bit set while more follow: 300
    // becomes 0xAC 0x02.
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<std::uint8_t>(v | 0x80));
    out.push_back(static_cast<std::uint8_t>(v));
}
}  // namespace

// One byte of input can stand for a whole Value in memory; an input made of such values is
// refused before it grows to tens of times its size, while real stores decode.
TEST(ValueCodec, MemoryStaysWithinASmallMultipleOfTheInput) {
    Bytes nulls{'V', 'B', 1, 6};
    putVarint(nulls, 4'000'000);
    // The count is honest, with one zero byte for each announced null, so a check of the count
    // against the remaining input would not be enough to refuse it.
    nulls.resize(nulls.size() + 4'000'000, 0);
    EXPECT_FALSE(ValueCodec::decode(nulls)) << "four million nulls";

    Bytes keys{'V', 'B', 1, 7};
    putVarint(keys, 1'000'000);
    // Five bytes per entry: key length 3, the low 24 bits of i as the key, and a null. i stays
    // below 2^24, so no key repeats and the refusal cannot come from the duplicate rule.
    for (std::uint32_t i = 0; i < 1'000'000; ++i)
        keys.insert(keys.end(), {3, std::uint8_t(i), std::uint8_t(i >> 8), std::uint8_t(i >> 16), 0});
    EXPECT_FALSE(ValueCodec::decode(keys)) << "a million tiny entries";

    // The other side of the limit: 12,000,000 bytes of picture data and 50,000 small list elements
    // must still decode.
    Value pictures = Value::map();
    for (int slot = 0; slot < 4; ++slot) pictures["slot" + std::to_string(slot)] = Bytes(3'000'000, std::uint8_t(slot));
    pictures["machine1ColorArray"] = Value(ValueList(50'000, Value(7)));
    const auto encoded = ValueCodec::encode(pictures);
    ASSERT_TRUE(encoded);
    const auto decoded = ValueCodec::decode(*encoded);
    ASSERT_TRUE(decoded) << "four pictures and a long list";
    EXPECT_EQ(*decoded, pictures);
}
