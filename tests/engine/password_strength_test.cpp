#include "engine/password_strength.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(PasswordStrength, BandsHaveTheirWordsAndEdges) {
    const struct {
        double bits;
        const char* word;
    } cases[] = {
        {0.0, "Poor"},  {39.99, "Poor"}, {40.0, "Weak"},       {64.99, "Weak"},
        {65.0, "Good"}, {99.99, "Good"}, {100.0, "Excellent"}, {550.0, "Excellent"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(strength_word(strength_of_bits(c.bits)), c.word) << c.bits << " bits";
    }
}

TEST(PasswordStrength, KnownPasswordsLandInTheirBands) {
    const struct {
        const char* password;
        const char* word;
    } cases[] = {
        {"", "Poor"},
        {"password", "Poor"},
        {"hunter2", "Poor"},
        {"aaaaaaaaaaaaaaa", "Poor"},
        {"Tr0ub4dor&3", "Weak"},
        {"zebra crossing at noon", "Weak"},
        {"correct horse battery staple", "Good"},
        {"Kj8#mN2$pQ5!", "Good"},
        {"7Hq!vR2#Lm9@xT4$wP6&", "Excellent"},
    };
    for (const auto& c : cases) {
        const PasswordEstimate estimate = estimate_password_strength(c.password);
        EXPECT_STREQ(strength_word(estimate.strength), c.word)
            << '"' << c.password << "\" at " << estimate.bits << " bits";
        EXPECT_EQ(estimate.strength, strength_of_bits(estimate.bits)) << c.password;
    }
    EXPECT_EQ(estimate_password_strength("").bits, 0.0);
}

// A long paste is estimated by its first characters only, counted as characters: a cut in the
// middle of a multi-byte character, or by bytes, would estimate something else.
TEST(PasswordStrength, OnlyTheFirstCharactersAreEstimated) {
    std::string head;
    for (std::size_t i = 0; i < STRENGTH_ESTIMATE_MAX_CHARS; ++i) {
        head += (i % 3 == 0) ? "\xC3\xA9" : (i % 3 == 1) ? "k" : "\xE2\x82\xAC";  // é k €
    }
    const double head_bits = estimate_password_strength(head).bits;
    EXPECT_GT(head_bits, 0.0);
    for (const std::string& tail :
         {std::string("\xC3\xA9"), std::string("Zq!"), std::string(100000, 'x')}) {
        EXPECT_EQ(estimate_password_strength(head + tail).bits, head_bits) << tail.size();
    }
    const std::string shorter = head.substr(0, head.size() - 3);  // without the last "€"
    EXPECT_NE(estimate_password_strength(shorter).bits, head_bits);
}

}  // namespace
}  // namespace orvane
