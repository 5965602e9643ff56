/*
 * Pins down how JSON is read, checked and written. parse_json turns text into a Value, the num
 * functions decide which numbers count as whole or finite, the json_ getters combine a field
 * lookup with a type check, and dump_json writes text that parse_json can read again. A refusal
 * shows as an empty optional, or as a null pointer from json_field. Most rules are tested at a
 * bound and one step past it.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

// nested_arrays(3) gives [[[]]], so the argument is the exact depth.
std::string nested_arrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// nested_objects(2) gives {"k":{"k":0}}. The inner 0 is needed to make the text valid and adds no
// level of depth.
std::string nested_objects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"k\":";
    text += "0";
    return text + std::string(static_cast<std::size_t>(depth), '}');
}

TEST(JsonNumbers, WholeNumberRules) {
    const double inf = std::numeric_limits<double>::infinity();
    // Both checks take whole numbers from 0 up, stored as integer or real, and differ in their
    // upper bound: 1,000,000 for valid_integer and 9,000,000,000,000 for valid_revision, both
    // included. The larger bound is below 2^53, so 9e12 + 1 is exact as a double and does not
    // round back onto it.
    const struct {
        const char* what;
        Value value;
        bool integer;   // passes valid_integer
        bool revision;  // passes valid_revision
    } cases[] = {
        {"integer", 3, true, true},
        {"whole real", 3.0, true, true},
        {"negative zero", -0.0, true, true},
        {"fraction", 3.5, false, false},
        {"tiny fraction", 1e-300, false, false},
        {"negative", -1, false, false},
        {"negative real", -1.0, false, false},
        {"boolean", true, false, false},
        {"text", "3", false, false},
        {"null", nullptr, false, false},
        {"array", Value::array({3}), false, false},
        {"huge real", 1e300, false, false},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false, false},
        {"infinity", inf, false, false},
        {"minus infinity", -inf, false, false},
        {"integer cap", 1000000, true, true},
        {"integer cap as real", 1000000.0, true, true},
        {"past integer cap", 1000001, false, true},
        {"revision cap", int64_t{9'000'000'000'000}, false, true},
        {"revision cap as real", 9e12, false, true},
        {"past revision cap", int64_t{9'000'000'000'001}, false, false},
        {"past revision cap as real", 9e12 + 1, false, false},
        {"uint64 max", std::numeric_limits<uint64_t>::max(), false, false},
        {"small unsigned", uint64_t{7}, true, true},
        {"2^63 as real", 9223372036854775808.0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(num::valid_integer(c.value), c.integer);
        EXPECT_EQ(num::valid_revision(c.value), c.revision);
    }
}

TEST(JsonNumbers, WholeKeepsTheExactValueAndHonoursBounds) {
    EXPECT_EQ(num::whole(Value(3.0), 0, 10), 3);
    EXPECT_EQ(num::whole(Value(-5), -10, 10), -5);
    EXPECT_EQ(num::whole(Value(-0.0), 0, 0), 0);
    EXPECT_EQ(num::whole(Value(9e12), 0, num::MAX_REVISION), int64_t{9'000'000'000'000});
    EXPECT_EQ(num::whole(Value(std::numeric_limits<int64_t>::min()), std::numeric_limits<int64_t>::min(), 0),
              std::numeric_limits<int64_t>::min());
    // -2^63 is a double that converts exactly; 2^63 is not.
    EXPECT_EQ(num::whole(Value(-9223372036854775808.0), std::numeric_limits<int64_t>::min(), 0),
              std::numeric_limits<int64_t>::min());
    // The largest int64_t, 2^63 - 1, rounds up to 2^63 as a double. A bound compared in doubles
    // would let this value through to a conversion that C++ leaves undefined.
    EXPECT_EQ(num::whole(Value(9223372036854775808.0), 0, std::numeric_limits<int64_t>::max()), std::nullopt);
    EXPECT_EQ(num::whole(Value(11), 0, 10), std::nullopt);
    EXPECT_EQ(num::whole(Value(-1), 0, 10), std::nullopt);
    // Values read back from text follow the same rules.
    EXPECT_EQ(num::whole(*parse_json("1e3"), 0, 1000), 1000);
    EXPECT_EQ(num::whole(*parse_json("1e300"), 0, num::MAX_REVISION), std::nullopt);
}

TEST(JsonNumbers, FiniteAcceptsAnyFiniteNumberButNoBoolean) {
    EXPECT_EQ(num::finite(Value(2.5)), 2.5);
    EXPECT_EQ(num::finite(Value(-4)), -4.0);
    EXPECT_EQ(num::finite(Value(uint64_t{4})), 4.0);
    EXPECT_EQ(num::finite(Value(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(num::finite(Value(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    // C++ would turn true into 1.0 without complaint, so the stored type has to decide.
    EXPECT_EQ(num::finite(Value(true)), std::nullopt);
    EXPECT_EQ(num::finite(Value("2.5")), std::nullopt);
}

TEST(JsonParse, RefusesBadDocuments) {
    // Each text must be refused whole, without returning the part that was good: "1 2" gives
    // nothing, not 1.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"only spaces", "  \n"},
        {"truncated object", "{\"a\": 1"},
        {"truncated string", "[\"abc"},
        {"trailing garbage", "{\"a\": 1} x"},
        {"two documents", "1 2"},
        {"trailing comma", "[1, 2,]"},
        {"single quotes", "{'a': 1}"},
        {"comment", "[1] // note"},
        {"NaN literal", "[NaN]"},
        {"overflowing number", "[1e400]"},
        {"invalid UTF-8 in a string", "[\"a\xFF" "b\"]"},
        {"overlong in a string", "[\"\xC0\xAF\"]"},
        {"encoded surrogate in a string", "[\"\xED\xA0\x80\"]"},
        {"invalid UTF-8 in a key", "{\"\xC3\": 1}"},
        {"lone high surrogate escape", "[\"\\uD800\"]"},
        {"lone low surrogate escape", "[\"\\uDC00x\"]"},
        {"control character in a string", "[\"a\x01\"]"},
        {"NUL before trailing garbage", std::string("{}\0 x", 4)},
        {"NUL after a document", std::string("[1]\0", 4)},
        {"NUL in a string", std::string("[\"a\0b\"]", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parse_json(c.text), std::nullopt);
    }
}

TEST(JsonParse, DepthLimitCountsOnlyRealNesting) {
    EXPECT_TRUE(parse_json(nested_arrays(64)).has_value());
    EXPECT_FALSE(parse_json(nested_arrays(65)).has_value());
    EXPECT_TRUE(parse_json(nested_arrays(3), {.depth = 3}).has_value());
    EXPECT_FALSE(parse_json(nested_arrays(4), {.depth = 3}).has_value());
    EXPECT_TRUE(parse_json(nested_objects(64)).has_value());
    EXPECT_FALSE(parse_json(nested_objects(65)).has_value());
    // Arrays and objects share one count. This text opens an array, an object, an array and an
    // object, which is 4 levels against a limit of 3.
    EXPECT_FALSE(parse_json("[{\"a\": [{}]}]", {.depth = 3}).has_value());
    // Brackets inside strings, escaped quotes included, are text, not nesting.
    EXPECT_TRUE(parse_json("[\"[[[[\\\"{{{{\"]", {.depth = 1}).has_value());
    // A hostile depth is refused without the parser walking it.
    EXPECT_FALSE(parse_json(nested_arrays(1'000'000)).has_value());
}

TEST(JsonParse, MembersAndValuesAreBoundedWhileReading) {
    // object(2) gives {"k0":0,"k1":0}: the keys differ, and the comma goes before each member but
    // the first.
    auto object = [](int keys) {
        std::string text = "{";
        for (int i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
        return text + "}";
    };
    // The values bound counts containers as well as scalars, but not keys. [1,2,3,4,5] is the
    // array plus 5 numbers, so 6. [[1,2],{"a":3}] is two arrays, one object and three numbers,
    // again 6, and the added 4 makes 7. An object of four members holds just 5 values, so the
    // member bound is what refuses it.
    const JsonLimits small{.depth = 8, .members = 3, .values = 6};
    const struct {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"members at the bound", object(3), true},
        {"one member past it", object(4), false},
        {"a repeated key still counts", R"({"a":1,"a":2,"a":3,"a":4})", false},
        {"arrays have no member bound", "[1,2,3,4,5]", true},
        {"values at the bound", R"([[1,2],{"a":3}])", true},
        {"one value past it", R"([[1,2],{"a":3},4])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parse_json(c.text, small).has_value(), c.read);
    }
    // The default bounds refuse an object of 200,000 keys.
    EXPECT_FALSE(parse_json(object(200'000)).has_value());
    EXPECT_TRUE(parse_json(object(4'096)).has_value());
}

TEST(JsonParse, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    // Small objects find a repeat by scanning, large ones by their index.
    for (const int before : {1, 40}) {
        SCOPED_TRACE(before);
        std::string text = "{";
        for (int i = 0; i < before; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // With before at 1 the text is {"k0":0,"k0":"last","z":1} and must give 2 members; with 40
        // it must give 41. The repeat changes the value in the first slot, and z is the one new
        // member.
        text += "\"k0\":\"last\",\"z\":1}";
        const std::optional<Value> value = parse_json(text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->size(), static_cast<std::size_t>(before) + 1);
        EXPECT_EQ(value->begin().key(), "k0");
        EXPECT_EQ((*value)["k0"], "last");
        EXPECT_EQ((*value)["z"], 1);
    }
}

TEST(JsonParse, ReadsGoodDocumentsInKeyOrder) {
    const auto value = parse_json(" {\"z\": 1, \"a\": [true, null, 2.5], \"m\": \"\xC3\xA9t\xC3\xA9 \\u00e9\\ud83d\\udc1f\"}\n");
    ASSERT_TRUE(value.has_value());
    std::string keys;
    for (const auto& [key, _] : value->items()) keys += key;
    EXPECT_EQ(keys, "zam");
    EXPECT_EQ((*value)["m"], "\xC3\xA9t\xC3\xA9 \xC3\xA9\xF0\x9F\x90\x9F");
    EXPECT_EQ(dump_json(*value), "{\"z\":1,\"a\":[true,null,2.5],\"m\":\"\xC3\xA9t\xC3\xA9 \xC3\xA9\xF0\x9F\x90\x9F\"}");
    EXPECT_EQ(parse_json("3")->get<int>(), 3);
}

TEST(JsonDump, ReplacesInvalidUtf8AndIndents) {
    Value bad = Value::object();
    // The literal is split because a hex escape takes in all hex digits that follow, and b is one.
    // parse_json refuses such a byte in its input, while dump_json replaces it with U+FFFD, the
    // bytes EF BF BD.
    bad["name"] = std::string("a\xFF" "b");
    EXPECT_EQ(dump_json(bad), "{\"name\":\"a\xEF\xBF\xBD" "b\"}");
    EXPECT_EQ(dump_json(Value::array({1, 2}), 2), "[\n  1,\n  2\n]");
    // What dump_json writes, parse_json reads back unchanged.
    Value record = {{"version", 28}, {"items", {{"wood", 3}, {"planks", 1}}}, {"x", -0.5}};
    EXPECT_EQ(parse_json(dump_json(record, 1)), record);
}

TEST(JsonFields, TypedGettersRefuseOtherTypes) {
    // The real 4.0 passes as the whole number 4, but the text "4" is not converted.
    const Value obj = {{"name", "Lou"}, {"flag", true}, {"count", 4.0}, {"speed", 1.5}, {"bad", "4"}};
    EXPECT_EQ(json_text(obj, "name"), "Lou");
    EXPECT_EQ(json_text(obj, "flag"), std::nullopt);
    EXPECT_EQ(json_text(obj, "missing"), std::nullopt);
    EXPECT_EQ(json_bool(obj, "flag"), true);
    EXPECT_EQ(json_bool(obj, "count"), std::nullopt);
    EXPECT_EQ(json_whole(obj, "count", 0, 10), 4);
    EXPECT_EQ(json_whole(obj, "speed", 0, 10), std::nullopt);
    EXPECT_EQ(json_whole(obj, "bad", 0, 10), std::nullopt);
    EXPECT_EQ(json_whole(obj, "flag", 0, 10), std::nullopt);
    EXPECT_EQ(json_real(obj, "speed"), 1.5);
    EXPECT_EQ(json_real(obj, "flag"), std::nullopt);
    // json_field looks for presence and not type, so it finds the field that json_whole refused.
    EXPECT_NE(json_field(obj, "bad"), nullptr);
    // A non-object holder gives nothing rather than failing.
    EXPECT_EQ(json_text(Value::array({"name"}), "name"), std::nullopt);
    EXPECT_EQ(json_field(Value(3), "name"), nullptr);
}

}  // namespace
