/*
 * Fills a table from the key store and runs view, export and delete on the record behind a
 * right-clicked row. load_keys copies the store's records into shown_keys_ and adds one row for
 * each in the same order, so a row number doubles as an index; context_menu_at depends on that and
 * gives the chosen action its own copy of the record. Viewing and exporting first check that the
 * key's file exists, while deletion shows a plan of files and carries out the plan the user agreed
 * to. main_window may be null, so each status message is guarded.
 */
#include "gui/pages/key_management_tab.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <string>

#include "foundation/logger.h"
#include "gui/core_text.h"
#include "gui/dialogs.h"
#include "gui/labelled_field.h"
#include "gui/qt_text.h"
#include "gui/ui_text.h"
#include "keys/key_file_actions.h"
#include "support/secret.h"

namespace orvane {

namespace {

// A free function has no tr() of its own, so the class is named as the translation context; "N/A"
// is then looked up among the tab's own texts.
QString shown_field(const std::optional<std::string>& value) {
    return value ? qt_text(*value) : QCoreApplication::translate("orvane::KeyManagementTab", "N/A");
}

}  // namespace

KeyManagementTab::KeyManagementTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                                   PageHost* window, QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      key_manager(keys),
      key_table(new QTableWidget(0, 4, this)),
      managed_keys_label(label_for(key_table, "managed_keys")) {
    // The cells only mirror the store: nothing here would carry an edited cell back to it.
    key_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    key_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    key_table->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* header = key_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The path column takes the width the other three leave over, since they shrink to their
    // contents.
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    connect(key_table, &QWidget::customContextMenuRequested, this,
            &KeyManagementTab::show_context_menu);

    layout->addWidget(managed_keys_label, 0, 0);
    layout->addWidget(key_table, 1, 0);
    layout->setRowStretch(2, 1);

    // This also fills the table, as retranslate_ui ends by calling load_keys.
    retranslate_ui();
}

void KeyManagementTab::retranslate_ui() {
    key_table->setHorizontalHeaderLabels(
        {ui_text("key_name"), ui_text("key_type"), ui_text("key_path"), ui_text("key_actions")});
    // The rows say "N/A" for what a record lacks, in the language shown.
    load_keys();
}

// Rows and shown_keys_ are replaced together and must stay in step: row 2 shows shown_keys_[2].
// The fourth column gets no item, which is why itemAt finds nothing there and context_menu_at
// returns null.
void KeyManagementTab::load_keys() {
    key_table->setRowCount(0);
    shown_keys_ = key_manager.get_keys();
    for (const KeyRecord& key : shown_keys_) {
        const int row = key_table->rowCount();
        key_table->insertRow(row);
        key_table->setItem(row, 0, new QTableWidgetItem(qt_text(key.name)));
        key_table->setItem(row, 1, new QTableWidgetItem(shown_field(key.type)));
        key_table->setItem(row, 2, new QTableWidgetItem(shown_field(key.path)));
    }
}

std::unique_ptr<QMenu> KeyManagementTab::context_menu_at(const QPoint& position) {
    const QTableWidgetItem* item = key_table->itemAt(position);
    if (!item || item->row() < 0 || static_cast<std::size_t>(item->row()) >= shown_keys_.size()) {
        return nullptr;
    }
    // The row's own record: two records may share a name, and each row acts on its own.
    const KeyRecord record = shown_keys_[static_cast<std::size_t>(item->row())];
    // The store can have changed since the table was last filled, so the whole record is looked up
    // again, not just its name. A row that has gone stale gets no menu.
    const auto& stored = key_manager.get_keys();
    if (std::find(stored.begin(), stored.end(), record) == stored.end()) return nullptr;

    auto menu = std::make_unique<QMenu>(this);
    // Each action captures the record by value. delete_key ends in load_keys, which replaces
    // shown_keys_, so a reference into that vector would dangle while the action is still running.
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
        // exec returns once the menu has closed, so the local pointer keeps the menu alive for as
        // long as it is open. The position is relative to the viewport, not to the whole table
        // with its header, and is mapped from there.
        menu->exec(key_table->viewport()->mapToGlobal(position));
    }
}

bool KeyManagementTab::key_file_exists(const KeyRecord& key) {
    // The qualified name picks the free function; without it the member would call itself without
    // end.
    if (orvane::key_file_exists(key)) return true;
    report_failure(tr("Key Error"),
                   ui_text("key_load_error", {{"e", std_text(tr("File not found."))}}), false);
    return false;
}

void KeyManagementTab::view_key(const KeyRecord& key) {
    // Reading dereferences key.path, which is optional, so the existence check has to come first.
    if (!key_file_exists(key)) return;
    QString text;
    try {
        const SecretString content = read_key_file_text(*key.path);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The whole file is decoded in one call, so no state is kept for a later chunk. Bytes that
        // are not valid UTF-8 become replacement characters instead of raising an exception; the
        // catch below serves the file reading.
        text = utf8.decode(QByteArrayView(content.data(), static_cast<qsizetype>(content.size())));
    } catch (const std::exception& e) {
        logger().error("Error viewing key " + key.name + ": " + e.what());
        report_failure(tr("Key Error"), ui_text("key_load_error", {{"e", core_string(e.what())}}));
        return;
    }
    Dialogs::information(this, ui_text("key_view_title", {{"name", key.name}}), text);
}

void KeyManagementTab::export_key(const KeyRecord& key) {
    if (!key_file_exists(key)) return;
    const KeyExportChoice choice = key_export_choice(key);
    const QString target = Dialogs::save_file(
        this, ui_text("export_key"), qt_text(choice.proposed_name), qt_text(choice.filters));
    // An empty name means the dialog was cancelled, which ends the export without a message.
    if (target.isEmpty()) return;
    try {
        export_key_file(key, std_text(target));
    } catch (const std::exception& e) {
        logger().error("Error exporting key " + key.name + ": " + e.what());
        report_failure(ui_text("file_save_error"), core_text(e.what()));
        return;
    }
    // Reached only when export_key_file did not throw, so success is not reported for a failed
    // export.
    const QString exported =
        ui_text("key_exported", {{"name", key.name}, {"path", std_text(target)}});
    log(exported);
    if (main_window) main_window->show_status_message(exported, 5000);
}

namespace {

// Why each file the deletion leaves stays, a sentence each.
QString kept_reasons(const KeyDeletionPlan& plan) {
    // Gives an empty string when the plan keeps nothing. Used both for the question before a
    // deletion and for the message after it.
    QStringList reasons;
    for (const auto& kept : plan.kept) reasons.append(core_text(kept.reason));
    return reasons.join(' ');
}

// The question before a key is deleted: which key, every file that goes with it, and why any file
// it names stays.
QString deletion_question(const KeyRecord& key, const KeyDeletionPlan& plan) {
    // Builds up to three paragraphs. With two files to remove and one kept, the text is the
    // question, a blank line, the heading with one file per line, another blank line and the
    // reason; with neither, only the question remains.
    QString question = ui_text("confirm_delete_key", {{"name", key.name}});
    if (!plan.files.empty()) {
        question += "\n\n" + QCoreApplication::translate("orvane::KeyManagementTab",
                                                         "These files will be removed:");
        for (const std::string& file : plan.files) question += "\n" + qt_text(file);
    }
    if (!plan.kept.empty()) question += "\n\n" + kept_reasons(plan);
    return question;
}

}  // namespace

void KeyManagementTab::delete_key(const KeyRecord& key) {
    // The plan is made once, shown in the question and then handed to the deletion, so that the
    // deletion knows exactly what the user agreed to.
    const KeyDeletionPlan confirmed = plan_key_deletion(key_manager, key);
    if (Dialogs::question(this, tr("Confirm Delete"), deletion_question(key, confirmed)) !=
        QMessageBox::Yes) {
        return;
    }
    const KeyDeletion deletion = delete_key_and_files(key_manager, key, confirmed);
    // The record is still in the store, so the table stays as it is.
    if (!deletion.record_deleted) {
        report_failure(tr("Delete Failed"), tr("Could not delete key '%1'.").arg(qt_text(key.name)),
                       false);
        return;
    }
    // From here on the record is gone, even if something else failed. The failure and the removed
    // files are therefore both logged, and the table is reloaded in either case.
    const QString failure = core_text(deletion.failure);
    if (!failure.isEmpty()) log(failure, "error");
    if (!deletion.removed_text.empty()) log(core_text(deletion.removed_text));
    load_keys();
    if (!main_window) return;
    // A failure takes the place of the success message, so the status bar does not announce a
    // plain deletion when part of it went wrong.
    if (!failure.isEmpty()) {
        main_window->show_status_message(failure, 8000);
        return;
    }
    QString deleted = ui_text("key_deleted", {{"name", key.name}});
    log(deleted);
    // The reasons come from the plan returned by the deletion, not from the one shown in the
    // question. This longer text stays for 8 seconds instead of 3.
    if (!deletion.plan.kept.empty()) {
        const QString kept = kept_reasons(deletion.plan);
        log(kept);
        main_window->show_status_message(deleted + " " + kept, 8000);
    } else {
        main_window->show_status_message(deleted, 3000);
    }
}

void KeyManagementTab::report_failure(const QString& title, const QString& text, bool critical) {
    // Logged before the box opens, so the entry is already there while the box waits for an
    // answer. Passing both texts to one arg call fills them in a single pass, so a "%2" inside the
    // title stays as it is.
    log(tr("%1: %2").arg(title, text), "error");
    if (critical) {
        Dialogs::critical(this, title, text);
    } else {
        Dialogs::warning(this, title, text);
    }
}

}  // namespace orvane
