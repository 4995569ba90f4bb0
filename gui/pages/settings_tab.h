#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <optional>

#include "gui/base_tab.h"

namespace orvane {

// The user's preferences. Every change is stored in the shared settings at once and written to
// the settings file shortly after, changes in quick succession (typing) together; building and
// filling the page store nothing.
class SettingsTab : public BaseTab {
    Q_OBJECT

public:
    SettingsTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                QWidget* parent = nullptr);

    // Sets the page's texts in the language shown: while it is built, and at every change.
    void retranslate_ui() override;

    // Refills the default-algorithm list; the window calls it after every plugin change.
    void update_default_encryption_algo_options();
    // Shows the stored values, with the change handlers held back.
    void load_settings_to_ui();

    // Stores the language ("system" or a code) and shows the window in it from now on.
    void change_language(const QString& language);
    void change_font(const QString& font_name);
    // Stores the theme ("black_and_white", "dark" or "system") and restyles the window at once.
    void change_theme(const QString& theme);
    void change_animation_speed(int value);
    void browse_default_output_folder();
    // Stores the folder typed into the field; runs when its editing finishes.
    void save_default_output_folder();
    void save_default_encryption_algo(const QString& algo_name);
    void save_shredding_setting(const QString& text);
    void save_confirm_on_exit_setting(bool checked);
    // Stores the log values and applies them to the log output at once.
    void save_log_settings();

    // A decimal whole number, optionally signed, blanks around it allowed; nothing for any other
    // text, and for a number beyond the 64-bit range.
    static std::optional<long long> read_whole_number(const QString& text);

    QLabel* language_label;
    QComboBox* language_dropdown;
    QLabel* font_label;
    QComboBox* font_dropdown;
    QLabel* animation_speed_label;
    QSlider* animation_speed_slider;
    QLabel* default_output_folder_label;
    QLineEdit* default_output_folder_entry;
    QPushButton* browse_button;
    QLabel* default_encryption_algo_label;
    QComboBox* default_encryption_algo_dropdown;
    QLabel* default_shred_passes_label;
    QLineEdit* default_shred_passes_entry;
    QCheckBox* confirm_on_exit_checkbox;
    QLabel* log_settings_group_label;
    QLabel* max_log_size_label;
    QLineEdit* max_log_size_entry;
    QCheckBox* enable_log_rotation_checkbox;
    QLabel* theme_label;
    QComboBox* theme_dropdown;

protected:
    // Takes a dropped local file or folder into the output folder field; refuses any other drop.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Has the settings file written soon; the log panel is told when `stored` could not be.
    void save(const QString& stored);
    // Stores the log values while the size is being typed; they apply when the editing finishes.
    void store_typed_log_size();
    // Stores the log values when the size is a number; `apply_now` hands them to the log output at
    // once, else they wait until the size's editing finishes.
    void store_log_settings(bool apply_now);
    void apply_log_settings_when_changed();
    void store_default_output_folder(const QString& folder);

    // While true the handlers store nothing: the page is being built or filled.
    bool holding_back_ = true;
    // The default-algorithm box's text as last seen.
    QString shown_default_algo_;
    // The log values stored differ from those the log output was last given.
    bool log_settings_unapplied_ = false;
};

}  // namespace orvane
