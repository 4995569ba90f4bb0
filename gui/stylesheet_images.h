#pragma once

namespace orvane {

// Makes the images that the stylesheet embeds as data URLs loadable. Qt's style sheets read
// url() through the file system, which knows no data URLs; the images are compiled in as
// resources named after their URLs, and the file name prefix "data:" is pointed at them. Safe to
// call more than once.
void install_stylesheet_images();

}  // namespace orvane
