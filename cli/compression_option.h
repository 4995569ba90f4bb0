#pragma once

#include <string>
#include <vector>

#include "format/codecs.h"

namespace orvane {

// The words `-c`/`--compression` takes, in the order help lists them: the three algorithms, then
// the default, which compresses nothing.
const std::vector<std::string>& compression_words();
const std::string& no_compression_word();

// The compression a word of the option names; None for any word that names none.
Compression compression_of_word(const std::string& word);

}  // namespace orvane
