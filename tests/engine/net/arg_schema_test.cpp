#include "engine/net/arg_schema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

struct TypeCase {
    const char* what;
    ArgType type;
    Value value;
    std::optional<Value> canonical;  // nothing when refused
};

TEST(ArgSchema, EachTypeTakesItsOwnValuesInOneCanonicalForm) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const TypeCase cases[] = {
        {"int", ArgType::Int, 3, Value(3)},
        {"int from a whole real", ArgType::Int, 3.0, Value(3)},
        {"int 1.5", ArgType::Int, 1.5, std::nullopt},
        {"int NaN", ArgType::Int, nan, std::nullopt},
        {"int lowest", ArgType::Int, std::numeric_limits<int64_t>::min(), Value(std::numeric_limits<int64_t>::min())},
        {"int 2^63 unsigned", ArgType::Int, uint64_t{1} << 63, std::nullopt},
        {"int 2^63 as a real", ArgType::Int, 9223372036854775808.0, std::nullopt},
        {"int from text", ArgType::Int, "3", std::nullopt},
        {"int from bool", ArgType::Int, true, std::nullopt},
        {"real", ArgType::Real, 1.5, Value(1.5)},
        {"real from an int", ArgType::Real, 2, Value(2.0)},
        {"real infinity", ArgType::Real, inf, std::nullopt},
        {"real from bool", ArgType::Real, false, std::nullopt},
        {"bool", ArgType::Bool, true, Value(true)},
        {"bool from 1", ArgType::Bool, 1, std::nullopt},
        {"text", ArgType::Text, "été", Value("été")},
        {"text from null", ArgType::Text, nullptr, std::nullopt},
        {"vec2", ArgType::Vec2, Value::array({1.5, 2}), Value::array({1.5, 2.0})},
        {"vec2 of one", ArgType::Vec2, Value::array({1.5}), std::nullopt},
        {"vec2 of three", ArgType::Vec2, Value::array({1, 2, 3}), std::nullopt},
        {"vec2 with NaN", ArgType::Vec2, Value::array({nan, 1.0}), std::nullopt},
        {"vec2 with text", ArgType::Vec2, Value::array({"1", 1.0}), std::nullopt},
        {"vec2 as a map", ArgType::Vec2, Value::object(), std::nullopt},
        {"cell at the int32 ends", ArgType::Cell, Value::array({2147483647, -2147483648LL}), Value::array({2147483647, -2147483648LL})},
        {"cell from whole reals", ArgType::Cell, Value::array({1.0, 2.0}), Value::array({1, 2})},
        {"cell of 2^31", ArgType::Cell, Value::array({2147483648LL, 0}), std::nullopt},
        {"cell of 1.5", ArgType::Cell, Value::array({1.5, 0}), std::nullopt},
        {"array", ArgType::Array, Value::array({1, "a"}), Value::array({1, "a"})},
        {"array from a map", ArgType::Array, Value::object(), std::nullopt},
        {"dictionary", ArgType::Dictionary, Value{{"a", 1}}, Value{{"a", 1}}},
        {"dictionary from an array", ArgType::Dictionary, Value::array(), std::nullopt},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Value> got = ArgSchema::conform(c.type, c.value);
        ASSERT_EQ(got.has_value(), c.canonical.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.canonical);
            EXPECT_EQ(got->type(), c.canonical->type());
        }
    }
}

TEST(ArgSchema, TrailingDefaultsFillWhatTheSenderLeftOut) {
    const ArgSchema schema({{"id", ArgType::Int, {}},
                            {"name", ArgType::Text, {}},
                            {"destination", ArgType::Int, Value(-1)},
                            {"running", ArgType::Bool, Value(false)}});
    EXPECT_EQ(schema.required(), 2u);
    const struct {
        const char* args;
        std::optional<const char*> checked;
    } cases[] = {
        {R"([])", std::nullopt},
        {R"([1])", std::nullopt},
        {R"([1, "a"])", R"([1, "a", -1, false])"},
        {R"([1.0, "a", 5])", R"([1, "a", 5, false])"},
        {R"([1, "a", 5, true])", R"([1, "a", 5, true])"},
        {R"([1, "a", 5, true, 0])", std::nullopt},
        {R"([1, "a", 5, 1])", std::nullopt},
        {R"({"id": 1})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::optional<Value> got = schema.check(Value::parse(c.args));
        ASSERT_EQ(got.has_value(), c.checked.has_value());
        if (got) {
            EXPECT_EQ(*got, Value::parse(*c.checked));
        }
    }
}

TEST(ArgSchema, ARequiredArgumentAfterAnOptionalOneAcceptsNothing) {
    const ArgSchema schema({{"a", ArgType::Int, Value(0)}, {"b", ArgType::Int, {}}});
    EXPECT_FALSE(schema.well_formed());
    EXPECT_FALSE(schema.check(Value::parse("[1, 2]")));
    EXPECT_TRUE(ArgSchema().check(Value::array()));
}

}  // namespace
