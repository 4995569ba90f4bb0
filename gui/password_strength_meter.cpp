#include "gui/password_strength_meter.h"

#include <QHBoxLayout>
#include <QStyle>
#include <algorithm>

#include "engine/password_strength.h"
#include "gui/qt_text.h"
#include "gui/retranslated.h"
#include "gui/secret_text.h"

namespace orvane {

namespace {

// The bar fills up to Excellent; the chunk takes the band's colour.
constexpr int BAR_FULL_BITS = 100;

const QString METER_STYLE = QStringLiteral(R"(
QProgressBar#PasswordStrengthBar {
    border: none;
    border-radius: 2px;
    background-color: #E9ECEF;
}
QProgressBar#PasswordStrengthBar::chunk { border-radius: 2px; background-color: #DC3545; }
QProgressBar#PasswordStrengthBar[strength="Weak"]::chunk { background-color: #FD7E14; }
QProgressBar#PasswordStrengthBar[strength="Good"]::chunk { background-color: #20C997; }
QProgressBar#PasswordStrengthBar[strength="Excellent"]::chunk { background-color: #198754; }
QLabel#PasswordStrengthLabel { color: #495057; }
)");

// The meter's words as the estimate names them, for lupdate; shown in the user's language.
constexpr const char* STRENGTH_WORDS[] = {
    QT_TRANSLATE_NOOP("orvane::PasswordStrengthMeter", "Poor"),
    QT_TRANSLATE_NOOP("orvane::PasswordStrengthMeter", "Weak"),
    QT_TRANSLATE_NOOP("orvane::PasswordStrengthMeter", "Good"),
    QT_TRANSLATE_NOOP("orvane::PasswordStrengthMeter", "Excellent"),
};

}  // namespace

PasswordStrengthMeter::PasswordStrengthMeter(QLineEdit* field, QWidget* parent)
    : QWidget(parent), bar(new QProgressBar(this)), word_label(new QLabel(this)) {
    setObjectName("PasswordStrengthMeter");
    setStyleSheet(METER_STYLE);

    bar->setObjectName("PasswordStrengthBar");
    bar->setRange(0, BAR_FULL_BITS);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    QSizePolicy keep_place = bar->sizePolicy();
    keep_place.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(keep_place);

    word_label->setObjectName("PasswordStrengthLabel");

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(bar, 1, Qt::AlignVCenter);
    row->addWidget(word_label);

    connect(field, &QLineEdit::textChanged, this, &PasswordStrengthMeter::show_estimate_of);
    retranslated(this, [this, field] {
        bar->setAccessibleName(tr("Password strength"));
        // Sized for the longest word, so neither the bar nor the page moves as the word changes or
        // goes away.
        QSize longest;
        word_label->setMinimumSize(0, 0);
        for (const char* word : STRENGTH_WORDS) {
            word_label->setText(tr(word));
            longest = longest.expandedTo(word_label->sizeHint());
        }
        word_label->setMinimumSize(longest);
        show_estimate_of(field->text());
    });
}

void PasswordStrengthMeter::show_estimate_of(const QString& text) {
    QString word;  // the estimate's own, which the sheet's colours go by
    int filled = 0;
    if (!text.isEmpty()) {
        // The estimate looks at the first characters only; twice as many UTF-16 units hold at
        // least that many characters, so a pasted page is never copied whole.
        const auto units = static_cast<qsizetype>(2 * STRENGTH_ESTIMATE_MAX_CHARS);
        const PasswordEstimate estimate =
            estimate_password_strength(to_secret(text.left(units)).view());
        word = qt_text(strength_word(estimate.strength));
        filled = static_cast<int>(std::clamp(estimate.bits, 1.0, double{BAR_FULL_BITS}));
    }
    bar->setVisible(!word.isEmpty());
    bar->setValue(filled);
    const QString shown = word.isEmpty() ? word : tr(word.toLatin1().constData());
    bar->setAccessibleDescription(shown);
    if (bar->property("strength").toString() != word) {
        bar->setProperty("strength", word);
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
    }
    word_label->setText(shown);
}

}  // namespace orvane
