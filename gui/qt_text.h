#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orvane {

// Text crosses between the core and the widgets here, and only here. The core's strings, paths
// included, are UTF-8.
inline QString qt_text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string std_text(const QString& text) { return text.toStdString(); }

}  // namespace orvane
