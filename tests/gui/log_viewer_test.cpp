#include "gui/log_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "gui_fixture.h"
#include "page_helpers.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::read_file;
using testing::TempDir;

class LogPanel : public testing::GuiTest {
protected:
    LogPanel() {
        panel.resize(900, 200);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    // The messages of the rows shown, in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> messages;
        for (int row = 0; row < panel.log_table->rowCount(); ++row) {
            messages.push_back(panel.log_table->item(row, 2)->text().toStdString());
        }
        return messages;
    }

    void post_samples() {
        for (const auto& [message, level] : SAMPLES) panel.append_log(message, level);
    }

    static inline const std::pair<QString, QString> SAMPLES[] = {
        {"Started", "info"},       {"Disk nearly full", "warning"}, {"Key saved", "ERROR"},
        {"Terrible news", "info"}, {"Trace line", "debug"},         {"Plain", "Warning"},
    };

    LogViewer panel;
};

TEST_F(LogPanel, LevelAndSearchNarrowTheTable) {
    post_samples();
    struct Case {
        QString level;
        QString search;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"All Levels",
         "",
         {"Started", "Disk nearly full", "Key saved", "Terrible news", "Trace line", "Plain"}},
        {"WARNING", "", {"Disk nearly full", "Plain"}},
        {"ERROR", "", {"Key saved"}},
        // "err" finds the ERROR entries by their level and the others by their message.
        {"All Levels", "ERR", {"Key saved", "Terrible news"}},
        {"INFO", "TERR", {"Terrible news"}},
        {"All Levels", "debug", {"Trace line"}},
        {"INFO", "nothing like it", {}},
        {"All Levels",
         "",
         {"Started", "Disk nearly full", "Key saved", "Terrible news", "Trace line", "Plain"}},
    };
    for (const Case& c : cases) {
        panel.filter_dropdown->setCurrentText(c.level);
        panel.search_entry->setText(c.search);
        EXPECT_EQ(shown(), c.expected) << c.level.toStdString() << " / " << c.search.toStdString();
    }
}

TEST_F(LogPanel, NewEntriesAppearAsARebuildWouldShowThemAndAreScrolledTo) {
    panel.filter_dropdown->setCurrentText("INFO");
    panel.search_entry->setText("disk");
    for (int i = 0; i < 300; ++i) {
        panel.append_log(QString("Disk %1").arg(i), i % 3 == 0 ? "info" : "warning");
        panel.append_log(QString("Other %1").arg(i), "info");
    }
    const std::vector<std::string> appended = shown();
    EXPECT_EQ(appended.size(), 100u);
    EXPECT_EQ(appended.back(), "Disk 297");
    QApplication::processEvents();
    const QScrollBar* scroll = panel.log_table->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());

    panel.apply_filter();
    EXPECT_EQ(shown(), appended);
    EXPECT_EQ(panel.log_entries.size(), 600u);
}

TEST_F(LogPanel, TimeAndLevelColumnsFitTheirShownCells) {
    QTableWidget* table = panel.log_table;
    // The widths match what the header's own fitting to contents chooses.
    const auto expect_fitted = [table](const char* when) {
        const int widths[] = {table->columnWidth(0), table->columnWidth(1)};
        table->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        EXPECT_EQ(widths[0], table->columnWidth(0)) << when;
        EXPECT_EQ(widths[1], table->columnWidth(1)) << when;
    };
    panel.append_log("Started", "info");
    expect_fitted("one entry");
    const int info_width = table->columnWidth(1);
    panel.append_log("Something odd", "a rather long custom level");
    expect_fitted("a long level");
    EXPECT_GT(table->columnWidth(1), info_width);
    panel.filter_dropdown->setCurrentText("INFO");
    expect_fitted("only INFO shown");
    EXPECT_EQ(table->columnWidth(1), info_width);

    QFont larger = table->font();
    larger.setPointSize(larger.pointSize() * 2);
    table->setFont(larger);
    expect_fitted("a larger font");
    EXPECT_GT(table->columnWidth(1), info_width);
}

TEST_F(LogPanel, EntriesCarryTimeUpperCasedLevelAndColour) {
    post_samples();
    const QRegularExpression time(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)");
    const std::pair<QString, QString> levels[] = {{"INFO", "#a3be8c"},  {"WARNING", "#d08770"},
                                                  {"ERROR", "#d04141"}, {"INFO", "#a3be8c"},
                                                  {"DEBUG", ""},        {"WARNING", "#d08770"}};
    ASSERT_EQ(panel.log_table->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        const QTableWidgetItem* level = panel.log_table->item(row, 1);
        EXPECT_EQ(level->text(), levels[row].first);
        const QBrush brush = level->foreground();
        EXPECT_EQ(brush.style() == Qt::NoBrush ? QString() : brush.color().name(),
                  levels[row].second)
            << row;
        EXPECT_TRUE(time.match(panel.log_table->item(row, 0)->text()).hasMatch());
        EXPECT_EQ(panel.log_table->item(row, 0)->text(), panel.log_entries[row].timestamp);
    }
    EXPECT_EQ(panel.log_table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(panel.log_table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(panel.filter_dropdown->accessibleName(), "Filter by Level");
    EXPECT_EQ(panel.search_entry->accessibleName(), "Search Logs...");
    EXPECT_EQ(panel.search_entry->placeholderText(), "Search Logs...");

    // A right-click opens nothing.
    emit panel.log_table->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(LogPanel, ExportWritesEveryEntryWhateverTheFilter) {
    TempDir folder;
    const fs::path target = folder / "logs.txt";
    // No entries: an empty file.
    dialogs.queue_path(QString::fromStdString(target.string()));
    panel.export_logs();
    EXPECT_EQ(read_file(target), "");

    post_samples();
    panel.filter_dropdown->setCurrentText("ERROR");
    dialogs.queue_path(QString::fromStdString(target.string()));
    QTest::mouseClick(panel.export_button, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown()[2], (ShownDialog{DialogKind::SaveFile,
                                               "Export Logs",
                                               {},
                                               "application_logs.txt",
                                               "Text Files (*.txt);;All Files (*.*)"}));
    EXPECT_EQ(dialogs.shown().back(),
              (ShownDialog{DialogKind::Information,
                           "Export Complete",
                           QString::fromStdString("Logs exported to " + target.string()),
                           {},
                           {}}));
    std::string expected;
    for (const auto& entry : panel.log_entries) {
        expected += "[" + entry.timestamp.toStdString() + "] [" + entry.level.toStdString() + "] " +
                    entry.message.toStdString() + "\n";
    }
    EXPECT_EQ(read_file(target), expected);
    EXPECT_EQ(testing::lines_of(expected).size(), 6u);
    EXPECT_TRUE(expected.starts_with("[" + panel.log_entries[0].timestamp.toStdString() +
                                     "] [INFO] Started\n"));

    // A cancelled dialog writes nothing.
    const auto before = dialogs.shown().size();
    panel.export_logs();
    EXPECT_EQ(dialogs.shown().size(), before + 1);
}

TEST_F(LogPanel, AFailedExportSaysWhyAndKeepsTheTarget) {
    TempDir folder;
    LogCapture capture;
    panel.append_log("Started", "info");
    fs::create_directory(folder / "taken");
    dialogs.queue_path(QString::fromStdString((folder / "taken").string()));
    panel.export_logs();
    const ShownDialog box = dialogs.shown().back();
    EXPECT_EQ(box.kind, DialogKind::Critical);
    EXPECT_EQ(box.title, "Export Error");
    EXPECT_TRUE(box.text.startsWith("Error exporting logs: ")) << box.text.toStdString();
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    const auto records = capture.records();
    EXPECT_NE(std::find(records.begin(), records.end(), "ERROR - " + box.text.toStdString()),
              records.end());
}

}  // namespace
}  // namespace orvane
