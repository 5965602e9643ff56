#include "engine/net/address_resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

using State = AddressResolver::State;

TEST(AddressResolver, OnlyDottedIpv4LiteralsNeedNoLookup) {
    struct Case {
        const char* text;
        const char* literal;  // null: not a literal
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1"}, {"0.0.0.0", "0.0.0.0"},  {"255.255.255.255", "255.255.255.255"},
        {"256.0.0.1", nullptr},     {"127.1", nullptr},      {"0x7f.0.0.1", nullptr},
        {" 127.0.0.1", nullptr},    {"localhost", nullptr},  {"::1", nullptr},
        {"", nullptr},              {"1.2.3.4.5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto literal = AddressResolver::ipv4_literal(c.text);
        EXPECT_EQ(literal.has_value(), c.literal != nullptr);
        if (literal && c.literal) {
            EXPECT_EQ(*literal, c.literal);
        }
    }
}

// A lookup the test answers by hand, from the resolver's thread.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int calls = 0;
    std::optional<std::string> answer;

    void release(std::optional<std::string> value) {
        {
            const std::lock_guard lock(mutex);
            answer = std::move(value);
            open = true;
        }
        opened.notify_all();
    }
};

// Answers the gate's `answer` once it opens (another address for a name
// other than `only`). The thread keeps the gate alive.
AddressResolver::Lookup lookup(const std::shared_ptr<Gate>& gate, std::string only = {}) {
    return [gate, only](const std::string& name) -> std::optional<std::string> {
        std::unique_lock lock(gate->mutex);
        ++gate->calls;
        gate->opened.wait(lock, [&] { return gate->open; });
        if (!only.empty() && name != only) return "10.0.0.66";
        return gate->answer;
    };
}

State poll_until_settled(AddressResolver& resolver) {
    for (int i = 0; i < 5000; ++i) {
        const State state = resolver.poll();
        if (state != State::Pending) return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return State::Pending;
}

TEST(AddressResolver, LiteralsAnswerAtOnceAndNamesOnTheHelperThread) {
    auto gate = std::make_shared<Gate>();
    AddressResolver resolver(lookup(gate));
    resolver.start("192.168.1.20");
    EXPECT_EQ(resolver.poll(), State::Resolved);
    EXPECT_EQ(resolver.address(), "192.168.1.20");
    EXPECT_EQ(gate->calls, 0);

    resolver.start("serveur.example");
    EXPECT_EQ(resolver.poll(), State::Pending);
    gate->release("10.1.2.3");
    EXPECT_EQ(poll_until_settled(resolver), State::Resolved);
    EXPECT_EQ(resolver.address(), "10.1.2.3");
}

TEST(AddressResolver, FailuresAndAnswersThatAreNoAddress) {
    for (const std::optional<std::string>& answer : {std::optional<std::string>{}, std::optional<std::string>{"::1"}}) {
        auto gate = std::make_shared<Gate>();
        AddressResolver resolver(lookup(gate));
        resolver.start("serveur.example");
        gate->release(answer);
        EXPECT_EQ(poll_until_settled(resolver), State::Failed);
    }
    AddressResolver resolver;
    resolver.start("");
    EXPECT_EQ(resolver.poll(), State::Failed);
}

TEST(AddressResolver, AnAnswerAfterStopIsDropped) {
    auto gate = std::make_shared<Gate>();
    AddressResolver resolver(lookup(gate));
    resolver.start("serveur.example");
    resolver.stop();
    gate->release("10.1.2.3");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(resolver.poll(), State::Idle);
    EXPECT_EQ(resolver.address(), "");

    // A new lookup started before the old one answers takes only its own answer.
    auto second = std::make_shared<Gate>();
    AddressResolver again(lookup(second, "second.example"));
    again.start("premier.example");
    again.start("second.example");
    second->release("10.9.9.9");
    EXPECT_EQ(poll_until_settled(again), State::Resolved);
    EXPECT_EQ(again.address(), "10.9.9.9");
}

TEST(AddressResolver, TheSystemLookupFindsLocalhost) {
    AddressResolver resolver;
    resolver.start("localhost");
    EXPECT_EQ(poll_until_settled(resolver), State::Resolved);
    EXPECT_EQ(resolver.address(), "127.0.0.1");
}

}  // namespace
