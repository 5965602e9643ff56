/*
 * Checks the wire codec from both sides: hand-built or encoded MessagePack bytes go into `decode`,
 * and values go into `encode` and come back out. A packet is one array holding the call number
 * followed by its arguments. Small helpers build the bytes and the values of a given depth or
 * size, so that cases can sit exactly on a limit or one past it. A table covers what is accepted
 * and refused; the later tests cover stack use on deep input, custom limits, round trips, the size
 * of reals and messages that cannot be written.
 */
#include "engine/net/wire_codec.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <string>

namespace {

// Takes ints so that 0xFF and 'x' can share one list without a narrowing error. Zero bytes are
// kept, since each value is pushed singly.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A packet [1, value] with `value` given as its raw MessagePack bytes.
std::string call_one(const std::string& value) {
    // 0x92 announces two elements, so `value` must encode exactly one; otherwise the packet would
    // be cut short or have trailing bytes, whatever the case meant to test.
    return bytes({0x92, 0x01}) + value;
}

// `nested(0)` is plain 0 and `nested(2)` is [[0]]. The packet's own array counts as a level too:
// `nested(7)` inside a packet reaches depth 8.
Value nested(int levels) {
    Value v = 0;
    for (int i = 0; i < levels; ++i) v = Value::array({v});
    return v;
}

Value zeros(std::size_t count) {
    Value v = Value::array();
    for (std::size_t i = 0; i < count; ++i) v.push_back(0);
    return v;
}

// Keys are "0", "1" and so on, all distinct, so the object has exactly `count` members.
Value members(std::size_t count) {
    Value v = Value::object();
    for (std::size_t i = 0; i < count; ++i) v[std::to_string(i)] = i;
    return v;
}

struct PacketCase {
    const char* what;
    std::string packet;
    bool accepted;
};

TEST(WireCodec, PacketsAreAcceptedOnlyWholeAndWithinTheirLimits) {
    // Some numbers behind the rows: 0xFF is -1, CE 00 01 11 70 is 70000, CB 40 00 followed by
    // zeros is 2.0, and ED A0 80 would be U+D800. `zeros(4095)` plus the call number makes an
    // array of 4096.
    const PacketCase cases[] = {
        {"bare call", bytes({0x91, 0x01}), true},
        {"empty packet", "", false},
        {"not an array", bytes({0x01}), false},
        {"array without a number", bytes({0x90}), false},
        {"text as call number", bytes({0x91, 0xA1, 'x'}), false},
        {"negative call number", bytes({0x91, 0xFF}), false},
        {"call number past the table", bytes({0x91, 0xCE, 0x00, 0x01, 0x11, 0x70}), false},
        {"whole real as call number", bytes({0x91, 0xCB, 0x40, 0x00, 0, 0, 0, 0, 0, 0}), true},
        {"trailing byte", bytes({0x91, 0x01, 0x00}), false},
        {"cut short", bytes({0x92, 0x01}), false},
        {"binary", call_one(bytes({0xC4, 0x01, 0x00})), false},
        {"fixed extension", call_one(bytes({0xD4, 0x01, 0x00})), false},
        {"extension 8", call_one(bytes({0xC7, 0x01, 0x05, 0x00})), false},
        {"2^63 unsigned", call_one(bytes({0xCF, 0x80, 0, 0, 0, 0, 0, 0, 0})), false},
        {"INT64_MAX unsigned", call_one(bytes({0xCF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})), true},
        {"NaN", call_one(bytes({0xCB, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0})), false},
        {"NaN in a vec2", call_one(bytes({0x92, 0x01, 0xCB, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0})), false},
        {"float32 infinity", call_one(bytes({0xCA, 0x7F, 0x80, 0x00, 0x00})), false},
        {"invalid UTF-8 text", call_one(bytes({0xA1, 0xFF})), false},
        {"encoded surrogate", call_one(bytes({0xA3, 0xED, 0xA0, 0x80})), false},
        {"invalid UTF-8 key", call_one(bytes({0x81, 0xA1, 0xFF, 0x01})), false},
        {"key given twice", call_one(bytes({0x82, 0xA1, 'a', 0x01, 0xA1, 'a', 0x02})), false},
        {"integer key", call_one(bytes({0x81, 0x01, 0x01})), false},
        {"map header of 2^32-1 on a short input", call_one(bytes({0xDF, 0xFF, 0xFF, 0xFF, 0xFF})), false},
        {"array header of 4097 on a short input", call_one(bytes({0xDC, 0x10, 0x01})), false},
        {"text header of 2^32-1 on a short input", call_one(bytes({0xDB, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})), false},
        {"4096 items", WireCodec::encode(1, Value::array({zeros(4096)})), true},
        {"4097 items", WireCodec::encode(1, Value::array({zeros(4097)})), false},
        {"4096 arguments with the number", WireCodec::encode(1, zeros(4095)), true},
        {"4097 arguments with the number", WireCodec::encode(1, zeros(4096)), false},
        {"1024 members", WireCodec::encode(1, Value::array({members(1024)})), true},
        {"1025 members", WireCodec::encode(1, Value::array({members(1025)})), false},
        {"text of 4096 bytes", WireCodec::encode(1, Value::array({std::string(4096, 'a')})), true},
        {"text of 4097 bytes", WireCodec::encode(1, Value::array({std::string(4097, 'a')})), false},
        {"key of 4097 bytes", WireCodec::encode(1, Value::array({Value{{std::string(4097, 'k'), 1}}})), false},
        {"depth 8", WireCodec::encode(1, Value::array({nested(7)})), true},
        {"depth 9", WireCodec::encode(1, Value::array({nested(8)})), false},
        {"100000 nested headers", std::string(100'000, '\x91'), false},
    };
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only acceptance is compared, not the reason for a refusal. EXPECT lets the remaining
        // rows run after a mismatch.
        EXPECT_EQ(WireCodec::decode(c.packet).has_value(), c.accepted);
    }
}

// Decodes on a thread with a small stack: a reader that recursed once per
// nested header would overflow it long before 100,000 levels.
bool decoded_on_small_stack(const std::string& packet) {
    // `accepted` starts as true, so the callers' EXPECT_FALSE passes only once `decode` has run
    // and refused the packet.
    struct Job {
        const std::string* packet;
        bool accepted = true;
    } job{&packet};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 256 KiB over 100,000 levels leaves under 3 bytes a level, less than any call frame needs.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // Captures nothing, as a plain function pointer is required; input and result both travel
    // through `data`.
    const auto run = [](void* data) -> void* {
        auto* job = static_cast<Job*>(data);
        job->accepted = WireCodec::decode(*job->packet).has_value();
        return nullptr;
    };
    EXPECT_EQ(pthread_create(&thread, &attributes, run, &job), 0);
    // `job` lives in this frame, so the thread must end before the function reads the result and
    // returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return job.accepted;
}

TEST(WireCodec, DeepNestingIsRefusedWithoutDeepRecursion) {
    EXPECT_FALSE(decoded_on_small_stack(std::string(100'000, '\x91')));
    // Maps nest the same way: {"k": {"k": ...}}.
    std::string maps;
    // Each round adds a one-pair map header, a one-byte text header and the key. The hex escape
    // ends at k because k is no hex digit; a key such as a would be swallowed by it.
    for (int i = 0; i < 100'000; ++i) maps += "\x81\xA1k";
    EXPECT_FALSE(decoded_on_small_stack(maps));
}

TEST(WireCodec, DepthIsRaisedOnlyWhereTheCallerSetsIt) {
    // Eight arrays inside the packet's own make depth 9, one past the default and exactly the
    // limit set below.
    const std::string packet = WireCodec::encode(1, Value::array({nested(8)}));
    EXPECT_FALSE(WireCodec::decode(packet));
    WireLimits deeper;
    deeper.depth = 9;
    EXPECT_TRUE(WireCodec::decode(packet, deeper));
}

TEST(WireCodec, MessagesReadBackAsWritten) {
    // The last number is 2^53 + 1, which a double cannot hold, so it survives only if integers
    // travel as integers. "b" stands before "a" so that sorted keys would show.
    const Value args = Value::parse(R"([-7, 1.5, 0.1, true, null, "été", [1.25, -2], {"b": [1], "a": {"x": "y"}}, 9007199254740993])");
    const std::string packet = WireCodec::encode(42, args);
    const auto message = WireCodec::decode(packet);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->number, 42);
    EXPECT_EQ(message->args, args);
    // Keys keep the order they were written in.
    EXPECT_EQ(message->args[7].begin().key(), "b");
}

TEST(WireCodec, RealsTravelInTheShorterExactFormAndBothFormsRead) {
    // [1, 1.5] fits a float32; [1, 0.1] needs a float64.
    EXPECT_EQ(WireCodec::encode(1, Value::array({1.5})).size(), 2u + 5u);
    // The 2 is the array header and the call number; a real takes one tag byte plus 4 or 8 bytes.
    EXPECT_EQ(WireCodec::encode(1, Value::array({0.1})).size(), 2u + 9u);
    const auto narrow = WireCodec::decode(call_one(bytes({0xCA, 0x3F, 0xC0, 0x00, 0x00})));
    // Written by hand because `encode` picks the float32 form for 1.5.
    const auto wide = WireCodec::decode(call_one(bytes({0xCB, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0})));
    ASSERT_TRUE(narrow && wide);
    EXPECT_EQ(narrow->args[0].get<double>(), 1.5);
    EXPECT_EQ(wide->args[0].get<double>(), 1.5);
}

// An empty string is the failure signal, and `decode` refuses it as a packet. Arguments must be an
// array, so even an empty object is turned down.
TEST(WireCodec, UnwritableMessagesGiveNoBytes) {
    EXPECT_EQ(WireCodec::encode(-1, Value::array()), "");
    EXPECT_EQ(WireCodec::encode(WireCodec::MAX_NUMBER + 1, Value::array()), "");
    EXPECT_EQ(WireCodec::encode(1, Value::object()), "");
}

}  // namespace
