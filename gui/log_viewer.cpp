#include "gui/log_viewer.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "foundation/logger.h"
#include "gui/core_text.h"
#include "gui/dialogs.h"
#include "gui/labelled_field.h"
#include "gui/qt_text.h"
#include "gui/retranslated.h"
#include "gui/theme.h"
#include "gui/ui_text.h"
#include "support/atomic_file.h"

namespace orvane {

namespace {

// The level filter's entries: the catalogue key of the shown name, and the level its rows carry
// (none: every level).
constexpr std::pair<const char*, const char*> FILTER_LEVELS[] = {
    {"all_levels", ""},
    {"info", "INFO"},
    {"warning", "WARNING"},
    {"error", "ERROR"},
};

// The rules of a stylesheet that address item tables, re-addressed to table views. The theme
// styles tables by the item table's type, which the panel's view of a model is not.
QString item_table_rules(const QString& sheet) {
    static const QString TYPE = "QTableWidget";
    QString rules;
    for (const QString& block : sheet.split('}')) {
        const qsizetype open = block.indexOf('{');
        if (open < 0) continue;
        QStringList selectors;
        for (const QString& selector : block.left(open).split(',')) {
            const QString name = selector.trimmed();
            if (name == TYPE || name.startsWith(TYPE + ":")) {
                selectors.append("QTableView" + name.mid(TYPE.size()));
            }
        }
        if (!selectors.isEmpty())
            rules += selectors.join(", ") + " {" + block.mid(open + 1) + "}\n";
    }
    return rules;
}

}  // namespace

LogViewer::LogViewer(QWidget* parent)
    : QWidget(parent),
      log_model(new LogModel(this)),
      log_filter(new LogFilter(log_model, this)),
      log_entries(log_model->entries()),
      layout(new QVBoxLayout(this)),
      filter_dropdown(new QComboBox(this)),
      filter_label(label_for(filter_dropdown, "filter_by_level")),
      search_entry(new QLineEdit(this)),
      export_button(new QPushButton(this)),
      log_table(new QTableView(this)) {
    for (const auto& [key, level] : FILTER_LEVELS) {
        filter_dropdown->addItem(QString(), QString::fromLatin1(level));
    }
    retranslated(this, [this] {
        for (int i = 0; i < filter_dropdown->count(); ++i) {
            filter_dropdown->setItemText(i, ui_text(FILTER_LEVELS[i].first));
        }
        fit_to_items(filter_dropdown);
        search_entry->setPlaceholderText(ui_text("search_logs"));
        search_entry->setAccessibleName(ui_text("search_logs"));
        export_button->setText(ui_text("export_logs"));
        log_table->setAccessibleName(tr("Log entries"));
    });
    auto* controls = new QHBoxLayout();
    controls->addWidget(filter_label);
    controls->addWidget(filter_dropdown);
    controls->addWidget(search_entry);
    controls->addWidget(export_button);
    layout->addLayout(controls);

    log_table->setModel(log_filter);
    log_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    log_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    log_table->setContextMenuPolicy(Qt::CustomContextMenu);
    log_table->verticalHeader()->setVisible(false);
    auto* header = log_table->horizontalHeader();
    // The time and level columns fit their contents, measured here once for each timestamp and
    // level shown: the header's own fitting measures a thousand rows on every layout pass, which
    // would cost more than the entries themselves once the table is long.
    header->setSectionResizeMode(LogModel::TIME_COLUMN, QHeaderView::Fixed);
    header->setSectionResizeMode(LogModel::LEVEL_COLUMN, QHeaderView::Fixed);
    header->setSectionResizeMode(LogModel::MESSAGE_COLUMN, QHeaderView::Stretch);
    log_table->installEventFilter(this);
    layout->addWidget(log_table);

    connect(filter_dropdown, &QComboBox::currentIndexChanged, this, &LogViewer::apply_filter);
    connect(search_entry, &QLineEdit::textChanged, this, &LogViewer::apply_filter);
    connect(export_button, &QPushButton::clicked, this, &LogViewer::export_logs);
    connect(log_table, &QWidget::customContextMenuRequested, this, &LogViewer::show_context_menu);
    apply_filter();
    // Made inside a styled window, the panel is told of no style change of its own.
    restyle_table();
}

void LogViewer::append_log(const QString& message, const QString& level) {
    log_model->append(timestamp_now(), level, message);
    // One insertion and one scroll per pass of the event loop, however many entries arrived in it.
    if (!rows_pending_) {
        rows_pending_ = true;
        QTimer::singleShot(0, this, &LogViewer::show_new_rows);
    }
}

void LogViewer::show_new_rows() {
    rows_pending_ = false;
    const int shown = log_filter->rowCount();
    log_model->publish();
    widen_columns();
    if (log_filter->rowCount() > shown) log_table->scrollToBottom();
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
    log_model->publish();
    const QString level = filter_dropdown->currentData().toString();
    log_filter->set_query(level.isEmpty(), level, search_entry->text());
    // Filters every row now rather than on the first paint, so that the columns can be fitted.
    log_filter->rowCount();
    fit_columns();
    log_table->scrollToBottom();
}

int LogViewer::cell_width(const LogFilter::ShownText& text) {
    std::vector<int>& known = cell_widths_[text.column];
    if (text.id >= known.size()) known.resize(text.id + 1, -1);
    if (known[text.id] < 0) {
        const QModelIndex cell =
            log_filter->mapFromSource(log_model->index(text.source_row, text.column));
        const int grid = log_table->showGrid() ? 1 : 0;
        known[text.id] = log_table->sizeHintForIndex(cell).width() + grid;
    }
    return known[text.id];
}

void LogViewer::widen_columns() {
    for (const LogFilter::ShownText& text : log_filter->take_new_shown_texts()) {
        const int width = cell_width(text);
        if (width > log_table->columnWidth(text.column)) {
            log_table->setColumnWidth(text.column, width);
        }
    }
}

void LogViewer::fit_columns() {
    int widths[2];
    for (const int column : {LogModel::TIME_COLUMN, LogModel::LEVEL_COLUMN}) {
        widths[column] = log_table->horizontalHeader()->sectionSizeHint(column);
    }
    for (const LogFilter::ShownText& text : log_filter->shown_texts()) {
        widths[text.column] = std::max(widths[text.column], cell_width(text));
    }
    log_filter->take_new_shown_texts();
    for (const int column : {LogModel::TIME_COLUMN, LogModel::LEVEL_COLUMN}) {
        log_table->setColumnWidth(column, widths[column]);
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

void LogViewer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange) {
        restyle_table();
    }
    QWidget::changeEvent(event);
}

void LogViewer::restyle_table() {
    // The application's sheet, then the sheets of the widgets around the panel from the
    // outermost in, as they apply.
    QStringList sheets;
    for (const QWidget* widget = this; widget != nullptr; widget = widget->parentWidget()) {
        sheets.prepend(widget->styleSheet());
    }
    sheets.prepend(qApp->styleSheet());
    const QString rules = item_table_rules(sheets.join('\n'));
    if (rules != log_table->styleSheet()) log_table->setStyleSheet(rules);
    log_model->set_look(look_of_widget(this));
}

void LogViewer::export_logs() {
    const QString path = Dialogs::save_file(this, ui_text("export_logs"), "application_logs.txt",
                                            tr("Text Files (*.txt);;All Files (*.*)"));
    if (path.isEmpty()) return;
    QString text;
    for (const LogEntry& entry : log_entries) {
        text += "[" + entry.timestamp + "] [" + entry.level + "] " + entry.message + "\n";
    }
    try {
        write_file_atomically(std_text(path), std_text(text));
    } catch (const std::exception& e) {
        logger().error(loc().get_string("log_export_error", {{"e", e.what()}}));
        Dialogs::critical(this, tr("Export Error"),
                          ui_text("log_export_error", {{"e", core_string(e.what())}}));
        return;
    }
    Dialogs::information(this, tr("Export Complete"),
                         ui_text("log_exported_to", {{"path", std_text(path)}}));
}

void LogViewer::show_context_menu(const QPoint&) {}

}  // namespace orvane
