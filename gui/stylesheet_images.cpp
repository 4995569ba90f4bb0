#include "gui/stylesheet_images.h"

#include <QDir>
#include <QStringList>

// Outside any namespace, as the resource initialiser it names is.
static void init_stylesheet_images_resource() { Q_INIT_RESOURCE(stylesheet_images); }

namespace orvane {

void install_stylesheet_images() {
    static const bool installed = [] {
        init_stylesheet_images_resource();
        QDir::addSearchPath("data", ":/stylesheet-data");
        return true;
    }();
    (void)installed;
}

}  // namespace orvane
