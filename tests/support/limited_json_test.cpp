#include "support/limited_json.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "support/file_descriptor.h"
#include "test_support.h"

namespace orvane {
namespace {

using testing::TempDir;
using testing::write_file;

std::string nested(int levels, const std::string& inside = "") {
    return std::string(static_cast<std::size_t>(levels), '[') + inside +
           std::string(static_cast<std::size_t>(levels), ']');
}

// Depth counts brackets outside strings only, and text is measured in bytes.
TEST(LimitedJson, RefusesTextOverEitherLimitBeforeParsingIt) {
    using Kind = JsonLimitError::Kind;
    struct Case {
        std::string label;
        std::string text;
        std::optional<Kind> refused;
    };
    const std::string member = R"({"a": )";
    const std::vector<Case> cases = {
        {"64 levels", nested(64), std::nullopt},
        {"65 levels", nested(65), Kind::TooDeep},
        {"200000 levels", nested(200000), Kind::TooDeep},
        {"objects count as levels", nested(63, member + "1}"), std::nullopt},
        {"objects past the limit", nested(64, member + "1}"), Kind::TooDeep},
        {"brackets inside a string", nested(60, "\"[[[[[[[[[[{{{{{{\""), std::nullopt},
        {"an escaped quote keeps the string open", nested(60, R"("\"[[[[[[[[[[")"), std::nullopt},
        {"1 MiB exactly", "\"" + std::string(MAX_JSON_FILE_BYTES - 2, 'x') + "\"", std::nullopt},
        {"1 MiB and a byte", "\"" + std::string(MAX_JSON_FILE_BYTES - 1, 'x') + "\"",
         Kind::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.refused) {
            EXPECT_NO_THROW((void)parse_limited_json(c.text));
            continue;
        }
        try {
            (void)parse_limited_json(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const JsonLimitError& e) {
            EXPECT_EQ(e.kind, *c.refused);
            EXPECT_STREQ(e.what(), *c.refused == Kind::TooLarge
                                       ? "the file is larger than 1 MiB"
                                       : "the file is nested more than 64 levels deep");
        }
    }
    EXPECT_THROW((void)parse_limited_json("[1,"), nlohmann::json::parse_error);
}

TEST(LimitedJson, ReadsOnlyRegularFilesWithinTheSizeLimit) {
    TempDir dir;
    write_file(dir / "small.json", "[1]");
    EXPECT_EQ(read_limited_json_file(dir / "small.json"), "[1]");

    write_file(dir / "large.json", std::string(MAX_JSON_FILE_BYTES + 1, ' '));
    EXPECT_THROW((void)read_limited_json_file(dir / "large.json"), JsonLimitError);

    // A FIFO would block a plain open until someone writes to it.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    EXPECT_THROW((void)read_limited_json_file(dir / "fifo.json"), std::runtime_error);
    EXPECT_THROW((void)read_limited_json_file(dir.path()), FileError);
    EXPECT_THROW((void)read_limited_json_file(dir / "absent.json"), FileError);
}

}  // namespace
}  // namespace orvane
