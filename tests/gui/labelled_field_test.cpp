/*
 * Checks that form labels are tied to their fields and that text crosses between the core's
 * strings and Qt's unharmed. A label's buddy is the field it leads to, and the field's accessible
 * name is the label's text without its closing colon. That rule is tried on single labels, on a
 * grid row and then on the labels of a whole window.
 */
#include "gui/labelled_field.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <array>
#include <string>

#include "gui/qt_text.h"
#include "gui/ui_text.h"
#include "gui_fixture.h"
#include "page_helpers.h"

namespace orvane {
namespace {

using testing::open_window_on;

class LabelledFields : public testing::GuiTest {};

// Row, column, rows spanned and columns spanned of a widget in a grid.
std::array<int, 4> cell_of(QGridLayout* grid, QWidget* widget) {
    // Returned unchanged when the widget is not in the grid, a cell no test expects, so a missing
    // widget fails the comparison.
    std::array<int, 4> cell{-1, -1, 0, 0};
    const int index = grid->indexOf(widget);
    if (index >= 0) grid->getItemPosition(index, &cell[0], &cell[1], &cell[2], &cell[3]);
    return cell;
}

TEST_F(LabelledFields, LabelLeadsToTheFieldAndNamesItWithoutTheColon) {
    struct Case {
        QString text;
        QString name;
    };
    // Only a colon at the very end is dropped: "Ratio 3:1:" keeps its inner one, and "Search" has
    // none to lose.
    const Case cases[] = {
        {"Password:", "Password"},
        {"Search", "Search"},
        {"Ratio 3:1:", "Ratio 3:1"},
        {"Key Password (optional):", "Key Password (optional)"},
    };
    QWidget page;
    for (const Case& c : cases) {
        auto* field = new QLineEdit(&page);
        const QLabel* label = label_for_text(field, c.text);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->buddy(), field) << c.text.toStdString();
        EXPECT_EQ(label->parentWidget(), &page) << c.text.toStdString();
        EXPECT_EQ(field->accessibleName(), c.name);
    }
}

TEST_F(LabelledFields, RowPutsTheCatalogueLabelFirstAndTheFieldOverItsColumns) {
    QWidget page;
    auto* grid = new QGridLayout(&page);
    auto* field = new QComboBox(&page);
    // Row 4 with a span of 3: the label takes column 0 and the field columns 1 to 3, hence {4, 0,
    // 1, 1} and {4, 1, 1, 3} below.
    QLabel* label = add_labelled_row(grid, 4, field, "encryption_algorithm", 3);

    EXPECT_EQ(label->text(), ui_text("encryption_algorithm"));
    EXPECT_EQ(label->buddy(), field);
    EXPECT_EQ(field->accessibleName(), "Encryption Algorithm");
    EXPECT_EQ(cell_of(grid, label), (std::array<int, 4>{4, 0, 1, 1}));
    EXPECT_EQ(cell_of(grid, field), (std::array<int, 4>{4, 1, 1, 3}));
}

// Over the whole window: a label that leads to a field leads to the one it names.
TEST_F(LabelledFields, EveryLabelOfTheWindowNamesTheFieldItLeadsTo) {
    const auto window = open_window_on(&MainWindow::encrypt_tab);
    int labelled = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // Labels without a buddy are plain text and have no field to name.
        if (!label->buddy()) continue;
        ++labelled;
        EXPECT_EQ(label->buddy()->accessibleName(), accessible_name_of(label->text()))
            << label->text().toStdString();
    }
    // Without this the test would pass on a window where no label leads anywhere.
    EXPECT_GT(labelled, 0);
}

TEST(TextCrossing, CoreTextKeepsEveryByteBothWays) {
    // The explicit length of 12 keeps the zero byte and what follows it (6 + 1 + 5); built from
    // the bare literal, the string would end at "before".
    const std::string texts[] = {
        "/tmp/Überweisung/ключ ✓.key",
        std::string("before\0after", 12),
        "",
        "plain ASCII",
    };
    for (const std::string& text : texts) {
        const QString shown = qt_text(text);
        EXPECT_EQ(std_text(shown), text);
    }
    // A round trip alone would also succeed if both ways misread UTF-8 as Latin-1, so the decoded
    // character itself is compared.
    EXPECT_EQ(qt_text("/tmp/Überweisung"), QStringLiteral("/tmp/\u00dcberweisung"));
    EXPECT_EQ(qt_text(std::string("a\0b", 3)).size(), 3);
}

}  // namespace
}  // namespace orvane
