#include "gui/retranslated.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <utility>
#include <vector>

namespace orvane {

namespace {

struct Retranslation {
    QPointer<QObject> owner;
    std::function<void()> apply;
};

std::vector<Retranslation>& retranslations() {
    static std::vector<Retranslation> all;
    return all;
}

}  // namespace

void retranslated(QObject* owner, std::function<void()> apply) {
    apply();
    auto& all = retranslations();
    // Widgets come and go (a list rebuilt, a page closed): forget the gone ones now and then.
    if (all.size() % 1024 == 1023) {
        std::erase_if(all, [](const Retranslation& one) { return one.owner.isNull(); });
    }
    all.push_back({owner, std::move(apply)});
}

void fit_to_items(QComboBox* box) {
    // A change of style is what makes a box drop both sizes it measured (the one it asks for and
    // the least it takes): the same style, told again, has it measure the new words.
    QEvent style_change(QEvent::StyleChange);
    QCoreApplication::sendEvent(box, &style_change);
    box->updateGeometry();
}

void retranslate_all() {
    auto& all = retranslations();
    std::erase_if(all, [](const Retranslation& one) { return one.owner.isNull(); });
    // By index: an apply may build widgets that ask for retranslations of their own.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].owner.isNull()) continue;
        const std::function<void()> apply = all[i].apply;
        apply();
    }
}

}  // namespace orvane
