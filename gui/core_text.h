#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orvane {

// What the core reported (a reason, a status, a question's part) in the window's language: the
// text is matched against the core's and the catalogue's English texts, the matching one is
// translated and refilled with the values read out of the report, each of them translated the same
// way in turn. A text that matches none, and every text while the window is English, stays as it
// is. Safe on any thread.
QString core_text(std::string_view english);
std::string core_string(std::string_view english);

}  // namespace orvane
