/*
 * Exercises the log panel by itself, through its widgets and the model behind its table. Tests
 * post entries with append_log(), let the event loop run so that they become rows, and read the
 * result with cell() and shown(). Two views of the data are compared throughout: log_entries holds
 * what was posted, while the table holds what the level filter and the search let through. A
 * change of filter or search is read back at once, without a pass of the event loop. Further tests
 * hold the table's widths and pixels against Qt's own, and check exports through the fixture's
 * scripted dialogs.
 */
#include "gui/log_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <utility>

#include "gui/theme.h"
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
        // The height leaves room for few rows, which the scrolling test needs, as it expects the
        // scroll bar to have a range.
        panel.resize(900, 200);
        panel.show();
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    // The text of a cell the table shows.
    QString cell(int row, int column) const {
        // Rows are counted among those shown, so under a filter a row number is not an index into
        // log_entries.
        return panel.log_table->model()->index(row, column).data().toString();
    }

    // The messages of the rows shown, in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> messages;
        for (int row = 0; row < panel.log_table->model()->rowCount(); ++row) {
            // Column 2 is the message; 0 and 1 are the time and the level.
            messages.push_back(cell(row, 2).toStdString());
        }
        return messages;
    }

    // Posts an entry and lets the event loop run once, as it does between the user's actions.
    void post(const QString& message, const QString& level) {
        panel.append_log(message, level);
        QApplication::processEvents();
    }

    void post_samples() {
        for (const auto& [message, level] : SAMPLES) panel.append_log(message, level);
        // One pass for the whole batch, since entries become rows only when the event loop runs.
        QApplication::processEvents();
    }

    // The levels come in mixed case to show that the panel upper-cases them, and "Terrible news"
    // holds "err" without being an error. Several tests count on these six entries and their
    // order.
    static inline const std::pair<QString, QString> SAMPLES[] = {
        {"Started", "info"},       {"Disk nearly full", "warning"}, {"Key saved", "ERROR"},
        {"Terrible news", "info"}, {"Trace line", "debug"},         {"Plain", "Warning"},
    };

    // As a member of the derived fixture it is built after GuiTest's constructor has run and
    // destroyed before GuiTest's destructor.
    LogViewer panel;
};

TEST_F(LogPanel, LevelAndSearchNarrowTheTable) {
    post_samples();
    struct Case {
        QString level;
        QString search;
        std::vector<std::string> expected;
    };
    // The cases run in turn on one panel, so each also tests the change from the previous filter,
    // and the last repeats the first to show that narrowing lost nothing. Level and search must
    // both match: INFO with "TERR" leaves "Terrible news". "debug" is in no message and finds
    // "Trace line" by its level.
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
        // Between these two calls the new level is combined with the old search, so the rows are
        // compared only after both are set.
        panel.search_entry->setText(c.search);
        EXPECT_EQ(shown(), c.expected) << c.level.toStdString() << " / " << c.search.toStdString();
    }
}

TEST_F(LogPanel, NewEntriesAppearAsARebuildWouldShowThemAndAreScrolledTo) {
    // Set before anything is posted, so that appending has to apply the level and the search
    // itself.
    panel.filter_dropdown->setCurrentText("INFO");
    panel.search_entry->setText("disk");
    // Must exist before the first entry is posted, or it could miss an insertion.
    const QSignalSpy insertions(panel.log_model, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 300; ++i) {
        // Of the 600 entries, the "Disk" ones with i divisible by 3 are INFO and match the search:
        // 0, 3, up to 297, which makes 100 rows. The other "Disk" entries fail the level and the
        // "Other" ones fail the search.
        panel.append_log(QString("Disk %1").arg(i), i % 3 == 0 ? "info" : "warning");
        panel.append_log(QString("Other %1").arg(i), "info");
    }
    // The entries of one pass of the event loop become rows together.
    EXPECT_EQ(panel.log_entries.size(), 600u);
    // log_entries is up to date at once, while the table waits for the event loop.
    EXPECT_EQ(insertions.count(), 0);
    QApplication::processEvents();
    EXPECT_EQ(insertions.count(), 1);
    const std::vector<std::string> appended = shown();
    EXPECT_EQ(appended.size(), 100u);
    EXPECT_EQ(appended.back(), "Disk 297");
    const QScrollBar* scroll = panel.log_table->verticalScrollBar();
    // With no range to scroll, the next check would compare 0 with 0 and prove nothing.
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());

    // Rebuilds the rows from log_entries; they must equal those that were added by appending.
    panel.apply_filter();
    EXPECT_EQ(shown(), appended);
    EXPECT_EQ(panel.log_entries.size(), 600u);
}

TEST_F(LogPanel, TimeAndLevelColumnsFitTheirShownCells) {
    QTableView* table = panel.log_table;
    // The widths match what the header's own fitting to contents chooses.
    const auto expect_fitted = [table](const char* when) {
        // The widths are taken first because the next call overwrites them with the header's own
        // choice; reading them afterwards would compare that choice with itself.
        const int widths[] = {table->columnWidth(0), table->columnWidth(1)};
        table->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        EXPECT_EQ(widths[0], table->columnWidth(0)) << when;
        EXPECT_EQ(widths[1], table->columnWidth(1)) << when;
    };
    post("Started", "info");
    expect_fitted("one entry");
    const int info_width = table->columnWidth(1);
    post("Something odd", "a rather long custom level");
    expect_fitted("a long level");
    EXPECT_GT(table->columnWidth(1), info_width);
    // The long entry is now hidden, so the column must shrink again: widths follow the rows shown,
    // not the entries held.
    panel.filter_dropdown->setCurrentText("INFO");
    expect_fitted("only INFO shown");
    EXPECT_EQ(table->columnWidth(1), info_width);

    QFont larger = table->font();
    // pointSize() is -1 for a font sized in pixels, so this relies on the table's font being sized
    // in points.
    larger.setPointSize(larger.pointSize() * 2);
    table->setFont(larger);
    // The new font must be taken into account without a new entry or a change of filter.
    expect_fitted("a larger font");
    EXPECT_GT(table->columnWidth(1), info_width);
}

TEST_F(LogPanel, EntriesCarryTimeUpperCasedLevelAndColour) {
    post_samples();
    const QRegularExpression time(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)");
    // The light look's colours, dark enough to read on the table's white.
    const std::pair<QString, QString> levels[] = {{"INFO", "#4f7a34"},  {"WARNING", "#a8552f"},
                                                  {"ERROR", "#d04141"}, {"INFO", "#4f7a34"},
                                                  {"DEBUG", ""},        {"WARNING", "#a8552f"}};
    const QAbstractItemModel* table = panel.log_table->model();
    // Guards the loop below, which indexes levels with the same row numbers.
    ASSERT_EQ(table->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(cell(row, 1), levels[row].first);
        // A level without a colour gives no brush, and value() then returns a default one with the
        // style NoBrush. That brush still reports black as its colour, so the style is what tells
        // the DEBUG row apart.
        const QBrush brush = table->index(row, 1).data(Qt::ForegroundRole).value<QBrush>();
        EXPECT_EQ(brush.style() == Qt::NoBrush ? QString() : brush.color().name(),
                  levels[row].second)
            << row;
        EXPECT_TRUE(time.match(cell(row, 0)).hasMatch());
        // With no filter set, row numbers and entry indexes agree.
        EXPECT_EQ(cell(row, 0), panel.log_entries[row].timestamp);
    }
    const char* headers[] = {"Time", "Level", "Message"};
    for (const int column : {0, 1, 2}) {
        EXPECT_EQ(table->headerData(column, Qt::Horizontal).toString(), headers[column]);
    }
    EXPECT_EQ(panel.log_table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(panel.log_table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(panel.filter_dropdown->accessibleName(), "Filter by Level");
    EXPECT_EQ(panel.search_entry->accessibleName(), "Search Logs...");
    EXPECT_EQ(panel.search_entry->placeholderText(), "Search Logs...");

    // A right-click opens nothing.
    emit panel.log_table->customContextMenuRequested(QPoint(10, 10));
    // The signal is emitted directly, so this covers whatever is connected to it, not the mouse
    // handling before it.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(LogPanel, SearchMatchesTheLowerCasedMessageOrLevelAndKeepsTextsAsPosted) {
    // Mostly ASCII, as the pages post, and a few texts beyond it.
    const std::pair<QString, QString> entries[] = {
        {"Key SAVED to /tmp/Schl\u00FCssel.key", "info"},
        {"plain ascii: Kelvin k and MIXED case", "info"},
        {"Stra\u00DFe ge\u00F6ffnet", "warning"},
        {"\u03A3\u039F\u03A6\u0399\u0391 final", "error"},
        {QString("lone ") + QChar(0xD800) + " surrogate", "info"},
        {"\u0130stanbul", "debug"},
        {"", "\u00C4rger"},
        {"ends with a match: SURROGATE", "info"},
    };
    for (const auto& [message, level] : entries) panel.append_log(message, level);
    QApplication::processEvents();
    ASSERT_EQ(panel.log_entries.size(), std::size(entries));
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        // Compared as QString, so even the lone surrogate, which UTF-8 cannot carry, must come
        // back unchanged.
        EXPECT_EQ(panel.log_entries[i].message, entries[i].first) << i;
        EXPECT_EQ(panel.log_entries[i].level, entries[i].second.toUpper()) << i;
        EXPECT_EQ(cell(static_cast<int>(i), 2), entries[i].first) << i;
    }

    // Lower-casing decides the matches, not looser folding. The Kelvin sign U+212A lower-cases to
    // a plain k and so finds ordinary k's; "ss" finds "Schlüssel" but not "Straße"; "ARG" does not
    // find the level "Ärger".
    const QString searches[] = {
        "saved",        "SAVED",  "\u00FC",
        "\u00DC",       "ss",     "STRA\u00DFE",
        "\u212A",       "k",      "\u03C3\u03BF\u03C6",
        "\u03A3",       "\u0130", "i\u0307",
        "surrogate",    "E ge",   "\u00E4rg",
        "ARG",          "zzz",    "e",
        "key saved to", "/TMP/",  "mixed case",
        "debug",        "",       "d to /tmp/sc",
    };
    for (const QString& search : searches) {
        panel.search_entry->setText(search);
        std::vector<std::string> expected;
        for (const auto& [message, level] : entries) {
            const QString lower = search.toLower();
            // The expected rows come from the plain rule, applied to each entry without shortcuts.
            // The level is upper-cased first because that is the form the panel keeps, and some
            // letters do not survive the round trip.
            if (lower.isEmpty() || message.toLower().contains(lower) ||
                level.toUpper().toLower().contains(lower)) {
                expected.push_back(message.toStdString());
            }
        }
        // Both sides went through toStdString(), so a character that is lost in the conversion is
        // lost in both.
        EXPECT_EQ(shown(), expected) << search.toStdString();
    }
}

TEST_F(LogPanel, ManyAndLongEntriesComeBackAsPosted) {
    // Enough entries, some longer than the panel's storage blocks, to cross their boundaries.
    const auto message_of = [](int i) {
        // Six of the 9000 entries (1499, 2999 and so on up to 8999) are runs of a single
        // character, 71499 long for the first.
        if (i % 1500 == 1499) return QString(70000 + i, QChar(i % 2 ? u'\u00E9' : u'y'));
        // Lengths cycle through 0 to 299 added characters, so entries meet block boundaries at
        // changing offsets.
        QString text = QString("Entry %1 ").arg(i) + QString(i % 300, 'x');
        // Mixes in texts with a character beyond Latin-1.
        if (i % 7 == 0) text += QChar(0x4E2D);
        return text;
    };
    constexpr int COUNT = 9000;
    for (int i = 0; i < COUNT; ++i) panel.append_log(message_of(i), i % 2 ? "info" : "Warning");
    QApplication::processEvents();
    ASSERT_EQ(panel.log_entries.size(), static_cast<std::size_t>(COUNT));
    int i = 0;
    for (const LogEntry& entry : panel.log_entries) {
        // ASSERT stops at the first mismatch instead of reporting thousands that follow from it.
        ASSERT_EQ(entry.message, message_of(i)) << i;
        ASSERT_EQ(entry.level, i % 2 ? "INFO" : "WARNING") << i;
        ++i;
    }
    EXPECT_EQ(panel.log_table->model()->rowCount(), COUNT);
    panel.search_entry->setText("ENTRY 8998 X");
    // Entry 8998 is "Entry 8998 " followed by 298 x's, so the search crosses from the number into
    // the filling and finds one row, whatever the case.
    EXPECT_EQ(shown(), std::vector<std::string>{message_of(8998).toStdString()});
}

TEST_F(LogPanel, TheTableLooksAsTheThemeDrawsItemTables) {
    // The main window makes the panel inside itself once it has the theme; a panel placed
    // before the theme comes, or after the window is shown, looks the same.
    enum class Theme { BeforeMade, BeforeShown, OnceShown };
    for (const auto& [theme, name] : {std::pair{Theme::BeforeMade, "themed before made"},
                                      std::pair{Theme::BeforeShown, "themed before shown"},
                                      std::pair{Theme::OnceShown, "themed once shown"}}) {
        SCOPED_TRACE(name);
        QWidget window;
        // The panel is made as a child of a window that already has the style sheet.
        if (theme == Theme::BeforeMade) window.setStyleSheet(BLACK_AND_WHITE_STYLESHEET);
        auto* row = new QHBoxLayout(&window);
        auto* themed = theme == Theme::BeforeMade ? new LogViewer(&window) : new LogViewer();
        // The layout belongs to the window, so this also makes the window the panel's parent and
        // owner in the cases where it was made without one.
        row->addWidget(themed);
        window.resize(1200, 400);
        if (theme == Theme::BeforeShown) window.setStyleSheet(BLACK_AND_WHITE_STYLESHEET);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The panel has already been laid out and drawn unstyled here, so it has to redo what it
        // derived from the style.
        if (theme == Theme::OnceShown) window.setStyleSheet(BLACK_AND_WHITE_STYLESHEET);
        for (const auto& [message, level] : SAMPLES) themed->append_log(message, level);
        QApplication::processEvents();
        // Takes the focus away from the tables; a focused one could be drawn differently and spoil
        // the comparison of images.
        themed->filter_dropdown->setFocus();

        // The same rows in an item table of the same size and columns, beside it in the window.
        QTableView* table = themed->log_table;
        const QAbstractItemModel* model = table->model();
        // A child of the window, so that it inherits the style sheet and is deleted with it, but
        // not part of the layout, which would override the geometry set below.
        auto* reference = new QTableWidget(model->rowCount(), 3, &window);
        reference->setHorizontalHeaderLabels({"Time", "Level", "Message"});
        reference->verticalHeader()->setVisible(false);
        // Fixed sections keep the widths copied below, and the message column takes the space left
        // over.
        reference->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
        reference->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
        reference->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int column = 0; column < 3; ++column) {
                const QModelIndex index = model->index(r, column);
                auto* item = new QTableWidgetItem(index.data().toString());
                // An entry whose level has no colour gets no brush, so its item keeps the style's
                // text colour.
                if (const QVariant brush = index.data(Qt::ForegroundRole); brush.isValid()) {
                    item->setForeground(brush.value<QBrush>());
                }
                reference->setItem(r, column, item);
            }
        }
        // Copied so that the images differ only in how the cells are drawn; whether the widths are
        // right is checked separately at the end.
        reference->setColumnWidth(0, table->columnWidth(0));
        reference->setColumnWidth(1, table->columnWidth(1));
        // The reference may overlap the panel at the window's corner. That does not affect the
        // images, since grab() renders a widget by itself.
        reference->setGeometry(QRect(QPoint(0, 0), table->size()));
        reference->show();
        QApplication::processEvents();

        ASSERT_FALSE(table->hasFocus());
        ASSERT_FALSE(reference->hasFocus());
        EXPECT_TRUE(table->grab().toImage() == reference->grab().toImage());
        // The time and level columns are as wide as the item table's own fitting makes them.
        reference->resizeColumnsToContents();
        // Checked after the images were taken, because fitting the reference's columns changes how
        // it looks.
        EXPECT_EQ(table->columnWidth(0), reference->columnWidth(0));
        EXPECT_EQ(table->columnWidth(1), reference->columnWidth(1));
    }
}

TEST_F(LogPanel, ExportWritesEveryEntryWhateverTheFilter) {
    TempDir folder;
    const fs::path target = folder / "logs.txt";
    // No entries: an empty file.
    dialogs.queue_path(QString::fromStdString(target.string()));
    panel.export_logs();
    // The file is created even when there is nothing to write.
    EXPECT_EQ(read_file(target), "");

    post_samples();
    // Leaves one row in the table, while the export must still hold six entries.
    panel.filter_dropdown->setCurrentText("ERROR");
    dialogs.queue_path(QString::fromStdString(target.string()));
    QTest::mouseClick(panel.export_button, Qt::LeftButton);
    // A successful export shows two dialogs, the file chooser and the confirmation. The empty
    // export took indexes 0 and 1, so this one's chooser is at 2 and its confirmation comes last.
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
    // Built from log_entries because the timestamps vary from run to run. A line reads "[time]
    // [INFO] Started".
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
    // No path was queued, so the chooser counts as cancelled: it is the one new dialog, with
    // neither a confirmation nor an error after it.
    EXPECT_EQ(dialogs.shown().size(), before + 1);
}

TEST_F(LogPanel, AFailedExportSaysWhyAndKeepsTheTarget) {
    TempDir folder;
    // Has to exist before the export, so that the error it logs is recorded.
    LogCapture capture;
    panel.append_log("Started", "info");
    // A directory stands where the file should go, which makes the export fail.
    fs::create_directory(folder / "taken");
    dialogs.queue_path(QString::fromStdString((folder / "taken").string()));
    panel.export_logs();
    const ShownDialog box = dialogs.shown().back();
    EXPECT_EQ(box.kind, DialogKind::Critical);
    EXPECT_EQ(box.title, "Export Error");
    // Only the start is fixed; the reason after it comes from the failure itself.
    EXPECT_TRUE(box.text.startsWith("Error exporting logs: ")) << box.text.toStdString();
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    // The directory is the sole entry left in the folder, so the failed export leaves no partial
    // or temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    const auto records = capture.records();
    // The log carries the same text as the box, so the reason can still be found after the box is
    // closed.
    EXPECT_NE(std::find(records.begin(), records.end(), "ERROR - " + box.text.toStdString()),
              records.end());
}

}  // namespace
}  // namespace orvane
