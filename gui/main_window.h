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
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/app_settings.h"
#include "foundation/constants.h"
#include "foundation/opened_path.h"
#include "gui/background_task.h"
#include "gui/page_host.h"
#include "gui/theme.h"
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
class CryptoPage;

// A page of the window that is built when first used, as the window sees it whatever the page's
// class. The window builds the pages the first frame does not show once that frame is painted;
// anything that asks for a page before then gets it built on the spot.
class PageSlotBase {
public:
    virtual ~PageSlotBase() = default;
    // The page, built if need be.
    virtual QWidget* widget() const = 0;
    // `place` is given the page once it has been built, before anyone else gets it.
    void when_built(std::function<void(QWidget*)> place) { place_ = std::move(place); }

protected:
    std::function<void(QWidget*)> place_;
};

template <class Page>
class PageSlot : public PageSlotBase {
public:
    explicit PageSlot(std::function<Page*()> build) : build_(std::move(build)) {}
    PageSlot(const PageSlot&) = delete;
    PageSlot& operator=(const PageSlot&) = delete;

    Page* get() const {
        if (!page_) {
            page_ = build_();
            if (place_) place_(page_);
        }
        return page_;
    }
    // The page if it has been built, else null.
    Page* built() const { return page_; }
    QWidget* widget() const override { return get(); }
    operator Page*() const { return get(); }
    Page* operator->() const { return get(); }
    Page& operator*() const { return *get(); }

private:
    std::function<Page*()> build_;
    mutable Page* page_ = nullptr;
};

class MainWindow;

// One entry of the sidebar: the catalogue key of its title (on its button and its page's tab),
// and the window's slot for the page.
struct SidebarPage {
    const char* title_key;
    PageSlotBase& (*slot)(MainWindow& window);
};

// The main window: header, sidebar, pages, status bar and log panel. It owns the settings, the
// plugin registry and the key store, and is the pages' host.
class MainWindow : public QMainWindow, public PageHost {
    Q_OBJECT

public:
    // The plugin folders default to the one beside the executable, then the per-user one.
    explicit MainWindow(std::vector<std::filesystem::path> plugin_dirs = plugin_search_dirs(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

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
    // Sets the stylesheet of the stored theme, kept up with the desktop for "system".
    void apply_theme() override;
    // (Re)installs the rotating log file from the settings.
    void configure_logging() override;
    // Refills the algorithm lists of the Encrypt, Decrypt, Generate Keys and Settings pages.
    void update_all_tabs_plugin_options();
    void plugins_changed() override { update_all_tabs_plugin_options(); }
    // Reads the key store's list again on the Key Management page.
    void keys_changed() override;
    // Puts a non-empty text on the clipboard, marked as a secret, and says so in the status bar;
    // ignores empty text. The clipboard is cleared `clipboard_clear_delay` later if it still
    // holds that text ("Clipboard cleared."), and when the window closes or goes if it still does.
    void copy_to_clipboard(const QString& text) override;
    std::chrono::milliseconds clipboard_clear_delay{30000};

    // The sidebar's pages in order.
    static const std::array<SidebarPage, 8> SIDEBAR_PAGES;

    void create_widgets();
    // Shows the page at `index` of the sidebar, built if need be, and checks its button alone.
    void switch_tab(int index);
    // Shows the page of `slot`, as its sidebar button does.
    void show_page(const PageSlotBase& slot);
    // Opens a file or folder given from outside (the file manager, the command line) as if it
    // had been dropped on a page's input field. By its kind: an encrypted file (".enc") on the
    // Decrypt page, which reads its sidecar, anything else on the Encrypt page; a path that does
    // not exist is then told as a WARNING in the log and the log panel, and changes nothing. On a
    // named page the path fills the field whether it exists or not, and the job's checks judge it.
    void open_path(const std::filesystem::path& path, OpenOn page = OpenOn::ByKind);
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
    // Each builds its page, which then takes the place of its stand-in in the page container.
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
    // The first frame painted, the window icon is set and the hidden pages are built, one per
    // pass of the event loop.
    void paintEvent(QPaintEvent* event) override;
    // While a job runs, asks before closing; on Yes the jobs are cancelled and the window closes
    // once their threads have ended, without blocking on them.
    void closeEvent(QCloseEvent* event) override;
    // A new language: the sidebar, the page titles and every built page that can set its texts
    // again do so.
    void changeEvent(QEvent* event) override;

private:
    void retranslate_ui();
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
    // The Encrypt or Decrypt page, with the default output folder in its output field and its
    // job's end heard for a close that waits for it.
    template <class Page>
    Page* job_page(Page* page) {
        prepare_job_page(page);
        return page;
    }
    void prepare_job_page(CryptoPage* page);
    // The page at `index` in sidebar order, built if need be.
    QWidget* page_at(int index);
    // Builds the next page not built yet, and schedules the one after it.
    void build_next_hidden_page();
    // The icon from beside the program, once the first frame has been painted.
    void set_window_icon();
    std::vector<CryptoPage*> running_job_pages() const;
    // The close has been confirmed: running jobs are cancelled, and the pages wait disabled until
    // the jobs' threads have ended.
    void stop_jobs_for_close();
    void close_when_jobs_ended();
    void submit_settings();
    // Has the writer write what waits off the window's thread, unless it does already.
    void write_settings_in_background();

    bool closing_after_jobs_ = false;
    bool hidden_pages_scheduled_ = false;
    // The family the stylesheet names.
    QString font_family_;
    // The language change the pages' texts follow (see window_language_changes).
    int language_shown_ = 0;
    // Owned by the window as its child.
    WindowTheme* window_theme_ = new WindowTheme(this);
    std::unique_ptr<SettingsWriter> settings_writer_;
    BackgroundTask settings_write_;
    QTimer settings_save_timer_;
    QStringList unsaved_settings_;
};

// The slot of the page at `slot` of the window, for the sidebar's table.
template <auto slot>
PageSlotBase& slot_of(MainWindow& window) {
    return window.*slot;
}

}  // namespace orvane
