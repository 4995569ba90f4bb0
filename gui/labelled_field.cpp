/*
 * Builds labels tied to their fields: label_for_text() makes the label, label_for() also registers
 * a callback that sets its text and the field's accessible name again, and add_labelled_row()
 * places both in a grid.
 */
#include "gui/labelled_field.h"

#include <string>

#include "gui/retranslated.h"
#include "gui/ui_text.h"

namespace orvane {

QLabel* label_for_text(QWidget* field, const QString& text) {
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    field->setAccessibleName(accessible_name_of(text));
    return label;
}

QLabel* label_for(QWidget* field, std::string_view key) {
    QLabel* label = label_for_text(field, ui_text(key));
    // The key is copied into the callback, because the characters behind the caller's view may be
    // gone when it runs.
    retranslated(label, [label, field, key = std::string(key)] {
        const QString text = ui_text(key);
        label->setText(text);
        field->setAccessibleName(accessible_name_of(text));
    });
    return label;
}

QLabel* add_labelled_row(QGridLayout* grid, int row, QWidget* field, std::string_view key,
                         int columns) {
    QLabel* label = label_for(field, key);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, 1, columns);
    return label;
}

}  // namespace orvane
