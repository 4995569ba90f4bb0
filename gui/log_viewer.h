#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

namespace orvane {

// The activity panel under the pages: one table row per entry the pages post, narrowed by level
// and by a search text, and exported whole to a text file.
class LogViewer : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        QString timestamp;  // "YYYY-MM-DD HH:MM:SS", local time of arrival
        QString level;      // upper-cased
        QString message;
    };

    explicit LogViewer(QWidget* parent = nullptr);

    // Keeps the entry and, when it passes the current filter, appends its row and scrolls to it.
    void append_log(const QString& message, const QString& level);
    // Rebuilds the table from every entry that passes the level box and the search text.
    void apply_filter();
    void export_logs();
    // The table has no context menu.
    void show_context_menu(const QPoint& position);

    std::vector<Entry> log_entries;
    QVBoxLayout* layout;
    QLabel* filter_label;
    QComboBox* filter_dropdown;
    QLineEdit* search_entry;
    QPushButton* export_button;
    QTableWidget* log_table;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Filter {
        bool all_levels;  // the level box shows "All Levels"
        QString level;    // upper-cased
        QString search;   // lower-cased; empty passes everything
        bool passes(const Entry& entry) const;
    };
    Filter current_filter() const;
    void add_row(int row, const Entry& entry);
    // The local time as "YYYY-MM-DD HH:MM:SS".
    QString timestamp_now();
    // The width a cell of the time or level column needs for its text.
    int cell_width(int row, int column);
    // Widens the time and level columns for a new row.
    void fit_row(int row);
    // Sets the time and level columns to the widest of their shown cells and their headers.
    void fit_columns();

    Filter filter_;
    bool scroll_pending_ = false;
    qint64 timestamp_second_ = -1;
    QString timestamp_text_;
    // Cell widths by column and text: the few level names, and the timestamps seen.
    QHash<QString, int> cell_widths_[2];
};

}  // namespace orvane
