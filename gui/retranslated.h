#pragma once

#include <QComboBox>
#include <QObject>
#include <functional>

namespace orvane {

// Runs `apply` now, and again each time the window's language changes, for as long as `owner`
// lives: how a widget keeps the texts it shows in the language chosen, without a restart. Calls
// run in the order they were made, so a text built from another widget's (a button named after
// its field) is set after that one. On the window's thread only.
void retranslated(QObject* owner, std::function<void()> apply);

// Runs every `apply` whose owner still lives; the language switch calls it once the new
// translations are in place.
void retranslate_all();

// Has a box that took its size from its items when first shown measure them again, after they
// changed language: it otherwise keeps the width of the old words.
void fit_to_items(QComboBox* box);

}  // namespace orvane
