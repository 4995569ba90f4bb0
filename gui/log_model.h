#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/theme.h"

namespace orvane {

// One entry of the log panel as text.
struct LogEntry {
    QString timestamp;  // "YYYY-MM-DD HH:MM:SS", local time of arrival
    QString level;      // upper-cased
    QString message;
};

// Every entry of the log panel in order of arrival, kept compact: the panel may hold millions.
// A timestamp is shared by the entries of its second and a level by all entries of that level;
// the messages lie back to back in one buffer, one byte per character when they are plain ASCII
// (nearly all are) and as UTF-16 otherwise.
class LogEntries {
public:
    // A search text lower-cased, and as bytes when it is plain ASCII.
    struct Search {
        explicit Search(const QString& text);
        QString lower;
        std::string ascii;
        bool is_ascii;
    };

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = LogEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = LogEntry;

        const_iterator(const LogEntries* entries, std::size_t row) : entries_(entries), row_(row) {}
        LogEntry operator*() const { return (*entries_)[row_]; }
        const_iterator& operator++() {
            ++row_;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const LogEntries* entries_;
        std::size_t row_;
    };

    // `level` as posted; the entry keeps it upper-cased.
    void append(const QString& timestamp, const QString& level, const QString& message);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    LogEntry operator[](std::size_t row) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    const QString& timestamp(std::size_t row) const { return timestamps_[timestamp_id(row)]; }
    const QString& level(std::size_t row) const { return levels_[level_id(row)]; }
    QString message(std::size_t row) const;

    // Entries of one second share a timestamp id, entries of one level a level id; both count up
    // from 0 in order of first arrival.
    quint32 timestamp_id(std::size_t row) const { return record(row).timestamp; }
    quint32 level_id(std::size_t row) const { return record(row).level; }
    std::size_t level_count() const { return static_cast<std::size_t>(levels_.size()); }
    const QString& level_text(quint32 id) const { return levels_[id]; }

    // Whether the message, lower-cased, contains the search text.
    bool message_contains(std::size_t row, const Search& search) const;

    // The bytes this list holds on the heap, spare capacity included.
    std::size_t memory_bytes() const;

private:
    // Records and message bytes lie in blocks that never move: growing copies nothing, and
    // nothing is set aside beyond the block being filled.
    static constexpr std::size_t RECORDS_PER_BLOCK = 4096;
    static constexpr std::size_t TEXT_BLOCK_BYTES = 64 * 1024;
    struct Record {
        quint32 text_block;
        quint32 text_begin;  // within the block; the message ends where the next one begins
        quint32 timestamp;
        quint32 level : 31;
        quint32 wide : 1;  // held as UTF-16 rather than one byte per character
    };
    struct TextBlock {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
        std::size_t capacity;
    };
    struct Span {
        const char* bytes;
        std::size_t size;
        bool wide;
    };
    const Record& record(std::size_t row) const {
        return record_blocks_[row / RECORDS_PER_BLOCK][row % RECORDS_PER_BLOCK];
    }
    Span span_of(std::size_t row) const;
    quint32 level_id_of(const QString& posted);

    std::size_t size_ = 0;
    std::vector<std::unique_ptr<Record[]>> record_blocks_;
    std::vector<TextBlock> text_blocks_;
    QList<QString> timestamps_;
    QList<QString> levels_;
    QHash<QString, quint32> level_ids_;  // by the level as posted, in any case
};

// The entries as a table of three columns: time, level (coloured for the levels the theme knows,
// in the colours of the look the panel is drawn in) and message. Entries are kept at once but
// become rows in batches (`publish`), so that a burst of entries costs the views one insertion
// instead of one per entry.
class LogModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TIME_COLUMN, LEVEL_COLUMN, MESSAGE_COLUMN, COLUMN_COUNT };

    explicit LogModel(QObject* parent = nullptr);

    const LogEntries& entries() const { return entries_; }
    void append(const QString& timestamp, const QString& level, const QString& message);
    // Makes every entry kept since the last call a row, in one insertion.
    void publish();
    // The look whose colours the level cells take.
    void set_look(Look look);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    LogEntries entries_;
    int rows_ = 0;
    Look look_ = Look::Light;
};

// The rows of a log model that pass the panel's level box and search text. Besides filtering it
// notes which timestamps and levels the shown rows carry, so that the panel can fit its columns
// to them without measuring every row.
class LogFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    // A timestamp or level among the shown rows: its column, its id, and a source row that shows
    // it.
    struct ShownText {
        int column;
        quint32 id;
        int source_row;
    };

    explicit LogFilter(LogModel* source, QObject* parent = nullptr);

    // Shows the entries of `level` (of every level when `all_levels`) whose message or level
    // contains `search` in any letter case. The rows are rebuilt in one reset: removing the
    // hidden rows one run at a time would cost the views a pass over the table per run.
    void set_query(bool all_levels, const QString& level, const QString& search);

    // Every distinct timestamp and level among the shown rows.
    std::vector<ShownText> shown_texts() const;
    // Those that first appeared since the last call or the last query.
    std::vector<ShownText> take_new_shown_texts();

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    enum Verdict : signed char { UNKNOWN = -1, HIDDEN, SHOWN, BY_MESSAGE };
    Verdict level_verdict(quint32 level) const;
    bool passes(std::size_t row) const;
    void note_shown(int column, quint32 id, int source_row) const;

    const LogEntries& entries_;
    bool all_levels_ = true;
    QString level_;
    LogEntries::Search search_{QString()};
    mutable std::vector<signed char> verdicts_;  // by level id
    // By column (time, level) and id: the first source row shown with it, or -1.
    mutable std::vector<int> first_shown_[2];
    mutable std::vector<ShownText> new_shown_;
};

}  // namespace orvane
