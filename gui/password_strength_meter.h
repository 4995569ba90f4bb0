#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

namespace orvane {

// A thin bar and one word ("Poor", "Weak", "Good", "Excellent") under a password field, following
// the field as the user types. It only informs: nothing waits for it or is refused by it. An empty
// field shows nothing, but the meter keeps its height so the page does not jump.
class PasswordStrengthMeter : public QWidget {
    Q_OBJECT

public:
    explicit PasswordStrengthMeter(QLineEdit* field, QWidget* parent = nullptr);

    // Shows the estimate of `text`; the field's own changes arrive here by themselves.
    void show_estimate_of(const QString& text);

    QProgressBar* bar;  // its accessible description is the word shown
    QLabel* word_label;
};

}  // namespace orvane
