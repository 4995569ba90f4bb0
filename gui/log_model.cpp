/*
 * Stores log entries in append-only blocks, serves them as a three-column table and filters that
 * table by level and search text. An appended entry stays out of the table until publish()
 * announces everything new as one insertion, so the entries can run ahead of the row count. The
 * filter works on the stored entries rather than on the table's cells: it judges each level once
 * per query and reads a message only where the level leaves the matter open. As it accepts rows it
 * also notes the first one showing each time and level id; set_query() throws away the verdicts
 * and these notes together.
 */
#include "gui/log_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <cstring>

#include "gui/qt_text.h"
#include "gui/theme.h"

namespace orvane {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Whether `text` contains `lower`, which is lower-cased ASCII, in any letter case.
bool contains_folded(std::string_view text, std::string_view lower) {
    if (lower.empty()) return true;
    if (lower.size() > text.size()) return false;
    const char first = lower.front();
    const char first_upper =
        first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
    // The last place a match can start: 10 characters searched for 3 give 7. The size check above
    // keeps this unsigned subtraction from wrapping around.
    const std::size_t last = text.size() - lower.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (text[at] != first && text[at] != first_upper) continue;
        std::size_t k = 1;
        while (k < lower.size() && ascii_lower(text[at + k]) == lower[k]) ++k;
        if (k == lower.size()) return true;
    }
    return false;
}

}  // namespace

// ---- the entries
// ---------------------------------------------------------------------------------

LogEntries::Search::Search(const QString& text) : lower(text.toLower()) {
    is_ascii =
        std::all_of(lower.cbegin(), lower.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (is_ascii) ascii = std_text(lower);
}

// Stores the text as one byte per character when it is all ASCII and as UTF-16 otherwise, so 10
// characters take 10 or 20 bytes.
void LogEntries::append(const QString& timestamp, const QString& level, const QString& message) {
    // Entries in a row with the same timestamp share one id. Only the latest is compared, so a
    // timestamp that comes back later gets a new id.
    if (timestamps_.isEmpty() || timestamps_.constLast() != timestamp)
        timestamps_.append(timestamp);
    const auto length = static_cast<std::size_t>(message.size());
    const QChar* chars = message.constData();
    const bool ascii =
        std::all_of(chars, chars + length, [](QChar c) { return c.unicode() < 0x80; });
    const std::size_t bytes = ascii ? length : length * sizeof(QChar);
    // A message is never split over two blocks. One that does not fit in the rest of the last
    // block starts a new one, made larger than usual if the message needs it.
    if (text_blocks_.empty() || text_blocks_.back().capacity - text_blocks_.back().size < bytes) {
        const std::size_t capacity = std::max(TEXT_BLOCK_BYTES, bytes);
        text_blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
    }
    TextBlock& block = text_blocks_.back();
    char* text = block.bytes.get() + block.size;
    if (ascii) {
        std::transform(chars, chars + length, text,
                       [](QChar c) { return static_cast<char>(c.unicode()); });
    } else {
        std::memcpy(text, chars, bytes);
    }
    // Also true for the very first entry, so a record block exists before it is written to.
    if (size_ % RECORDS_PER_BLOCK == 0) {
        record_blocks_.push_back(std::make_unique_for_overwrite<Record[]>(RECORDS_PER_BLOCK));
    }
    // Written before the block's size grows, because that size is still the offset at which this
    // message begins.
    record_blocks_.back()[size_ % RECORDS_PER_BLOCK] = {
        static_cast<quint32>(text_blocks_.size() - 1), static_cast<quint32>(block.size),
        static_cast<quint32>(timestamps_.size() - 1), level_id_of(level), ascii ? 0u : 1u};
    block.size += bytes;
    ++size_;
}

// Spellings that differ only in case share an id: "Info" and "INFO" both lead to "INFO". Each
// posted spelling is remembered, so it is upper-cased and looked up in the list just once.
quint32 LogEntries::level_id_of(const QString& posted) {
    if (const auto found = level_ids_.constFind(posted); found != level_ids_.constEnd()) {
        return *found;
    }
    const QString upper = posted.toUpper();
    qsizetype id = levels_.indexOf(upper);
    if (id < 0) {
        id = levels_.size();
        levels_.append(upper);
    }
    level_ids_.insert(posted, static_cast<quint32>(id));
    return static_cast<quint32>(id);
}

// A record holds no length: a message ends where the next one in its block begins, or at the
// block's used size if it is the last there. After messages of 5 and 7 bytes, the first spans 0 to
// 5 and the second 5 to 12. This relies on messages lying in row order without gaps.
LogEntries::Span LogEntries::span_of(std::size_t row) const {
    const Record& entry = record(row);
    const TextBlock& block = text_blocks_[entry.text_block];
    std::size_t end = block.size;
    if (row + 1 < size_ && record(row + 1).text_block == entry.text_block) {
        end = record(row + 1).text_begin;
    }
    return {block.bytes.get() + entry.text_begin, end - entry.text_begin, entry.wide != 0};
}

LogEntry LogEntries::operator[](std::size_t row) const {
    return {timestamp(row), level(row), message(row)};
}

QString LogEntries::message(std::size_t row) const {
    const Span span = span_of(row);
    if (!span.wide) return QString::fromLatin1(span.bytes, static_cast<qsizetype>(span.size));
    QString text(static_cast<qsizetype>(span.size / sizeof(QChar)), Qt::Uninitialized);
    // Copied rather than read in place as QChars, since a wide message can start at an odd offset,
    // for example after a 5-byte ASCII one.
    std::memcpy(text.data(), span.bytes, span.size);
    return text;
}

bool LogEntries::message_contains(std::size_t row, const Search& search) const {
    const Span span = span_of(row);
    // A wide message is decoded and lower-cased for the test; an ASCII one is searched where it
    // lies, without building a string.
    if (span.wide) return message(row).toLower().contains(search.lower);
    // An ASCII message lower-cased is ASCII: it cannot contain any other character.
    if (!search.is_ascii) return false;
    return contains_folded(std::string_view(span.bytes, span.size), search.ascii);
}

// Counts blocks at their full capacity, not the part in use. Timestamps, level texts and the
// lookup of level ids are left out.
std::size_t LogEntries::memory_bytes() const {
    std::size_t bytes = record_blocks_.capacity() * sizeof(record_blocks_[0]) +
                        record_blocks_.size() * RECORDS_PER_BLOCK * sizeof(Record) +
                        text_blocks_.capacity() * sizeof(TextBlock);
    for (const TextBlock& block : text_blocks_) bytes += block.capacity;
    return bytes;
}

// ---- the table
// -----------------------------------------------------------------------------------

LogModel::LogModel(QObject* parent) : QAbstractTableModel(parent) {}

void LogModel::append(const QString& timestamp, const QString& level, const QString& message) {
    entries_.append(timestamp, level, message);
}

void LogModel::publish() {
    const int total = static_cast<int>(entries_.size());
    if (total == rows_) return;
    // The last row is inclusive: going from 3 rows to 5 announces 3 to 4. With nothing new the
    // range would end before it starts, hence the return above.
    beginInsertRows(QModelIndex(), rows_, total - 1);
    rows_ = total;
    endInsertRows();
}

int LogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int LogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
    // Checked against the published rows, not the stored entries, which may be more.
    if (!index.isValid() || index.row() >= rows_) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
            case TIME_COLUMN:
                return entries_.timestamp(row);
            case LEVEL_COLUMN:
                return entries_.level(row);
            case MESSAGE_COLUMN:
                return entries_.message(row);
            default:
                return {};
        }
    }
    if (role == Qt::ForegroundRole && index.column() == LEVEL_COLUMN) {
        // A level without a colour of its own falls through to the empty answer, which leaves the
        // view's default.
        if (const QColor colour = level_colour(look_, entries_.level(row)); colour.isValid()) {
            return QBrush(colour);
        }
    }
    return {};
}

void LogModel::set_look(Look look) {
    if (look == look_) return;
    look_ = look;
    // Only the level column's colour depends on the look, so only that is announced; an empty
    // table has no last row to name.
    if (rows_ > 0) {
        emit dataChanged(index(0, LEVEL_COLUMN), index(rows_ - 1, LEVEL_COLUMN),
                         {Qt::ForegroundRole});
    }
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const HEADERS[] = {QT_TR_NOOP("Time"), QT_TR_NOOP("Level"),
                                          QT_TR_NOOP("Message")};
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole) &&
        section >= 0 && section < COLUMN_COUNT) {
        // Translated at each request, so a header asked for after a language change comes in the
        // new language.
        return tr(HEADERS[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LogModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// ---- the filter
// ----------------------------------------------------------------------------------

LogFilter::LogFilter(LogModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), entries_(source->entries()) {
    setSourceModel(source);
}

void LogFilter::set_query(bool all_levels, const QString& level, const QString& search) {
    beginResetModel();
    all_levels_ = all_levels;
    level_ = level;
    search_ = LogEntries::Search(search);
    // Emptied before the reset ends, because rows are then filtered again and old verdicts would
    // answer for the new query.
    verdicts_.clear();
    for (auto& first : first_shown_) first.clear();
    new_shown_.clear();
    endResetModel();
}

// Level ids can appear after the query was set, so the table grows on demand with UNKNOWN. The
// chosen level is compared exactly with the upper-cased level text. A search found in the level
// text shows all rows of that level: "warn" shows each WARNING row whatever its message says.
LogFilter::Verdict LogFilter::level_verdict(quint32 level) const {
    if (level >= verdicts_.size()) verdicts_.resize(entries_.level_count(), UNKNOWN);
    signed char& verdict = verdicts_[level];
    if (verdict == UNKNOWN) {
        const QString& text = entries_.level_text(level);
        if (!all_levels_ && text != level_) {
            verdict = HIDDEN;
        } else if (search_.lower.isEmpty() || text.toLower().contains(search_.lower)) {
            verdict = SHOWN;
        } else {
            verdict = BY_MESSAGE;
        }
    }
    return static_cast<Verdict>(verdict);
}

bool LogFilter::passes(std::size_t row) const {
    switch (level_verdict(entries_.level_id(row))) {
        case SHOWN:
            return true;
        case BY_MESSAGE:
            return entries_.message_contains(row, search_);
        default:
            return false;
    }
}

// The search covers level and message, not the time. Accepting a row has a side effect: its time
// and level are noted for shown_texts().
bool LogFilter::filterAcceptsRow(int source_row, const QModelIndex&) const {
    const auto row = static_cast<std::size_t>(source_row);
    if (!passes(row)) return false;
    note_shown(LogModel::TIME_COLUMN, entries_.timestamp_id(row), source_row);
    note_shown(LogModel::LEVEL_COLUMN, entries_.level_id(row), source_row);
    return true;
}

void LogFilter::note_shown(int column, quint32 id, int source_row) const {
    std::vector<int>& first = first_shown_[column];
    if (id >= first.size()) first.resize(id + 1, -1);
    // The first row noted for an id stays, so filtering the same rows again adds nothing; -1 marks
    // an id not shown yet.
    if (first[id] >= 0) return;
    first[id] = source_row;
    new_shown_.push_back({column, id, source_row});
}

// Gives everything noted since the query was set and leaves the new ones in place, so
// take_new_shown_texts() can still return texts already listed here.
std::vector<LogFilter::ShownText> LogFilter::shown_texts() const {
    std::vector<ShownText> shown;
    for (const int column : {LogModel::TIME_COLUMN, LogModel::LEVEL_COLUMN}) {
        const std::vector<int>& first = first_shown_[column];
        for (std::size_t id = 0; id < first.size(); ++id) {
            if (first[id] >= 0) shown.push_back({column, static_cast<quint32>(id), first[id]});
        }
    }
    return shown;
}

std::vector<LogFilter::ShownText> LogFilter::take_new_shown_texts() {
    std::vector<ShownText> taken;
    // The swap leaves the list empty, so each text is handed out once per query.
    taken.swap(new_shown_);
    return taken;
}

}  // namespace orvane
