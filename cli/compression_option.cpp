/*
 * One table pairs the words of the compression option with codec values; the word list and the
 * lookup are both read from it.
 */
#include "cli/compression_option.h"

#include <utility>

namespace orvane {

namespace {

const std::pair<std::string, Compression> kWords[] = {
    {"Gzip", Compression::Gzip},
    {"Bzip2", Compression::Bzip2},
    {"LZMA", Compression::Lzma},
    {"No Compression", Compression::None},
};

}  // namespace

const std::vector<std::string>& compression_words() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> all;
        for (const auto& [word, compression] : kWords) all.push_back(word);
        return all;
    }();
    return words;
}

// The index relies on the None row staying fourth in the table.
const std::string& no_compression_word() { return kWords[3].first; }

// Matching is exact and case-sensitive, so "gzip" yields None.
Compression compression_of_word(const std::string& word) {
    for (const auto& [known, compression] : kWords) {
        if (known == word) return compression;
    }
    return Compression::None;
}

}  // namespace orvane
