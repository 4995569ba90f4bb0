#include "gui/pages/key_management_tab.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHeaderView>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/logger.h"
#include "engine/file_io.h"
#include "gui/dialogs.h"
#include "gui/ui_text.h"
#include "support/file_descriptor.h"
#include "support/secret.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// No key file comes near this; anything larger is not shown or copied as a key.
constexpr std::size_t MAX_KEY_FILE_BYTES = 1u << 20;

// The record's real name rides on the first cell, which may show "N/A" instead.
constexpr int NAME_ROLE = Qt::UserRole;

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

QString shown_field(const std::optional<std::string>& value) {
    return value ? qt_text(*value) : QStringLiteral("N/A");
}

// The whole key file in wiping memory. Opened without blocking and refused unless it is a regular
// file of at most 1 MiB, so a FIFO or a device in its place cannot hang or flood the window.
SecretString read_key_file(const fs::path& path, struct stat* status = nullptr) {
    FileDescriptor file(path, O_RDONLY | O_NONBLOCK);
    const struct stat info = file.status();
    if (S_ISDIR(info.st_mode)) throw_file_error(EISDIR, path);
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error("Not a regular file: '" + path.string() + "'");
    }
    SecretBytes content(MAX_KEY_FILE_BYTES + 1);
    content.resize(file.read(content.data(), content.size()));
    if (content.size() > MAX_KEY_FILE_BYTES) {
        throw std::runtime_error("The key file is larger than 1 MiB: '" + path.string() + "'");
    }
    if (status) *status = info;
    return SecretString(content.begin(), content.end());
}

// Writes a copy of `source` at `target` with the source's permission bits. The copy is staged
// in the target's folder and renamed into place, so a failure leaves the target as it was.
void copy_key_file(const fs::path& source, const fs::path& target) {
    std::error_code error;
    if (fs::equivalent(source, target, error)) {
        throw std::runtime_error("'" + source.string() + "' and '" + target.string() +
                                 "' are the same file");
    }
    struct stat info {};
    const SecretString content = read_key_file(source, &info);
    const mode_t mode = info.st_mode & 07777;
    StagedFile copy(target, mode);
    copy.write(content.view());
    // The umask narrowed the mode at creation; a copy keeps exactly the source's bits.
    if (::chmod(copy.temporary_path().c_str(), mode) != 0) throw_file_error(errno, target);
    copy.commit();
    try {
        sync_directory(target.has_parent_path() ? target.parent_path() : ".");
    } catch (const FileError&) {
    }
}

void remove_file(const fs::path& path) {
    if (::unlink(path.c_str()) != 0) throw_file_error(errno, path);
}

// The proposed name of an exported copy: the file's name without a final ".pem", then without a
// final ".key", followed by the extension of the key's type.
QString proposed_export_name(const KeyRecord& key, const QString& extension) {
    QString name = QString::fromStdString(fs::path(key.path.value_or("")).filename().string());
    if (name.endsWith(".pem")) name.chop(4);
    if (name.endsWith(".key")) name.chop(4);
    return name + extension;
}

}  // namespace

KeyManagementTab::KeyManagementTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                                   PageHost* window, QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      key_manager(keys),
      managed_keys_label(new QLabel(ui_text("managed_keys"), this)),
      key_table(new QTableWidget(0, 4, this)) {
    key_table->setHorizontalHeaderLabels(
        {ui_text("key_name"), ui_text("key_type"), ui_text("key_path"), ui_text("key_actions")});
    key_table->setAccessibleName(accessible_name_of(managed_keys_label->text()));
    key_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    key_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    key_table->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* header = key_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    connect(key_table, &QWidget::customContextMenuRequested, this,
            &KeyManagementTab::show_context_menu);

    layout->addWidget(managed_keys_label, 0, 0);
    layout->addWidget(key_table, 1, 0);
    layout->setRowStretch(2, 1);

    retranslate_ui();
    load_keys();
}

void KeyManagementTab::load_keys() {
    key_table->setRowCount(0);
    for (const KeyRecord& key : key_manager.get_keys()) {
        const int row = key_table->rowCount();
        key_table->insertRow(row);
        auto* name = new QTableWidgetItem(qt_text(key.name));
        name->setData(NAME_ROLE, qt_text(key.name));
        key_table->setItem(row, 0, name);
        key_table->setItem(row, 1, new QTableWidgetItem(shown_field(key.type)));
        key_table->setItem(row, 2, new QTableWidgetItem(shown_field(key.path)));
    }
}

std::unique_ptr<QMenu> KeyManagementTab::context_menu_at(const QPoint& position) {
    const QTableWidgetItem* item = key_table->itemAt(position);
    if (!item) return nullptr;
    const QTableWidgetItem* name_item = key_table->item(item->row(), 0);
    if (!name_item) return nullptr;
    const auto key =
        key_manager.get_key_by_name(name_item->data(NAME_ROLE).toString().toStdString());
    if (!key) return nullptr;

    auto menu = std::make_unique<QMenu>(this);
    const KeyRecord record = *key;
    connect(menu->addAction(ui_text("view_key")), &QAction::triggered, this,
            [this, record] { view_key(record); });
    connect(menu->addAction(ui_text("export_key")), &QAction::triggered, this,
            [this, record] { export_key(record); });
    connect(menu->addAction(ui_text("delete_key")), &QAction::triggered, this,
            [this, record] { delete_key(record); });
    return menu;
}

void KeyManagementTab::show_context_menu(const QPoint& position) {
    if (const auto menu = context_menu_at(position)) {
        menu->exec(key_table->viewport()->mapToGlobal(position));
    }
}

bool KeyManagementTab::key_file_exists(const KeyRecord& key) {
    std::error_code error;
    if (key.path && !key.path->empty() && fs::exists(*key.path, error)) return true;
    report_failure("Key Error", ui_text("key_load_error", {{"e", "File not found."}}), false);
    return false;
}

void KeyManagementTab::view_key(const KeyRecord& key) {
    if (!key_file_exists(key)) return;
    QString text;
    try {
        const SecretString content = read_key_file(*key.path);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(QByteArrayView(content.data(), static_cast<qsizetype>(content.size())));
        if (utf8.hasError()) throw std::runtime_error("The key file is not UTF-8 text");
    } catch (const std::exception& e) {
        logger().error("Error viewing key " + key.name + ": " + e.what());
        report_failure("Key Error", ui_text("key_load_error", {{"e", e.what()}}));
        return;
    }
    Dialogs::information(this, ui_text("key_view_title", {{"name", key.name}}), text);
}

void KeyManagementTab::export_key(const KeyRecord& key) {
    if (!key_file_exists(key)) return;
    QString filters = "All Files (*.*)";
    QString extension;
    if (key.type == "RSA") {
        filters = "PEM Files (*.pem);;All Files (*.*)";
        extension = ".pem";
    } else if (key.type == "Symmetric") {
        filters = "Key Files (*.key);;Text Files (*.txt);;All Files (*.*)";
        extension = ".key";
    }
    const QString target = Dialogs::save_file(this, ui_text("export_key"),
                                              proposed_export_name(key, extension), filters);
    if (target.isEmpty()) return;
    try {
        copy_key_file(*key.path, target.toStdString());
    } catch (const std::exception& e) {
        logger().error("Error exporting key " + key.name + ": " + e.what());
        report_failure(ui_text("file_save_error"), QString::fromUtf8(e.what()));
        return;
    }
    const QString exported =
        ui_text("key_exported", {{"name", key.name}, {"path", target.toStdString()}});
    log(exported);
    if (main_window) main_window->show_status_message(exported, 5000);
}

KeyManagementTab::DeletionPlan KeyManagementTab::plan_deletion(const KeyRecord& key) const {
    DeletionPlan plan;
    std::error_code error;
    if (!key.path || key.path->empty() || !fs::exists(*key.path, error)) return plan;
    // Records of the same name go together; any other record naming a file keeps it.
    const auto user_of = [&](const std::string& file) -> std::optional<std::string> {
        for (const KeyRecord& other : key_manager.get_keys_by_file(file)) {
            if (other.name != key.name) return other.name;
        }
        return std::nullopt;
    };
    const std::string& path = *key.path;
    if (const auto other = user_of(path)) {
        // Its public partner is the other key's partner as well.
        plan.kept.push_back({path, *other});
        return plan;
    }
    plan.files.push_back(path);
    if (key.type == "RSA" && path.ends_with("_private.pem")) {
        const std::string partner =
            path.substr(0, path.size() - std::string_view("_private.pem").size()) + "_public.pem";
        if (fs::exists(partner, error)) {
            if (const auto other = user_of(partner)) {
                plan.kept.push_back({partner, *other});
            } else {
                plan.files.push_back(partner);
            }
        }
    }
    return plan;
}

QString KeyManagementTab::kept_reason(const DeletionPlan& plan) {
    QStringList reasons;
    for (const auto& [file, other] : plan.kept) {
        reasons << QString("%1 is kept because key '%2' also uses it.")
                       .arg(qt_text(file), qt_text(other));
    }
    return reasons.join(' ');
}

void KeyManagementTab::delete_key(const KeyRecord& key) {
    const DeletionPlan confirmed = plan_deletion(key);
    QString question = ui_text("confirm_delete_key", {{"name", key.name}});
    if (!confirmed.files.empty()) {
        question += "\n\nThese files will be removed:";
        for (const std::string& file : confirmed.files) question += "\n" + qt_text(file);
    }
    if (!confirmed.kept.empty()) question += "\n\n" + kept_reason(confirmed);
    if (Dialogs::question(this, "Confirm Delete", question) != QMessageBox::Yes) return;

    // The record goes first: a key whose file cannot be removed must not stay offered.
    if (!key_manager.delete_key(key.name)) {
        report_failure("Delete Failed",
                       QString("Could not delete key '%1'.").arg(qt_text(key.name)), false);
        return;
    }
    // The store was reread from disk: a record another process added meanwhile may now keep a
    // file. Only files the user agreed to lose are removed.
    const DeletionPlan plan = plan_deletion(key);
    QString failure;
    bool removed = false;
    for (const std::string& file : plan.files) {
        if (std::find(confirmed.files.begin(), confirmed.files.end(), file) ==
            confirmed.files.end()) {
            continue;
        }
        try {
            remove_file(file);
            removed = true;
        } catch (const std::exception& e) {
            // The pair stays together: the public file goes only after the private one.
            failure = qt_text("Error deleting key file " + file + ": " + e.what());
            logger().error(failure.toStdString());
            log(failure, "error");
            break;
        }
    }
    if (removed && failure.isEmpty()) {
        const std::string deleted = "Deleted key file(s): " + *key.path;
        logger().info(deleted);
        log(qt_text(deleted));
    }
    load_keys();
    if (!main_window) return;
    if (!failure.isEmpty()) {
        main_window->show_status_message(failure, 8000);
        return;
    }
    QString deleted = ui_text("key_deleted", {{"name", key.name}});
    log(deleted);
    if (!plan.kept.empty()) {
        const QString kept = kept_reason(plan);
        log(kept);
        main_window->show_status_message(deleted + " " + kept, 8000);
    } else {
        main_window->show_status_message(deleted, 3000);
    }
}

void KeyManagementTab::report_failure(const QString& title, const QString& text, bool critical) {
    log(title + ": " + text, "error");
    if (critical) {
        Dialogs::critical(this, title, text);
    } else {
        Dialogs::warning(this, title, text);
    }
}

}  // namespace orvane
