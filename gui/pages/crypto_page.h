#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/batch.h"
#include "gui/background_task.h"
#include "gui/base_tab.h"
#include "gui/drag_drop_line_edit.h"
#include "gui/job_progress_view.h"
#include "gui/job_runner.h"

namespace orvane {

// What the Encrypt and Decrypt pages share: the input and output paths, the algorithm, the key (a
// password or a key file), and the job's buttons, bars and status line. A page runs one job at a
// time through its job runner and hears from it only through the worker's queued signals.
class CryptoPage : public BaseTab {
    Q_OBJECT

public:
    void retranslate_ui() override;
    // Refills the algorithm list with the enabled plugins, keeping the chosen one when it is still
    // offered, else the stored default algorithm, else the first.
    void update_plugin_options() override;

    void toggle_key_input_method(bool use_password);
    void browse_input();
    void browse_output();
    void browse_key_file();
    void on_key_file_dropped(const QString& path);
    virtual void on_file_dropped(const QString& path);
    void on_folder_dropped(const QString& path);
    // Puts the folder in the output field, as the default output folder does at start.
    void set_output_folder(const QString& folder);

    // The job's parameters as the fields stand now.
    BatchParams read_fields() const;
    // Validates `params` and, when they pass, starts their job on a thread of its own; the log
    // panel names it `name` ("Decryption started: ..."). A job that would replace files in the
    // output folder asks first (the outputs are looked for off the window's thread); No starts
    // nothing.
    void start_job(const BatchParams& params, const QString& name);
    // Validates the fields and, when they pass, starts the job on a thread of its own.
    void start_operation();
    // Asks the running job to stop; the page goes idle once its thread has ended.
    void cancel_operation();
    // Whether a job has been started (its outputs may still be being looked for) and its run has
    // not ended yet.
    bool is_running() const { return pending_job_ != nullptr || job_runner.is_running(); }
    // The clock by which the speed of a large file is read; tests set one they move themselves.
    void set_clock(JobProgressView::Clock clock) { progress_view_->set_clock(std::move(clock)); }

    // The job's running reports go to the progress view; failures, mismatches and the end of the
    // run are handled at once, after what is pending.
    void update_file_progress_label(int current_file_index, int total_files,
                                    const QString& filename);
    void on_progress(int percent);
    void on_file_status(const QString& text);
    void on_file_error(const QString& text);
    void on_file_bytes(qint64 done, qint64 total);
    void on_operation_complete(const QString& result);
    void on_operation_error(const QString& message);
    void on_operation_cancelled();

    QLabel* input_label = nullptr;
    DragDropLineEdit* input_path_entry = nullptr;
    QPushButton* browse_input_button = nullptr;
    QLabel* output_label = nullptr;
    DragDropLineEdit* output_path_entry = nullptr;
    QPushButton* browse_output_button = nullptr;
    QLabel* algo_label = nullptr;
    // Each entry's data is the plugin's name, which is what the job is given.
    QComboBox* algo_dropdown = nullptr;
    QLabel* key_input_type_label = nullptr;
    QRadioButton* password_radio_button = nullptr;
    QRadioButton* key_file_radio_button = nullptr;
    QButtonGroup* key_input_group = nullptr;
    QLabel* password_label = nullptr;
    QLineEdit* password_entry = nullptr;
    QLabel* key_file_label = nullptr;
    DragDropLineEdit* key_file_path_entry = nullptr;
    QPushButton* browse_key_file_button = nullptr;
    QPushButton* action_button = nullptr;
    QPushButton* cancel_button = nullptr;
    QProgressBar* progress_bar = nullptr;       // the job: share of files done
    QProgressBar* file_progress_bar = nullptr;  // the current file: share of its bytes streamed
    QLabel* file_status_label = nullptr;

    // Runs the page's job; a page going away while its job runs stops the job and waits for it
    // (the window's close normally has done this already without blocking).
    JobRunner job_runner;

signals:
    // A job's run has ended (finished, failed or cancelled) and its thread is gone.
    void operation_ended();

protected:
    // `algorithm_label_key` and `action_key` name the catalogue texts of the algorithm's label and
    // of the action button. The rows are built by build_page, from the page's own constructor.
    CryptoPage(PluginManager& registry, AppSettings& settings, PageHost* window,
               const char* algorithm_label_key, const char* action_key, QWidget* parent);

    // Builds the page row by row, top to bottom, with the page's own rows where it adds them,
    // and readies it. Called from the page's constructor, where its overrides already answer.
    void build_page();
    // Key choices of the page's own after "Use Key File", each added to `key_input_group`.
    virtual void add_key_choices(QHBoxLayout& choice);
    // The checked key choice changed to `button`: shows the password or the key file's rows.
    virtual void on_key_choice(QAbstractButton* button);
    // Where the job's key comes from, by the checked choice.
    virtual KeyChoice read_key_choice() const;
    // The password row; a page may add rows right under it.
    virtual void build_password_rows(int& row);
    // Rows of the page's own between the key file and the action button; none by default.
    virtual void build_option_rows(int& row);
    // Shows or hides the rows of the password (the key file's rows take their place).
    virtual void set_password_rows_visible(bool visible);
    // Adds the page's own options to the job's parameters.
    virtual void read_options(BatchParams& params) const;
    // A reason of the page's own to refuse the job, checked after the shared checks pass.
    virtual std::optional<QString> refusal() const;
    // A second button of the page's own that starts a job, placed between the action button and
    // Cancel and idle exactly when the action button is; none by default.
    virtual QPushButton* make_second_action_button() { return nullptr; }
    // The worker that runs the page's job with `params`.
    virtual std::unique_ptr<Worker> make_worker(const BatchParams& params) const = 0;
    // The job's name in the log panel ("Encryption started: ...").
    virtual QString job_name() const = 0;

    void show_status(const QString& message, int timeout);

private:
    void build_input_row(int& row);
    void build_output_row(int& row);
    void build_algorithm_row(int& row);
    void build_key_input_choice(int& row);
    void build_key_file_row(int& row);
    void build_action_rows(int& row);
    // Places a path field with its label (set in `label`) and gives back its Browse button.
    QPushButton* add_path_row(int& row, DragDropLineEdit* field, const char* key, QLabel*& label);
    void connect_signals();
    // The outputs of the pending job are known: asks before replacing any, then starts it.
    void on_replace_check_finished(const std::vector<std::filesystem::path>& existing);
    // Starts the job of `worker` on its thread.
    void launch(std::unique_ptr<Worker> worker, bool verifying, const QString& name);
    void on_job_ended(const JobOutcome& outcome);
    // The end common to every way a run stops: the page idle again.
    void end_run();

    const char* const algorithm_label_key_;
    const char* const action_key_;
    std::unique_ptr<JobProgressView> progress_view_;
    QPushButton* second_action_button_ = nullptr;
    int failed_files_ = 0;
    // The running job only checks that pairs open; its result text already counts the failures.
    bool verifying_ = false;
    // A job waiting for the look at its outputs, with its name in the log panel.
    std::unique_ptr<Worker> pending_job_;
    QString pending_name_;
    std::string pending_output_;
    // Last: a page going away while the outputs are looked for waits for the look to end.
    BackgroundTask replace_check_;
};

}  // namespace orvane
