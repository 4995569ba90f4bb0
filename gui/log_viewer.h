#pragma once

#include <QString>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

namespace orvane {

// The activity panel under the pages: one table row per entry the pages post.
class LogViewer : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        QString timestamp;  // "YYYY-MM-DD HH:MM:SS", local time of arrival
        QString level;      // upper-cased
        QString message;
    };

    explicit LogViewer(QWidget* parent = nullptr);

    void append_log(const QString& message, const QString& level);

    std::vector<Entry> log_entries;
    QVBoxLayout* layout;
    QTableWidget* log_table;

private:
    void add_row(const Entry& entry);
};

}  // namespace orvane
