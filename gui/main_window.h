#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/app_settings.h"
#include "foundation/constants.h"
#include "gui/page_host.h"
#include "keys/key_manager.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

class SettingsWriter;

class LogViewer;
class EncryptTab;
class DecryptTab;
class GenerateKeysTab;
class KeyManagementTab;
class PluginsTab;
class SettingsTab;
class AboutTab;
class WhatsNewTab;
class CryptoTab;

// A page of the window that is built when first used. The window builds the pages the first frame
// does not show once that frame is painted; anything that asks for a page before then gets it
// built on the spot.
template <class Page>
class PageSlot {
public:
    explicit PageSlot(std::function<Page*()> build) : build_(std::move(build)) {}
    PageSlot(const PageSlot&) = delete;
    PageSlot& operator=(const PageSlot&) = delete;

    Page* get() const {
        if (!page_) page_ = build_();
        return page_;
    }
    // The page if it has been built, else null.
    Page* built() const { return page_; }
    operator Page*() const { return get(); }
    Page* operator->() const { return get(); }
    Page& operator*() const { return *get(); }

private:
    std::function<Page*()> build_;
    mutable Page* page_ = nullptr;
};

// The main window: header, sidebar, pages, status bar and log panel. It owns the settings, the
// plugin registry and the key store, and is the pages' host.
class OrvaneEncryptorSuite : public QMainWindow, public PageHost {
    Q_OBJECT

public:
    // The plugin folders default to the one beside the executable, then the per-user one.
    explicit OrvaneEncryptorSuite(
        std::vector<std::filesystem::path> plugin_dirs = plugin_search_dirs(),
        QWidget* parent = nullptr);
    ~OrvaneEncryptorSuite() override;

    // Shows the text in the status bar for `timeout` milliseconds, replacing what was shown.
    void show_status_message(const QString& message, int timeout = 3000) override;
    void clear_status_message(const QString& message) override;
    // Posts the entry to the log panel through log_signal.
    void log(const QString& message, const QString& level) override;
    // Writes the settings file now, a change still waiting included, and returns once it is on
    // the device; false (after an ERROR record) when it could not be written.
    bool save_settings() override;
    // Writes the settings file within SETTINGS_SAVE_DELAY_MS, off the window's thread: changes
    // made meanwhile go with the same write. `stored` names what changed, for the log panel's
    // note when the write fails.
    void schedule_settings_save(const QString& stored) override;
    // Settings files written since the window was built.
    std::uint64_t settings_writes() const;
    static constexpr int SETTINGS_SAVE_DELAY_MS = 300;
    AppSettings load_settings();
    // Sets the application font to the family at the system's default size, and makes the
    // stylesheet name that family. A family the machine lacks is substituted by the font matcher
    // without complaint.
    void apply_font(const QString& font_name) override;
    void apply_theme();
    // (Re)installs the rotating log file from the settings.
    void configure_logging() override;
    // Refills the algorithm lists of the Encrypt, Decrypt, Generate Keys and Settings pages.
    void update_all_tabs_plugin_options();
    void plugins_changed() override { update_all_tabs_plugin_options(); }
    // Reads the key store's list again on the Key Management page.
    void keys_changed() override;
    // Puts a non-empty text on the clipboard, marked as a secret, and says so in the status bar;
    // ignores empty text. The clipboard is cleared `clipboard_clear_delay` later if it still
    // holds that text ("Clipboard cleared.").
    void copy_to_clipboard(const QString& text) override;
    std::chrono::milliseconds clipboard_clear_delay{30000};

    void create_widgets();
    void switch_tab(int index);
    // Opens a file or folder given from outside (the file manager, the command line) as if it
    // had been dropped on a page's input field: an encrypted file (".enc") on the Decrypt page,
    // which reads its sidecar, anything else on the Encrypt page. A path that does not exist is
    // told as a WARNING in the log and the log panel, and changes nothing.
    void open_path(const std::filesystem::path& path);
    // Opens or closes the sidebar with a 300 ms animation of its width.
    void toggle_sidebar();
    // Closes as a confirmed close does, without asking (a signal from the session or `kill`):
    // running jobs are cancelled, and the window saves the settings and closes once their threads
    // have ended.
    void close_confirmed();

    AppSettings app_settings;
    PluginManager plugin_manager;
    KeyManager key_manager;
    const int sidebar_width = 250;
    bool is_sidebar_open = true;
    QPushButton* sidebar_toggle_button = nullptr;
    QWidget* sidebar_widget = nullptr;
    QList<QPushButton*> tab_buttons;
    QTabWidget* tab_widget = nullptr;
    // The page area (with the sidebar) above, the log panel below.
    QSplitter* log_splitter = nullptr;
    LogViewer* log_viewer = nullptr;
    // Each builds its page in place of its stand-in (see the constructor).
    PageSlot<EncryptTab> encrypt_tab;
    PageSlot<DecryptTab> decrypt_tab;
    PageSlot<GenerateKeysTab> generate_keys_tab;
    PageSlot<PluginsTab> plugins_tab;
    PageSlot<SettingsTab> settings_tab;
    PageSlot<AboutTab> about_tab;
    PageSlot<WhatsNewTab> whats_new_tab;
    PageSlot<KeyManagementTab> key_management_tab;
    QPointer<QPropertyAnimation> animation;

signals:
    void log_signal(const QString& message, const QString& level);

protected:
    // The first frame painted, the hidden pages are built, one per pass of the event loop.
    void paintEvent(QPaintEvent* event) override;
    // While a job runs, asks before closing; on Yes the jobs are cancelled and the window closes
    // once their threads have ended, without blocking on them.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* build_header(QWidget* parent);
    // The sidebar beside the page container.
    QWidget* build_page_area(QWidget* parent);
    void build_sidebar_buttons();
    // The splitter's two parts: `page_area` and the log panel, at the stored or first-start split.
    void build_log_panel(QWidget* page_area);
    // The page container's eight entries in sidebar order: the Encrypt page, and a stand-in for
    // each page built later.
    void build_pages();
    // Puts the page in place of the stand-in at `index` of the page container.
    void place_page(int index, QWidget* page);
    template <class Page>
    Page* placed(int index, Page* page) {
        place_page(index, page);
        return page;
    }
    // Places the Encrypt or Decrypt page, with the default output folder in its output field and
    // its job's end heard for a close that waits for it.
    template <class Page>
    Page* placed_job_page(int index, Page* page) {
        prepare_job_page(page);
        return placed(index, page);
    }
    void prepare_job_page(CryptoTab* page);
    // The page at `index` in sidebar order, built if need be.
    QWidget* page_at(int index);
    // Builds the next page not built yet, and schedules the one after it.
    void build_next_hidden_page();
    std::vector<CryptoTab*> running_job_pages() const;
    void close_when_jobs_ended();
    void submit_settings();

    bool closing_after_jobs_ = false;
    bool hidden_pages_scheduled_ = false;
    // The family the stylesheet names.
    QString font_family_;
    std::unique_ptr<SettingsWriter> settings_writer_;
    QTimer settings_save_timer_;
    QStringList unsaved_settings_;
};

}  // namespace orvane
