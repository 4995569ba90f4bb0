#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "gui/log_model.h"

namespace orvane {

// The activity panel under the pages: one table row per entry the pages post, narrowed by level
// and by a search text, and exported whole to a text file.
class LogViewer : public QWidget {
    Q_OBJECT

public:
    explicit LogViewer(QWidget* parent = nullptr);

    // Keeps the entry; the entries of one pass of the event loop then become rows together, and
    // the table scrolls to the last one when any of them passes the filter.
    void append_log(const QString& message, const QString& level);
    // Rebuilds the table from every entry that passes the level box and the search text.
    void apply_filter();
    void export_logs();
    // The table has no context menu.
    void show_context_menu(const QPoint& position);

    LogModel* log_model;    // every entry
    LogFilter* log_filter;  // the entries the table shows
    const LogEntries& log_entries;
    QVBoxLayout* layout;
    QComboBox* filter_dropdown;
    QLabel* filter_label;
    QLineEdit* search_entry;
    QPushButton* export_button;
    QTableView* log_table;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Turns the entries kept since the last pass into rows, widens the columns for them and
    // scrolls to the last row when the table grew.
    void show_new_rows();
    // The local time as "YYYY-MM-DD HH:MM:SS".
    QString timestamp_now();
    // The width a cell of the time or level column needs for its text.
    int cell_width(const LogFilter::ShownText& text);
    // Widens the time and level columns for the texts that appeared in the table since the
    // last call.
    void widen_columns();
    // Sets the time and level columns to the widest of their shown cells and their headers.
    void fit_columns();
    // Gives the table the rules that the stylesheets around it give to item tables, and its level
    // cells the colours of the look around it.
    void restyle_table();

    bool rows_pending_ = false;
    qint64 timestamp_second_ = -1;
    QString timestamp_text_;
    // Cell widths by column (time, level) and by timestamp or level id; -1 when not measured.
    std::vector<int> cell_widths_[2];
};

}  // namespace orvane
