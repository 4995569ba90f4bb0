#include "gui/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "foundation/logger.h"
#include "foundation/logging_setup.h"
#include "foundation/opened_path.h"
#include "foundation/preferences.h"
#include "foundation/settings_file.h"
#include "gui/dialogs.h"
#include "gui/language.h"
#include "gui/log_viewer.h"
#include "gui/pages/about_tab.h"
#include "gui/pages/crypto_page.h"
#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui/pages/generate_keys_tab.h"
#include "gui/pages/key_management_tab.h"
#include "gui/pages/plugins_tab.h"
#include "gui/pages/settings_tab.h"
#include "gui/pages/whats_new_tab.h"
#include "gui/qt_text.h"
#include "gui/secret_clipboard.h"
#include "gui/theme.h"
#include "gui/ui_text.h"
#include "gui/windowed_face.h"

namespace orvane {

namespace {

// The name of a page's stand-in in the page container, until the page is built.
constexpr const char* PAGE_STAND_IN = "PageStandIn";

// The page area's and the log panel's shares of the height at first start.
constexpr int LOG_PANEL_SHARES[] = {4, 1};

}  // namespace

const std::array<SidebarPage, 8> MainWindow::SIDEBAR_PAGES = {{
    {"encrypt_tab", slot_of<&MainWindow::encrypt_tab>},
    {"decrypt_tab", slot_of<&MainWindow::decrypt_tab>},
    {"generate_keys_tab", slot_of<&MainWindow::generate_keys_tab>},
    {"key_management_tab", slot_of<&MainWindow::key_management_tab>},
    {"plugins_tab", slot_of<&MainWindow::plugins_tab>},
    {"settings_tab", slot_of<&MainWindow::settings_tab>},
    {"about_tab", slot_of<&MainWindow::about_tab>},
    {"whats_new_tab", slot_of<&MainWindow::whats_new_tab>},
}};

MainWindow::MainWindow(std::vector<std::filesystem::path> plugin_dirs, QWidget* parent)
    : QMainWindow(parent),
      app_settings(load_settings()),
      plugin_manager(app_settings, std::move(plugin_dirs)),
      encrypt_tab([this] { return job_page(new EncryptTab(plugin_manager, app_settings, this)); }),
      decrypt_tab([this] { return job_page(new DecryptTab(plugin_manager, app_settings, this)); }),
      generate_keys_tab(
          [this] { return new GenerateKeysTab(key_manager, plugin_manager, app_settings, this); }),
      plugins_tab([this] { return new PluginsTab(plugin_manager, app_settings, this); }),
      settings_tab([this] {
          // Its algorithm list needs every plugin recorded as enabled or not, which the Plugins
          // page does.
          plugins_tab.get();
          return new SettingsTab(plugin_manager, app_settings, this);
      }),
      about_tab([this] { return new AboutTab(plugin_manager, app_settings, this); }),
      whats_new_tab([this] { return new WhatsNewTab(plugin_manager, app_settings, this); }),
      key_management_tab(
          [this] { return new KeyManagementTab(key_manager, plugin_manager, app_settings, this); }),
      font_family_(qt_text(PreferencesView(app_settings).font())) {
    apply_window_language(qt_text(PreferencesView(app_settings).language()));
    // The pages are built in that language: the LanguageChange it posts has nothing left to do.
    language_shown_ = window_language_changes();
    // A page takes its stand-in's place in the page container as soon as it has been built.
    for (int index = 0; index < static_cast<int>(SIDEBAR_PAGES.size()); ++index) {
        SIDEBAR_PAGES[index].slot(*this).when_built(
            [this, index](QWidget* page) { place_page(index, page); });
    }
    settings_writer_ = std::make_unique<SettingsWriter>(app_paths().settings_file);
    settings_save_timer_.setSingleShot(true);
    settings_save_timer_.setInterval(SETTINGS_SAVE_DELAY_MS);
    connect(&settings_save_timer_, &QTimer::timeout, this, &MainWindow::submit_settings);
    setWindowTitle(APP_NAME);
    setGeometry(100, 100, 1000, 800);
    if (!std::filesystem::exists(icon_path())) {
        logger().warning("Application icon not found at " + icon_path().string() +
                         ". Using default icon.");
    }
    setStatusBar(new QStatusBar(this));
    configure_logging();
    // The sheet comes first: widgets made under it are styled once, when they are first shown,
    // instead of once as plain widgets and again for the sheet.
    apply_theme();
    create_widgets();
    apply_font(font_family_);
    connect(this, &MainWindow::log_signal, log_viewer, &LogViewer::append_log);
    show_status_message(tr("%1 v%2 started.").arg(APP_NAME, APP_VERSION), 5000);
}

MainWindow::~MainWindow() {
    // A change still waiting for its write is not lost, also without a close.
    if (settings_save_timer_.isActive()) save_settings();
    // The write in the background ends first; the writer then writes whatever still waits.
    settings_write_.cancel_and_wait();
    settings_writer_.reset();
    // Its timers die with it: a key it copied goes now.
    clear_secret_clipboard_now(this);
    // The pages hold references to the registry and the key store: let them go first.
    delete takeCentralWidget();
}

void MainWindow::create_widgets() {
    auto* container = new QWidget(this);
    auto* container_layout = new QVBoxLayout(container);
    container_layout->setContentsMargins(0, 0, 0, 0);
    container_layout->setSpacing(0);
    setCentralWidget(container);

    container_layout->addWidget(build_header(container));
    log_splitter = new QSplitter(Qt::Vertical, container);
    log_splitter->setObjectName("LogPanelSplitter");
    container_layout->addWidget(log_splitter, 1);

    QWidget* const page_area = build_page_area(log_splitter);
    build_log_panel(page_area);
    build_pages();
}

QWidget* MainWindow::build_header(QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName("HeaderWidget");
    auto* header_layout = new QHBoxLayout(header);
    header_layout->setContentsMargins(15, 5, 15, 5);
    sidebar_toggle_button = new QPushButton(header);
    sidebar_toggle_button->setObjectName("SidebarToggleButton");
    sidebar_toggle_button->setAccessibleName(tr("Toggle Sidebar"));
    sidebar_toggle_button->setIcon(icon_from_svg_base64(SIDEBAR_TOGGLE_SVG));
    sidebar_toggle_button->setFixedSize(40, 40);
    sidebar_toggle_button->setIconSize(QSize(24, 24));
    connect(sidebar_toggle_button, &QPushButton::clicked, this, &MainWindow::toggle_sidebar);
    header_layout->addWidget(sidebar_toggle_button);
    auto* title = new QLabel(APP_NAME, header);
    title->setObjectName("HeaderTitle");
    header_layout->addWidget(title);
    header_layout->addStretch(1);
    return header;
}

QWidget* MainWindow::build_page_area(QWidget* parent) {
    auto* content = new QWidget(parent);
    content->setObjectName("MainContentArea");
    auto* content_layout = new QHBoxLayout(content);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->setSpacing(0);

    sidebar_widget = new QWidget(content);
    sidebar_widget->setObjectName("SidebarWidget");
    sidebar_widget->setFixedWidth(sidebar_width);
    tab_widget = new QTabWidget(content);
    tab_widget->setMovable(false);
    // The buttons come after the page container in the focus chain, as they always have.
    build_sidebar_buttons();

    content_layout->addWidget(sidebar_widget);
    content_layout->addWidget(tab_widget);
    return content;
}

void MainWindow::build_sidebar_buttons() {
    auto* sidebar_layout = new QVBoxLayout(sidebar_widget);
    for (int index = 0; index < static_cast<int>(SIDEBAR_PAGES.size()); ++index) {
        auto* button = new QPushButton(ui_text(SIDEBAR_PAGES[index].title_key), sidebar_widget);
        button->setObjectName("SidebarButton");
        button->setCheckable(true);
        button->setChecked(index == 0);
        connect(button, &QPushButton::clicked, this, [this, index] { switch_tab(index); });
        sidebar_layout->addWidget(button);
        tab_buttons.append(button);
    }
    sidebar_layout->addStretch(1);
}

void MainWindow::build_log_panel(QWidget* page_area) {
    // Made inside the splitter, so its widgets are styled once, under the window's sheet.
    log_viewer = new LogViewer(log_splitter);
    log_splitter->addWidget(page_area);
    log_splitter->addWidget(log_viewer);
    // The panel is resized, never folded away; a window resize keeps the proportions.
    log_splitter->setChildrenCollapsible(false);
    log_splitter->setStretchFactor(0, LOG_PANEL_SHARES[0]);
    log_splitter->setStretchFactor(1, LOG_PANEL_SHARES[1]);
    // Sizes set before the first layout, scaled well past any screen's height, are shares: the
    // splitter divides its height in their proportions, each part at least at its minimum.
    const std::array<int, 2> shares =
        PreferencesView(app_settings)
            .log_panel_sizes()
            .value_or(std::array<int, 2>{LOG_PANEL_SHARES[0], LOG_PANEL_SHARES[1]});
    const double scale = 1e6 / (shares[0] + shares[1]);
    log_splitter->setSizes(
        {static_cast<int>(shares[0] * scale), static_cast<int>(shares[1] * scale)});
    connect(log_splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = log_splitter->sizes();
        Preferences(app_settings).set_log_panel_sizes(sizes.value(0), sizes.value(1));
        schedule_settings_save("log_panel_sizes");
    });
}

void MainWindow::build_pages() {
    for (int index = 0; index < static_cast<int>(SIDEBAR_PAGES.size()); ++index) {
        auto* stand_in = new QWidget();
        stand_in->setObjectName(PAGE_STAND_IN);
        tab_widget->addTab(stand_in, ui_text(SIDEBAR_PAGES[index].title_key));
        tab_widget->tabBar()->setTabVisible(index, false);
    }
    // Hiding the current entry moves the tab bar on to the next one; start on the first page.
    tab_widget->setCurrentIndex(0);
    encrypt_tab.get();
}

void MainWindow::place_page(int index, QWidget* page) {
    const int current = tab_widget->currentIndex();
    QWidget* const stand_in = tab_widget->widget(index);
    tab_widget->removeTab(index);
    tab_widget->insertTab(index, page, ui_text(SIDEBAR_PAGES[index].title_key));
    tab_widget->tabBar()->setTabVisible(index, false);
    tab_widget->setCurrentIndex(current);
    delete stand_in;
}

QWidget* MainWindow::page_at(int index) {
    if (index < 0 || index >= static_cast<int>(SIDEBAR_PAGES.size())) return nullptr;
    return SIDEBAR_PAGES[index].slot(*this).widget();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (hidden_pages_scheduled_) return;
    hidden_pages_scheduled_ = true;
    // Decoding the icon (and finding the image readers) would otherwise come before the first
    // frame: work queued while the window is built runs before the window's first expose.
    QTimer::singleShot(0, this, &MainWindow::set_window_icon);
    QTimer::singleShot(0, this, &MainWindow::build_next_hidden_page);
}

void MainWindow::set_window_icon() {
    if (const auto icon = icon_path(); std::filesystem::exists(icon)) {
        setWindowIcon(QIcon(qt_text(icon.string())));
    }
}

void MainWindow::build_next_hidden_page() {
    for (int index = 0; index < tab_widget->count(); ++index) {
        if (tab_widget->widget(index)->objectName() != PAGE_STAND_IN) continue;
        page_at(index);
        QTimer::singleShot(0, this, &MainWindow::build_next_hidden_page);
        return;
    }
}

void MainWindow::prepare_job_page(CryptoPage* page) {
    connect(page, &CryptoPage::operation_ended, this, &MainWindow::close_when_jobs_ended);
    const std::string output_folder = PreferencesView(app_settings).default_output_folder();
    if (!output_folder.empty()) page->set_output_folder(qt_text(output_folder));
}

void MainWindow::switch_tab(int index) {
    page_at(index);
    tab_widget->setCurrentIndex(index);
    for (int i = 0; i < tab_buttons.size(); ++i) tab_buttons[i]->setChecked(i == index);
}

void MainWindow::show_page(const PageSlotBase& slot) {
    for (int index = 0; index < static_cast<int>(SIDEBAR_PAGES.size()); ++index) {
        if (&SIDEBAR_PAGES[index].slot(*this) == &slot) return switch_tab(index);
    }
}

void MainWindow::open_path(const std::filesystem::path& path, OpenOn page) {
    const QString text = qt_text(path.string());
    const OpenedPathKind kind = opened_path_kind(path);
    if (page == OpenOn::ByKind) {
        if (kind == OpenedPathKind::Missing) {
            logger().warning("Cannot open " + path.string() + ": no such file or folder.");
            log(tr("Cannot open %1: no such file or folder.").arg(text), "warning");
            return;
        }
        page = kind == OpenedPathKind::EncryptedFile ? OpenOn::Decrypt : OpenOn::Encrypt;
    }
    const bool decrypt = page == OpenOn::Decrypt;
    logger().info("Opening " + path.string() + " on the " + (decrypt ? "Decrypt" : "Encrypt") +
                  " page.");
    CryptoPage* target = nullptr;
    if (decrypt) {
        target = decrypt_tab.get();
        show_page(decrypt_tab);
    } else {
        target = encrypt_tab.get();
        show_page(encrypt_tab);
    }
    if (kind == OpenedPathKind::Folder) {
        target->on_folder_dropped(text);
    } else {
        target->on_file_dropped(text);
    }
}

void MainWindow::toggle_sidebar() {
    const int target = is_sidebar_open ? 0 : sidebar_width;
    // The minimum and maximum widths move together, so the minimum is the width the layout gives
    // the sidebar, also before the layout has caught up with the last step.
    const int start = sidebar_widget->minimumWidth();
    if (animation) {
        animation->stop();
        animation->deleteLater();
    }
    animation = new QPropertyAnimation(sidebar_widget, "minimumWidth", this);
    animation->setDuration(300);
    animation->setStartValue(start);
    animation->setEndValue(target);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, sidebar_widget,
            [this](const QVariant& width) { sidebar_widget->setMaximumWidth(width.toInt()); });
    animation->start();
    is_sidebar_open = !is_sidebar_open;
}

std::vector<CryptoPage*> MainWindow::running_job_pages() const {
    std::vector<CryptoPage*> running;
    for (CryptoPage* page :
         std::initializer_list<CryptoPage*>{encrypt_tab.built(), decrypt_tab.built()}) {
        if (page && page->is_running()) running.push_back(page);
    }
    return running;
}

void MainWindow::close_when_jobs_ended() {
    if (closing_after_jobs_ && running_job_pages().empty()) close();
}

void MainWindow::stop_jobs_for_close() {
    closing_after_jobs_ = true;
    for (CryptoPage* page : running_job_pages()) page->cancel_operation();
    if (!running_job_pages().empty()) centralWidget()->setEnabled(false);
}

void MainWindow::close_confirmed() {
    stop_jobs_for_close();
    close();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && tab_widget &&
        language_shown_ != window_language_changes()) {
        language_shown_ = window_language_changes();
        retranslate_ui();
    }
}

void MainWindow::retranslate_ui() {
    sidebar_toggle_button->setAccessibleName(tr("Toggle Sidebar"));
    for (int index = 0; index < static_cast<int>(SIDEBAR_PAGES.size()); ++index) {
        const QString title = ui_text(SIDEBAR_PAGES[index].title_key);
        tab_buttons[index]->setText(title);
        tab_widget->setTabText(index, title);
        if (auto* page = qobject_cast<BaseTab*>(tab_widget->widget(index))) {
            page->retranslate_ui();
        }
    }
    // Longer words may need more room than the window has: the layouts measure the new texts
    // now, and the window grows to what they ask for, as a start in the language would have sized
    // it. A window the user made larger, or maximised, keeps its size.
    if (isMaximized() || isFullScreen()) return;
    for (QLayout* layout : findChildren<QLayout*>()) layout->invalidate();
    const QSize wanted = size().expandedTo(sizeHint());
    if (wanted != size()) resize(wanted);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_after_jobs_) {
        if (!running_job_pages().empty()) {
            if (Dialogs::question(this, tr("Operation Running"),
                                  tr("An operation is still running. Cancel it and exit?")) !=
                QMessageBox::Yes) {
                return event->ignore();
            }
            // No file is left half-written: each job stops at its next chunk and cleans up, and
            // the pages report their end through operation_ended. A job may also have ended by
            // itself while the question was up.
            stop_jobs_for_close();
        } else if (PreferencesView(app_settings).confirm_on_exit() &&
                   Dialogs::question(this, tr("Confirm Exit"),
                                     tr("Are you sure you want to exit?")) != QMessageBox::Yes) {
            return event->ignore();
        }
    }
    // Confirmed: close once the cancelled jobs have let go of their files.
    if (!running_job_pages().empty()) return event->ignore();
    save_settings();
    clear_secret_clipboard_now(this);
    event->accept();
}

void MainWindow::show_status_message(const QString& message, int timeout) {
    statusBar()->showMessage(message, timeout);
}

void MainWindow::clear_status_message(const QString& message) {
    if (statusBar()->currentMessage() == message) statusBar()->clearMessage();
}

void MainWindow::log(const QString& message, const QString& level) {
    emit log_signal(message, level);
}

void MainWindow::keys_changed() {
    // A page built later reads the list when it is built.
    if (KeyManagementTab* page = key_management_tab.built()) page->load_keys();
}

bool MainWindow::save_settings() {
    settings_save_timer_.stop();
    unsaved_settings_.clear();
    return settings_writer_->write_now(app_settings);
}

void MainWindow::schedule_settings_save(const QString& stored) {
    if (!unsaved_settings_.contains(stored)) unsaved_settings_.append(stored);
    // Not restarted by later changes: steady typing still reaches the file every 300 ms.
    if (!settings_save_timer_.isActive()) settings_save_timer_.start();
}

void MainWindow::submit_settings() {
    settings_writer_->submit(app_settings, std_text(unsaved_settings_.join(", ")));
    unsaved_settings_.clear();
    write_settings_in_background();
}

void MainWindow::write_settings_in_background() {
    // A write under way writes what was submitted meanwhile too, or finds it waiting at its end.
    if (settings_write_.is_running()) return;
    settings_write_.start([writer = settings_writer_.get()] { return writer->write_waiting(); },
                          [this](const std::vector<std::string>& failed) {
                              for (const std::string& stored : failed) {
                                  emit log_signal(tr("Could not write %1 to the settings file; "
                                                     "the application log says why.")
                                                      .arg(qt_text(stored)),
                                                  "error");
                              }
                              if (settings_writer_->has_waiting()) write_settings_in_background();
                          });
}

std::uint64_t MainWindow::settings_writes() const { return settings_writer_->writes(); }

AppSettings MainWindow::load_settings() { return orvane::load_settings(); }

void MainWindow::apply_font(const QString& font_name) {
    set_application_font(font_name);
    // The stylesheet names a family for every widget, which would hide the application font.
    font_family_ = font_name;
    if (styleSheet().isEmpty()) return;  // apply_theme takes the family when it comes
    apply_theme();
}

void MainWindow::apply_theme() {
    window_theme_->apply(qt_text(PreferencesView(app_settings).theme()), font_family_);
}

void MainWindow::configure_logging() { orvane::configure_logging(app_settings); }

void MainWindow::update_all_tabs_plugin_options() {
    // A page built later fills its lists when it is built.
    if (CryptoPage* page = encrypt_tab.built()) page->update_plugin_options();
    if (CryptoPage* page = decrypt_tab.built()) page->update_plugin_options();
    if (GenerateKeysTab* page = generate_keys_tab.built()) page->update_plugin_options();
    if (SettingsTab* page = settings_tab.built()) page->update_default_encryption_algo_options();
}

void MainWindow::copy_to_clipboard(const QString& text) {
    if (text.isEmpty()) return;
    copy_secret_to_clipboard(text, clipboard_clear_delay, this,
                             [this] { show_status_message(tr("Clipboard cleared."), 2000); });
    show_status_message(ui_text("copied_to_clipboard"), 2000);
}

}  // namespace orvane
