#include "gui/pages/key_management_tab.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHeaderView>
#include <QStringDecoder>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/logger.h"
#include "engine/file_io.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"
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

QString shown_field(const std::string& value) {
    return value.empty() ? QStringLiteral("N/A") : qt_text(value);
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
    QString name = QString::fromStdString(fs::path(key.path).filename().string());
    if (name.endsWith(".pem")) name.chop(4);
    if (name.endsWith(".key")) name.chop(4);
    return name + extension;
}

}  // namespace

KeyManagementTab::KeyManagementTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                                   OrvaneEncryptorSuite* window, QWidget* parent)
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
        auto* name = new QTableWidgetItem(shown_field(key.name));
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
    if (!key.path.empty() && fs::exists(key.path, error)) return true;
    report_failure("Key Error", ui_text("key_load_error", {{"e", "File not found."}}), false);
    return false;
}

void KeyManagementTab::view_key(const KeyRecord& key) {
    if (!key_file_exists(key)) return;
    QString text;
    try {
        const SecretString content = read_key_file(key.path);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(QByteArrayView(content.data(), static_cast<qsizetype>(content.size())));
        if (utf8.hasError()) throw std::runtime_error("The key file is not UTF-8 text");
    } catch (const std::exception& e) {
        logger().error("Error viewing key " + key.name + ": " + e.what());
        report_failure("Key Error", ui_text("key_load_error", {{"e", e.what()}}));
        return;
    }
    Dialogs::information(
        this, ui_text("key_view_title", {{"name", shown_field(key.name).toStdString()}}), text);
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
        copy_key_file(key.path, target.toStdString());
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

void KeyManagementTab::delete_key(const KeyRecord& key) {
    if (Dialogs::question(this, "Confirm Delete",
                          ui_text("confirm_delete_key", {{"name", key.name}})) !=
        QMessageBox::Yes) {
        return;
    }
    // The record goes first: a key whose file cannot be removed must not stay offered.
    if (!key_manager.delete_key(key.name)) {
        report_failure("Delete Failed",
                       QString("Could not delete key '%1'.").arg(qt_text(key.name)), false);
        return;
    }
    std::error_code error;
    if (!key.path.empty() && fs::exists(key.path, error)) {
        fs::path failing = key.path;
        try {
            remove_file(key.path);
            if (key.type == "RSA" && key.path.ends_with("_private.pem")) {
                failing = key.path.substr(0, key.path.size() - std::string("_private.pem").size()) +
                          "_public.pem";
                if (fs::exists(failing, error)) remove_file(failing);
            }
            const std::string deleted = "Deleted key file(s): " + key.path;
            logger().info(deleted);
            log(qt_text(deleted));
        } catch (const std::exception& e) {
            const std::string text =
                "Error deleting key file " + failing.string() + ": " + e.what();
            logger().error(text);
            log(qt_text(text), "error");
        }
    }
    load_keys();
    const QString deleted = ui_text("key_deleted", {{"name", key.name}});
    log(deleted);
    if (main_window) main_window->show_status_message(deleted, 3000);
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
