#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <string_view>

namespace orvane {

// A label for `field`, beside it in the field's parent: clicking or the label's shortcut moves to
// the field, and screen readers name the field after the label (its text without the colon).
QLabel* label_for_text(QWidget* field, const QString& text);

// The same with the catalogue text of `key`.
QLabel* label_for(QWidget* field, std::string_view key);

// Row `row` of `grid` for `field`: its label (the catalogue text of `key`) in the first column and
// the field over `columns` columns beside it.
QLabel* add_labelled_row(QGridLayout* grid, int row, QWidget* field, std::string_view key,
                         int columns = 1);

}  // namespace orvane
