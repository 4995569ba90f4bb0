/*
 * Binds each preference to a widget and passes its changes on to the shared settings. A handler
 * typically returns at once while holding_back_ is set, otherwise stores the value through
 * Preferences, applies it to the window where that is needed, and calls save, which asks the
 * window to schedule a write. load_settings_to_ui runs the other way, from PreferencesView into
 * the widgets, with holding_back_ set so that the signals it causes store nothing. The log size is
 * stored at each valid keystroke but applied only when editing ends.
 */
#include "gui/pages/settings_tab.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "foundation/preferences.h"
#include "gui/dialogs.h"
#include "gui/labelled_field.h"
#include "gui/language.h"
#include "gui/qt_text.h"
#include "gui/retranslated.h"
#include "gui/ui_text.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

namespace {

const QStringList FONTS = {DEFAULT_FONT, "Arial",       "Verdana",
                           "Tahoma",     "Courier New", "SF Pro Display"};

// The Theme box's entries: the catalogue key of the shown name, and the value stored.
constexpr std::pair<const char*, const char*> THEMES[] = {
    {"theme_light", DEFAULT_THEME},
    {"theme_dark", DARK_THEME},
    {"theme_system", SYSTEM_THEME},
};

// The path of the first dropped URL when it names a local file or folder; empty otherwise.
QString dropped_local_path(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
    const QUrl& first = data->urls().constFirst();
    return first.isLocalFile() ? first.toLocalFile() : QString();
}

}  // namespace

SettingsTab::SettingsTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                         QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      language_dropdown(new QComboBox(this)),
      font_dropdown(new QComboBox(this)),
      animation_speed_slider(new QSlider(Qt::Horizontal, this)),
      default_output_folder_entry(new QLineEdit(this)),
      browse_button(new QPushButton(this)),
      default_encryption_algo_dropdown(new QComboBox(this)),
      default_shred_passes_entry(new QLineEdit(QString::number(DEFAULT_SHREDDING_PASSES), this)),
      confirm_on_exit_checkbox(new QCheckBox(this)),
      log_settings_group_label(new QLabel(this)),
      max_log_size_entry(new QLineEdit(QString::number(DEFAULT_MAX_LOG_SIZE_MB), this)),
      enable_log_rotation_checkbox(new QCheckBox(this)),
      theme_dropdown(new QComboBox(this)) {
    // The shown text is left empty because retranslate_ui sets it at index 0, so this entry must
    // stay first. The data beside it is what gets stored, and it does not depend on the language
    // shown.
    language_dropdown->addItem(QString(), QString::fromLatin1(SYSTEM_LANGUAGE));
    for (const WindowLanguage& language : window_languages()) {
        language_dropdown->addItem(QString::fromUtf8(language.own_name),
                                   QString::fromLatin1(language.code));
    }
    for (const QString& family : FONTS) font_dropdown->addItem(family, family);
    // Entries are added in the order of THEMES, since retranslate_ui finds each text by the same
    // index.
    for (const auto& [key, theme] : THEMES) {
        theme_dropdown->addItem(QString(), QString::fromLatin1(theme));
    }
    // Must follow the filling of the boxes: it sets texts on entries that already exist.
    retranslate_ui();
    // The range comes before the value, because a slider clamps setValue to the range it has at
    // that moment.
    animation_speed_slider->setRange(MIN_ANIMATION_SPEED, MAX_ANIMATION_SPEED);
    animation_speed_slider->setTickPosition(QSlider::TicksBelow);
    animation_speed_slider->setTickInterval(1);
    animation_speed_slider->setValue(DEFAULT_ANIMATION_SPEED);
    log_settings_group_label->setObjectName("SectionLabel");

    language_label = add_labelled_row(layout, 0, language_dropdown, "language_wip");
    font_label = add_labelled_row(layout, 1, font_dropdown, "font_selection");
    animation_speed_label = add_labelled_row(layout, 2, animation_speed_slider, "animation_speed");
    default_output_folder_label =
        add_labelled_row(layout, 3, default_output_folder_entry, "default_output_folder");
    layout->addWidget(browse_button, 3, 2);
    default_encryption_algo_label = add_labelled_row(layout, 4, default_encryption_algo_dropdown,
                                                     "default_encryption_algorithm", 2);
    default_shred_passes_label =
        add_labelled_row(layout, 5, default_shred_passes_entry, "secure_shredding_passes");
    layout->addWidget(confirm_on_exit_checkbox, 6, 0, 1, 2);
    layout->addWidget(log_settings_group_label, 7, 0, 1, 3);
    max_log_size_label = add_labelled_row(layout, 8, max_log_size_entry, "max_log_size_mb");
    layout->addWidget(enable_log_rotation_checkbox, 9, 0, 1, 2);
    theme_label = add_labelled_row(layout, 10, theme_dropdown, "theme_selection");
    layout->setRowStretch(11, 1);

    // The handlers are connected before the stored values are loaded, so they do run during the
    // loading below; holding_back_, true from the start, makes them store nothing.
    connect(language_dropdown, &QComboBox::currentIndexChanged, this,
            [this] { change_language(language_dropdown->currentData().toString()); });
    connect(font_dropdown, &QComboBox::currentIndexChanged, this,
            [this] { change_font(font_dropdown->currentData().toString()); });
    connect(theme_dropdown, &QComboBox::currentIndexChanged, this,
            [this] { change_theme(theme_dropdown->currentData().toString()); });
    connect(animation_speed_slider, &QSlider::valueChanged, this,
            &SettingsTab::change_animation_speed);
    connect(browse_button, &QPushButton::clicked, this, &SettingsTab::browse_default_output_folder);
    connect(default_output_folder_entry, &QLineEdit::editingFinished, this,
            &SettingsTab::save_default_output_folder);
    // Lets eventFilter see drags and drops before the line edit handles them.
    default_output_folder_entry->installEventFilter(this);
    // Emptying the box, then adding the empty entry, moves the current index twice without
    // changing the chosen name; only a change of the name counts.
    connect(default_encryption_algo_dropdown, &QComboBox::currentIndexChanged, this, [this] {
        const QString name = default_encryption_algo_dropdown->currentData().toString();
        if (name == shown_default_algo_) return;
        shown_default_algo_ = name;
        save_default_encryption_algo(name);
    });
    connect(default_shred_passes_entry, &QLineEdit::textChanged, this,
            &SettingsTab::save_shredding_setting);
    connect(confirm_on_exit_checkbox, &QCheckBox::toggled, this,
            &SettingsTab::save_confirm_on_exit_setting);
    // Reinstalling the log file at every keystroke would leave a trail of half-typed sizes.
    connect(max_log_size_entry, &QLineEdit::textChanged, this, &SettingsTab::store_typed_log_size);
    connect(max_log_size_entry, &QLineEdit::editingFinished, this,
            &SettingsTab::apply_log_settings_when_changed);
    connect(enable_log_rotation_checkbox, &QCheckBox::toggled, this,
            &SettingsTab::save_log_settings);

    update_default_encryption_algo_options();
    load_settings_to_ui();
    // Must stay last: from here on a change in a widget counts as the user's and is stored.
    holding_back_ = false;
}

// Rebuilds the list and chooses again: the name shown before if it is still available, else the
// stored one if available, else the empty entry. Once the page is in use, clearing the box itself
// stores an empty choice. With "X" shown and still available, the handler saves empty, ignores the
// added empty entry, then saves "X" again on reselection; if "X" is gone, the empty choice stands.
void SettingsTab::update_default_encryption_algo_options() {
    QComboBox* box = default_encryption_algo_dropdown;
    // Read before the box is cleared, since clearing loses the current entry.
    const QString shown = box->currentData().toString();
    // Emptying the box shows the empty entry, which the handler stores as null.
    box->clear();
    box->addItem("", QString());
    QStringList names;
    for (const auto& name : plugin_manager.get_available_plugins()) {
        names.append(qt_text(name));
        box->addItem(names.back(), names.back());
    }

    if (names.contains(shown)) {
        box->setCurrentIndex(box->findData(shown));
        return;
    }
    // Matters mostly for the first fill, when nothing has been shown yet and the handler is held
    // back, so the stored name is still intact.
    if (const auto stored = PreferencesView(app_settings).default_encryption_algorithm()) {
        const QString default_algo = qt_text(*stored);
        if (names.contains(default_algo)) box->setCurrentIndex(box->findData(default_algo));
    }
}

void SettingsTab::load_settings_to_ui() {
    // The earlier value is put back at the end instead of false, so that the call from the
    // constructor does not release the handlers too soon.
    const bool was_holding_back = holding_back_;
    holding_back_ = true;

    const PreferencesView stored(app_settings);
    default_shred_passes_entry->setText(qt_text(stored.default_shredding_passes_text()));
    // A stored font that is not in the list leaves the current entry alone; passing on the -1
    // would leave the box with no selection.
    if (const int index = font_dropdown->findData(qt_text(stored.font())); index >= 0) {
        font_dropdown->setCurrentIndex(index);
    }
    animation_speed_slider->setValue(stored.animation_speed());
    language_dropdown->setCurrentIndex(language_dropdown->findData(qt_text(stored.language())));
    theme_dropdown->setCurrentIndex(theme_dropdown->findData(qt_text(stored.theme())));
    max_log_size_entry->setText(qt_text(stored.max_log_size_text()));
    enable_log_rotation_checkbox->setChecked(stored.enable_log_rotation());
    default_output_folder_entry->setText(qt_text(stored.default_output_folder()));
    confirm_on_exit_checkbox->setChecked(stored.confirm_on_exit());
    update_default_encryption_algo_options();

    holding_back_ = was_holding_back;
}

std::optional<long long> SettingsTab::read_whole_number(const QString& text) {
    std::string digits = std_text(text.trimmed());
    // std::from_chars takes a leading minus but no plus, so the plus is removed first: " +12 " is
    // trimmed to "+12" and parsed as "12".
    if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
    if (digits.empty() || digits.front() == '+' || (digits.front() == '-' && digits.size() == 1)) {
        return std::nullopt;
    }
    long long value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // The digits must be used up to the end. For "12x" parsing stops at the x and for "3.5" at the
    // point, so both give nothing instead of 12 or 3; a number too large for long long gives an
    // error code.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

void SettingsTab::retranslate_ui() {
    browse_button->setText(ui_text("browse"));
    confirm_on_exit_checkbox->setText(ui_text("confirm_on_exit"));
    log_settings_group_label->setText(ui_text("log_file_settings"));
    enable_log_rotation_checkbox->setText(ui_text("enable_log_rotation"));
    // Only the first entry is translated; the others keep each language's own name. Changing an
    // entry's text moves neither the index nor the data, so no language change is triggered.
    language_dropdown->setItemText(0, tr("System Default"));
    for (int i = 0; i < theme_dropdown->count(); ++i) {
        theme_dropdown->setItemText(i, ui_text(THEMES[i].first));
    }
    fit_to_items(language_dropdown);
    fit_to_items(theme_dropdown);
}

void SettingsTab::change_language(const QString& language) {
    if (holding_back_) return;
    Preferences(app_settings).set_language(std_text(language));
    save("language");
    // Every page shows its texts in the new language at once.
    apply_window_language(language);
}

void SettingsTab::change_font(const QString& font_name) {
    if (holding_back_) return;
    Preferences(app_settings).set_font(std_text(font_name));
    // The font is given to the window directly, so it shows at once, while the file is written
    // later.
    if (main_window) main_window->apply_font(font_name);
    save("font");
}

void SettingsTab::change_theme(const QString& theme) {
    if (holding_back_) return;
    Preferences(app_settings).set_theme(std_text(theme));
    // apply_theme is given no theme, unlike apply_font, so the new one is stored before the call.
    if (main_window) main_window->apply_theme();
    save("theme");
}

void SettingsTab::change_animation_speed(int value) {
    if (holding_back_) return;
    Preferences(app_settings).set_animation_speed(value);
    save("animation_speed");
}

void SettingsTab::browse_default_output_folder() {
    const QString folder = Dialogs::existing_folder(this, ui_text("select_default_output_folder"));
    // Cancelling the dialog gives an empty name and leaves the field and the setting alone.
    if (folder.isEmpty()) return;
    default_output_folder_entry->setText(folder);
    // setText does not emit editingFinished, so the folder has to be stored here explicitly.
    store_default_output_folder(folder);
}

void SettingsTab::save_default_output_folder() {
    store_default_output_folder(default_output_folder_entry->text());
}

void SettingsTab::store_default_output_folder(const QString& folder) {
    if (holding_back_) return;
    // A false result from the setter ends here, so no write is scheduled.
    if (!Preferences(app_settings).set_default_output_folder(std_text(folder))) return;
    save("default_output_folder");
}

bool SettingsTab::eventFilter(QObject* watched, QEvent* event) {
    // Any other watched object goes to the base class untouched.
    if (watched != default_output_folder_entry) return BaseTab::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            // Returning true in either branch keeps the event from the line edit, whose own
            // handling would otherwise accept plain text.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (dropped_local_path(drag->mimeData()).isEmpty()) {
                drag->ignore();
            } else {
                drag->acceptProposedAction();
            }
            return true;
        }
        case QEvent::Drop: {
            // The line edit itself would insert dropped text, or a web address, where the cursor
            // is.
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = dropped_local_path(drop->mimeData());
            if (path.isEmpty()) {
                drop->ignore();
                return true;
            }
            default_output_folder_entry->setText(path);
            drop->acceptProposedAction();
            // Stored explicitly, as after browsing, because setting the text in code does not
            // count as finished editing.
            store_default_output_folder(path);
            return true;
        }
        default:
            return BaseTab::eventFilter(watched, event);
    }
}

void SettingsTab::save_default_encryption_algo(const QString& algo_name) {
    if (holding_back_) return;
    Preferences(app_settings).set_default_encryption_algorithm(std_text(algo_name));
    save("default_encryption_algorithm");
}

void SettingsTab::save_shredding_setting(const QString& text) {
    if (holding_back_) return;
    const auto passes = read_whole_number(text);
    // Text that is not a number leaves the last stored value in place: typing "7" stores 7, and
    // going on to "7x" or emptying the field changes nothing.
    if (!passes) return;
    Preferences(app_settings).set_default_shredding_passes(*passes);
    save("default_shredding_passes");
}

void SettingsTab::save_confirm_on_exit_setting(bool checked) {
    if (holding_back_) return;
    Preferences(app_settings).set_confirm_on_exit(checked);
    save("confirm_on_exit");
}

void SettingsTab::save_log_settings() { store_log_settings(true); }

void SettingsTab::store_typed_log_size() { store_log_settings(false); }

void SettingsTab::store_log_settings(bool apply_now) {
    if (holding_back_) return;
    // Both values or neither: the rotation box alone stores nothing while the size is no number.
    const auto size = read_whole_number(max_log_size_entry->text());
    // This also holds for the rotation box: its new state is stored with the next valid size.
    if (!size) return;
    Preferences(app_settings).set_log_settings(*size, enable_log_rotation_checkbox->isChecked());
    // Applying now also settles any size typed earlier. If the user types "12" and then toggles
    // rotation, both values are applied together and the end of editing has nothing left to do.
    log_settings_unapplied_ = !apply_now;
    // configure_logging takes no values, so the settings must hold the new ones before it is
    // called.
    if (apply_now && main_window) main_window->configure_logging();
    save("max_log_size_mb and enable_log_rotation");
}

void SettingsTab::apply_log_settings_when_changed() {
    // Leaving the field without a newly stored size does not set up the log output again. The flag
    // outlives an invalid ending: after "5" and then "5x", 5 is stored and is still applied here.
    if (!log_settings_unapplied_) return;
    log_settings_unapplied_ = false;
    if (main_window) main_window->configure_logging();
}

void SettingsTab::save(const QString& stored) {
    // Without a window no write is scheduled, and the change stays in the shared settings in
    // memory.
    if (main_window) main_window->schedule_settings_save(stored);
}

}  // namespace orvane
