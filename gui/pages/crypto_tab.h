#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <optional>

#include "engine/batch.h"
#include "engine/transfer_rate.h"
#include "gui/base_tab.h"
#include "gui/dialogs.h"
#include "gui/job_runner.h"

namespace orvane {

class PasswordStrengthMeter;

// A line edit that takes a dropped file or folder: the first dropped URL's local path becomes its
// text and is announced as a folder or as a file.
class DragDropLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DragDropLineEdit(QWidget* parent = nullptr);

signals:
    void fileDropped(const QString& path);
    void folderDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The Encrypt and Decrypt pages: one class in two modes. A page runs one job at a time through
// its job runner and hears from it only through the worker's queued signals.
class CryptoTab : public BaseTab {
    Q_OBJECT

public:
    CryptoTab(PluginManager& registry, AppSettings& settings, PageHost* window,
              bool is_encrypt_mode, QWidget* parent = nullptr);

    void retranslate_ui() override;
    // Refills the algorithm list with the enabled plugins, keeping the shown name when it is still
    // offered, else the stored default algorithm, else the first.
    void update_plugin_options() override;

    void toggle_key_input_method(bool use_password);
    void toggle_shredding_options(int state);
    void browse_input();
    void browse_output();
    void browse_key_file();
    void on_key_file_dropped(const QString& path);
    void on_file_dropped(const QString& path);
    void on_folder_dropped(const QString& path);
    // Puts the folder in the output field, as the default output folder does at start.
    void set_output_folder(const QString& folder);

    // The job's parameters as the fields stand now.
    BatchParams read_fields() const;
    // Validates the fields and, when they pass, starts the job on a thread of its own.
    void start_operation();
    // Asks the running job to stop; the page goes idle once its thread has ended.
    void cancel_operation();
    // Whether a job has been started and its run has not ended yet.
    bool is_running() const { return job_runner.is_running(); }
    // The clock by which the speed of a large file is read; tests set one they move themselves.
    void set_clock(std::function<TransferRate::Clock::time_point()> clock) {
        clock_ = std::move(clock);
    }

    // The job's running reports (overall progress, the file being worked on, its status line and
    // its bytes) arrive up to several times a file; only the newest of each is kept and shown
    // when the display timer next fires, so a job of many small files cannot swamp the window.
    // While a large file streams, the status line also tells its speed and the time left.
    // Failures, mismatches and the end of the run are handled at once, after what is pending.
    void update_file_progress_label(int current_file_index, int total_files,
                                    const QString& filename);
    void on_progress(int percent);
    void on_file_status(const QString& text);
    void on_file_error(const QString& text);
    void on_file_bytes(qint64 done, qint64 total);
    void on_operation_complete(const QString& result);
    void on_operation_error(const QString& message);
    void on_operation_cancelled();

    const bool is_encrypt_mode;

    QLabel* input_label;
    DragDropLineEdit* input_path_entry;
    QPushButton* browse_input_button;
    QLabel* output_label;
    DragDropLineEdit* output_path_entry;
    QPushButton* browse_output_button;
    QLabel* algo_label;
    QComboBox* algo_dropdown;
    QLabel* key_input_type_label;
    QRadioButton* password_radio_button;
    QRadioButton* key_file_radio_button;
    QButtonGroup* key_input_group;
    QLabel* password_label;
    QLineEdit* password_entry;
    // Encrypt page only; null on the Decrypt page.
    PasswordStrengthMeter* password_strength_meter = nullptr;
    QLabel* confirm_password_label = nullptr;
    QLineEdit* confirm_password_entry = nullptr;
    QLabel* key_file_label;
    DragDropLineEdit* key_file_path_entry;
    QPushButton* browse_key_file_button;
    // Built on both pages, placed on the Encrypt page only.
    QLabel* compression_algo_label;
    QComboBox* compression_algo_dropdown;
    QLabel* compression_level_label;
    QLineEdit* compression_level_entry;
    QCheckBox* checksum_checkbox;
    QCheckBox* delete_original_checkbox;
    QLabel* secure_shredding_passes_label;
    QLineEdit* secure_shredding_passes_entry;
    QPushButton* action_button;
    QPushButton* cancel_button;
    QProgressBar* progress_bar;       // the job: share of files done
    QProgressBar* file_progress_bar;  // the current file: share of its bytes streamed
    QLabel* file_status_label;

    // Runs the page's job; a page going away while its job runs stops the job and waits for it
    // (the window's close normally has done this already without blocking).
    JobRunner job_runner;

signals:
    // A job's run has ended (finished, failed or cancelled) and its thread is gone.
    void operation_ended();

private:
    // Builds the page row by row, top to bottom; each builder places its widgets from `row` on
    // and moves `row` past them.
    void setup_ui();
    void build_input_row(int& row);
    void build_output_row(int& row);
    void build_algorithm_row(int& row);
    void build_key_input_choice(int& row);
    void build_password_rows(int& row);
    void build_key_file_row(int& row);
    void build_encrypt_options(int& row);
    void build_action_rows(int& row);
    // Places a path field with its label (set in `label`) and gives back its Browse button.
    QPushButton* add_path_row(int& row, DragDropLineEdit* field, const char* key, QLabel*& label);
    void connect_signals();
    void show_status(const QString& message, int timeout);
    // Opens a message box unless one of the pages' boxes is open already; then the box waits
    // until that one has been closed (`wait_if_busy`) or is left out.
    void show_box(DialogKind kind, const QString& title, const QString& text, bool wait_if_busy);
    void on_job_ended(const JobOutcome& outcome);
    // The end common to every way a run stops: the page idle again.
    void end_run();
    // Shows the newest pending reports now and clears them.
    void show_pending_reports();
    void schedule_reports();

    // How often the pending reports are shown while a job runs.
    static constexpr int REPORT_INTERVAL_MS = 30;
    QTimer report_timer_;
    std::optional<int> pending_progress_;
    std::optional<int> pending_file_percent_;
    std::optional<QString> pending_status_;
    // The status line is the job's newest status text, followed by the readout of a large file.
    TimeLeftReadout time_left_;
    std::optional<QString> pending_readout_;
    QString status_text_;
    QString readout_;
    std::function<TransferRate::Clock::time_point()> clock_ = [] {
        return TransferRate::Clock::now();
    };

    int failed_files_ = 0;
};

}  // namespace orvane
