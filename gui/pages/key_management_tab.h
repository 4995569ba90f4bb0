#pragma once

#include <QLabel>
#include <QMenu>
#include <QPoint>
#include <QTableWidget>
#include <memory>
#include <vector>

#include "gui/base_tab.h"
#include "keys/key_manager.h"

namespace orvane {

// Lists the key store's records and offers, on a row's right-click menu, to view, export or
// delete a key.
class KeyManagementTab : public BaseTab {
    Q_OBJECT

public:
    KeyManagementTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                     PageHost* window, QWidget* parent = nullptr);

    void retranslate_ui() override;

    // Reloads the list of stored keys; the Generate Keys page calls it after saving a key.
    void load_keys();

    // `position` is in the table's viewport coordinates.
    void show_context_menu(const QPoint& position);
    // The menu for a right-click at `position`, acting on that row's record, or null where there
    // is none: outside the rows, in the empty Actions column, or on a row whose record is gone
    // from the store.
    std::unique_ptr<QMenu> context_menu_at(const QPoint& position);

    void view_key(const KeyRecord& key);
    void export_key(const KeyRecord& key);
    void delete_key(const KeyRecord& key);

    KeyManager& key_manager;
    QTableWidget* key_table;
    QLabel* managed_keys_label;

private:
    // The records as the rows show them, in row order.
    std::vector<KeyRecord> shown_keys_;

    // False, after the "Key Error" box, when the record names no existing file.
    bool key_file_exists(const KeyRecord& key);
    void report_failure(const QString& title, const QString& text, bool critical = true);
};

}  // namespace orvane
