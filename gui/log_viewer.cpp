#include "gui/log_viewer.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <string>

#include "app/logger.h"
#include "engine/atomic_file.h"
#include "gui/dialogs.h"
#include "gui/theme.h"
#include "gui/ui_text.h"

namespace orvane {

namespace {

// The text colour of a level cell; invalid for a level without one.
QColor level_colour(const QString& level) {
    if (level == "ERROR") return QColor(THEME_ERROR_RED);
    if (level == "WARNING") return QColor(THEME_WARNING_ORANGE);
    if (level == "INFO") return QColor(THEME_SUCCESS_GREEN);
    return {};
}

}  // namespace

LogViewer::LogViewer(QWidget* parent)
    : QWidget(parent),
      layout(new QVBoxLayout(this)),
      filter_label(new QLabel(ui_text("filter_by_level"), this)),
      filter_dropdown(new QComboBox(this)),
      search_entry(new QLineEdit(this)),
      export_button(new QPushButton(ui_text("export_logs"), this)),
      log_table(new QTableWidget(0, 3, this)) {
    filter_dropdown->addItems(
        {ui_text("all_levels"), ui_text("info"), ui_text("warning"), ui_text("error")});
    filter_dropdown->setAccessibleName(accessible_name_of(filter_label->text()));
    search_entry->setPlaceholderText(ui_text("search_logs"));
    search_entry->setAccessibleName(ui_text("search_logs"));
    auto* controls = new QHBoxLayout();
    controls->addWidget(filter_label);
    controls->addWidget(filter_dropdown);
    controls->addWidget(search_entry);
    controls->addWidget(export_button);
    layout->addLayout(controls);

    log_table->setHorizontalHeaderLabels({"Time", "Level", "Message"});
    log_table->setAccessibleName("Log entries");
    log_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    log_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    log_table->setContextMenuPolicy(Qt::CustomContextMenu);
    log_table->verticalHeader()->setVisible(false);
    auto* header = log_table->horizontalHeader();
    // The time and level columns fit their contents, measured here one new cell at a time: the
    // header's own fitting measures a thousand rows on every layout pass, which would cost more
    // than the entries themselves once the table is long.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    log_table->installEventFilter(this);
    layout->addWidget(log_table);

    connect(filter_dropdown, &QComboBox::currentTextChanged, this, &LogViewer::apply_filter);
    connect(search_entry, &QLineEdit::textChanged, this, &LogViewer::apply_filter);
    connect(export_button, &QPushButton::clicked, this, &LogViewer::export_logs);
    connect(log_table, &QWidget::customContextMenuRequested, this, &LogViewer::show_context_menu);
    filter_ = current_filter();
    fit_columns();
}

bool LogViewer::Filter::passes(const Entry& entry) const {
    if (!all_levels && level != entry.level) return false;
    return search.isEmpty() || entry.message.toLower().contains(search) ||
           entry.level.toLower().contains(search);
}

LogViewer::Filter LogViewer::current_filter() const {
    const QString level = filter_dropdown->currentText().toUpper();
    return {level == ui_text("all_levels").toUpper(), level, search_entry->text().toLower()};
}

void LogViewer::append_log(const QString& message, const QString& level) {
    log_entries.push_back({timestamp_now(), level.toUpper(), message});
    // Only the new entry can change what is shown: one row instead of a rebuild.
    if (!filter_.passes(log_entries.back())) return;
    const int row = log_table->rowCount();
    log_table->setRowCount(row + 1);
    add_row(row, log_entries.back());
    fit_row(row);
    // One scroll per pass of the event loop, however many entries arrived in it.
    if (!scroll_pending_) {
        scroll_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            scroll_pending_ = false;
            log_table->scrollToBottom();
        });
    }
}

QString LogViewer::timestamp_now() {
    // The local time's text is made once a second: working out the local time asks the system
    // for its time zone file each time, which would be most of the cost of a burst of entries.
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != timestamp_second_) {
        timestamp_second_ = second;
        timestamp_text_ = QDateTime::fromSecsSinceEpoch(second).toString("yyyy-MM-dd HH:mm:ss");
    }
    return timestamp_text_;
}

void LogViewer::apply_filter() {
    filter_ = current_filter();
    log_table->setUpdatesEnabled(false);
    log_table->setRowCount(0);
    std::vector<const Entry*> shown;
    for (const Entry& entry : log_entries) {
        if (filter_.passes(entry)) shown.push_back(&entry);
    }
    log_table->setRowCount(static_cast<int>(shown.size()));
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) add_row(row, *shown[row]);
    fit_columns();
    log_table->setUpdatesEnabled(true);
    log_table->scrollToBottom();
}

void LogViewer::add_row(int row, const Entry& entry) {
    log_table->setItem(row, 0, new QTableWidgetItem(entry.timestamp));
    auto* level = new QTableWidgetItem(entry.level);
    if (const QColor colour = level_colour(entry.level); colour.isValid()) {
        level->setForeground(colour);
    }
    log_table->setItem(row, 1, level);
    log_table->setItem(row, 2, new QTableWidgetItem(entry.message));
}

int LogViewer::cell_width(int row, int column) {
    QHash<QString, int>& known = cell_widths_[column];
    const QString text = log_table->item(row, column)->text();
    if (const auto found = known.constFind(text); found != known.constEnd()) return *found;
    // A new timestamp every second: keep the cache bounded.
    if (known.size() > 4096) known.clear();
    const int grid = log_table->showGrid() ? 1 : 0;
    const int width = log_table->sizeHintForIndex(log_table->model()->index(row, column)).width();
    return known[text] = width + grid;
}

void LogViewer::fit_row(int row) {
    for (const int column : {0, 1}) {
        const int width = cell_width(row, column);
        if (width > log_table->columnWidth(column)) log_table->setColumnWidth(column, width);
    }
}

void LogViewer::fit_columns() {
    for (const int column : {0, 1}) {
        int width = log_table->horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < log_table->rowCount(); ++row) {
            width = std::max(width, cell_width(row, column));
        }
        log_table->setColumnWidth(column, width);
    }
}

bool LogViewer::eventFilter(QObject* watched, QEvent* event) {
    // Another font or style changes every width.
    if (watched == log_table &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        for (auto& known : cell_widths_) known.clear();
        fit_columns();
    }
    return QWidget::eventFilter(watched, event);
}

void LogViewer::export_logs() {
    const QString path = Dialogs::save_file(this, ui_text("export_logs"), "application_logs.txt",
                                            "Text Files (*.txt);;All Files (*.*)");
    if (path.isEmpty()) return;
    QString text;
    for (const Entry& entry : log_entries) {
        text += "[" + entry.timestamp + "] [" + entry.level + "] " + entry.message + "\n";
    }
    try {
        write_file_atomically(path.toStdString(), text.toUtf8().toStdString());
    } catch (const std::exception& e) {
        logger().error(ui_text("log_export_error", {{"e", e.what()}}).toStdString());
        Dialogs::critical(this, "Export Error", ui_text("log_export_error", {{"e", e.what()}}));
        return;
    }
    Dialogs::information(this, "Export Complete",
                         ui_text("log_exported_to", {{"path", path.toStdString()}}));
}

void LogViewer::show_context_menu(const QPoint&) {}

}  // namespace orvane
