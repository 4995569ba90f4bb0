#include "gui/log_viewer.h"

#include <QDateTime>
#include <QHeaderView>

namespace orvane {

LogViewer::LogViewer(QWidget* parent)
    : QWidget(parent), layout(new QVBoxLayout(this)), log_table(new QTableWidget(0, 3, this)) {
    log_table->setHorizontalHeaderLabels({"Time", "Level", "Message"});
    log_table->setAccessibleName("Log entries");
    log_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    log_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    log_table->verticalHeader()->setVisible(false);
    auto* header = log_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    layout->addWidget(log_table);
}

void LogViewer::append_log(const QString& message, const QString& level) {
    log_entries.push_back(
        {QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"), level.toUpper(), message});
    add_row(log_entries.back());
}

void LogViewer::add_row(const Entry& entry) {
    const int row = log_table->rowCount();
    log_table->insertRow(row);
    log_table->setItem(row, 0, new QTableWidgetItem(entry.timestamp));
    log_table->setItem(row, 1, new QTableWidgetItem(entry.level));
    log_table->setItem(row, 2, new QTableWidgetItem(entry.message));
    log_table->scrollToBottom();
}

}  // namespace orvane
