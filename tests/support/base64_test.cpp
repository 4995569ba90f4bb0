#include "support/base64.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

std::string text_of(const SecretBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Base64, EncodesBothAlphabetsWithPaddingAndNoLineBreaks) {
    struct Case {
        std::string data, standard, url_safe;
    };
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg=="},
        {"fo", "Zm8=", "Zm8="},
        {"foo", "Zm9v", "Zm9v"},
        {"\xfb\xff\xbf", "+/+/", "-_-_"},
        {std::string(60, 'x'),  // long input: still a single line
         "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4",
         "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64_encode(c.data), c.standard);
        EXPECT_EQ(base64_encode(c.data, Base64Alphabet::UrlSafe), c.url_safe);
        EXPECT_EQ(text_of(base64_decode(c.standard)), c.data);
        EXPECT_EQ(text_of(base64_decode(c.url_safe, Base64Alphabet::UrlSafe)), c.data);
    }
}

TEST(Base64, DecodingSkipsForeignCharactersAndRefusesIncompletePadding) {
    struct Case {
        std::string text;
        std::optional<std::string> decoded;  // nullopt: refused
    };
    const Case cases[] = {
        {"Zm9v\n", "foo"},     {" Zm\r\n9v YmFy\n", "foobar"}, {"Zm9v*YmE=", "fooba"},
        {"Zg==trailing", "f"},  // the padding that completes a group ends the data
        {"Zg", std::nullopt},  {"Zm9", std::nullopt},          {"Zg=", std::nullopt},
        {"Z", std::nullopt},   {"Zm9vY", std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.decoded) {
            EXPECT_EQ(text_of(base64_decode(c.text)), *c.decoded) << c.text;
        } else {
            EXPECT_THROW(base64_decode(c.text), Base64Error) << c.text;
        }
    }
    // The URL-safe characters are foreign to the standard alphabet, and the other way round.
    EXPECT_EQ(text_of(base64_decode("-_-_+/+/", Base64Alphabet::UrlSafe)), "\xfb\xff\xbf");
}

TEST(Base64, StrictDecodingTakesOnlyWhatTheEncoderGives) {
    struct Case {
        std::string text;
        Base64Alphabet alphabet;
        std::optional<std::string> decoded;  // nullopt: refused
    };
    const auto url = Base64Alphabet::UrlSafe;
    const auto standard = Base64Alphabet::Standard;
    const Case cases[] = {
        {"", url, ""},
        {"Zg==", url, "f"},
        {"Zm8=", url, "fo"},
        {"Zm9vYmFy", url, "foobar"},
        {"-_-_", url, "\xfb\xff\xbf"},
        {"+/+/", standard, "\xfb\xff\xbf"},
        {"+/+/", url, std::nullopt},  // the other alphabet
        {"-_-_", standard, std::nullopt},
        {"Zg", url, std::nullopt},      // padding left out
        {"Zg=", url, std::nullopt},     // not a whole group
        {"Zm9v\n", url, std::nullopt},  // line break
        {" Zm9v", url, std::nullopt},
        {"Zg==Zm9v", url, std::nullopt},  // data after the padding
        {"Zm=v", url, std::nullopt},      // padding inside a group
        {"Z===", url, std::nullopt},
        {"====", url, std::nullopt},
        {"Zh==", url, std::nullopt},  // stray bits: "Zg==" is the only text for "f"
        {"Zm9=", url, std::nullopt},  // stray bits: "Zm8=" is the only text for "fo"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<SecretBytes> decoded = base64_decode_strict(c.text, c.alphabet);
        ASSERT_EQ(decoded.has_value(), c.decoded.has_value());
        if (decoded) {
            EXPECT_EQ(text_of(*decoded), *c.decoded);
        }
    }
}

}  // namespace
}  // namespace orvane
