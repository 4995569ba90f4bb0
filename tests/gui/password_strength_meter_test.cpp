/*
 * Checks that a password strength meter follows the field it is built on: first on a bare line
 * edit, then on the real pages, then through a whole encryption. Typed keys reach the field, the
 * meter turns its text into a word and a bar, and expect_shows holds the label, the bar's
 * description and the bar's visibility to one expected word. The page tests locate the meter by
 * its grid cell and switch the radio button or the algorithm to see it come and go with its field.
 */
#include "gui/password_strength_meter.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "engine/password_strength.h"
#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui/pages/generate_keys_tab.h"
#include "gui_fixture.h"
#include "page_helpers.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::open_window_on;
using testing::TempDir;
using testing::write_file;

class PasswordStrengthMeters : public testing::GuiTest {};

// The grid cell (row, column) a widget sits in on its page.
std::pair<int, int> cell_of(const BaseTab& page, QWidget* widget) {
    // The -1 values stay when the widget is not in the page's own layout. Two missing widgets
    // still fail the "one row below" checks, since (-1, -1) is compared with (0, -1).
    int row = -1, column = -1, row_span = 0, column_span = 0;
    const int index = page.layout->indexOf(widget);
    if (index >= 0) page.layout->getItemPosition(index, &row, &column, &row_span, &column_span);
    return {row, column};
}

// What the meter shows: the word, the bar's description, and whether the bar is there.
void expect_shows(const PasswordStrengthMeter& meter, const QString& word, const QString& why) {
    EXPECT_EQ(meter.word_label->text(), word) << why.toStdString();
    EXPECT_EQ(meter.bar->accessibleDescription(), word) << why.toStdString();
    // isVisibleTo asks whether the bar would show if the meter did, so the answer does not depend
    // on the window being on screen. An empty word must go with a hidden bar.
    EXPECT_EQ(meter.bar->isVisibleTo(&meter), !word.isEmpty()) << why.toStdString();
}

TEST_F(PasswordStrengthMeters, TheWordAndBarFollowTheFieldAsTheUserTypes) {
    QWidget holder;
    auto* field = new QLineEdit(&holder);
    field->setEchoMode(QLineEdit::Password);
    auto* meter = new PasswordStrengthMeter(field, &holder);
    auto* column = new QVBoxLayout(&holder);
    column->addWidget(field);
    column->addWidget(meter);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    expect_shows(*meter, "", "a new field");
    EXPECT_EQ(meter->bar->accessibleName(), "Password strength");
    // The page lays the meter out by its size hint: a hint that changed would move what is below.
    const QSize hint = meter->sizeHint();

    // A pasted page: only its first characters, a single repeated letter, are estimated.
    const QString pasted =
        QString(100, 'a') + QString::fromLatin1("7Hq!vR2#Lm9@xT4$wP6&").repeated(500);
    // The typed cases climb from the lowest band to the highest, which the fill check in the loop
    // relies on. The pasted text has 100 + 20 * 500 = 10100 characters and must still be Poor,
    // because its strong part comes after the repeated letter.
    const struct {
        QString text;
        QString word;
    } cases[] = {
        {"hunter2", "Poor"},
        {"Tr0ub4dor&3", "Weak"},
        {"correct horse battery staple", "Good"},
        {"7Hq!vR2#Lm9@xT4$wP6&", "Excellent"},
        {pasted, "Poor"},
    };
    // Starting at 0 also demands that the first band, Poor, fills some of the bar.
    int previous_fill = 0;
    for (const auto& c : cases) {
        field->clear();
        QTest::keyClicks(field, c.text.left(40));
        // Typing thousands of keys one by one would be slow, so a long text is typed up to 40
        // characters and then replaced as a whole, as a paste would do.
        if (c.text.size() > 40) field->setText(c.text);  // pasted
        expect_shows(*meter, c.word, c.text.left(40));
        EXPECT_EQ(meter->sizeHint(), hint) << "the page must not move";
        // The pasted case falls back to Poor after Excellent, so it must stay out of the growing
        // sequence.
        if (c.text.size() <= 40) {
            EXPECT_GT(meter->bar->value(), previous_fill) << "the bar grows with the band";
            previous_fill = meter->bar->value();
        }
    }

    // Emptied through the keyboard as a user would do it, where the loop above used clear().
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(field->text().isEmpty());
    expect_shows(*meter, "", "an emptied field");
    EXPECT_EQ(meter->sizeHint(), hint) << "the page must not move";
}

// The Encrypt page and the Key Password of Generate Keys carry a meter right under their password
// field, shown while that field is; the Decrypt page has none.
TEST_F(PasswordStrengthMeters, MetersSitUnderTheEncryptAndKeyPasswordFieldsOnly) {
    auto window = open_window_on(&MainWindow::encrypt_tab, {ORVANE_PLUGIN_BUILD_DIR});
    EncryptTab& enc = *window->encrypt_tab;
    ASSERT_NE(enc.password_strength_meter, nullptr);
    EXPECT_EQ(enc.password_strength_meter->objectName(), "PasswordStrengthMeter");
    const auto [password_row, password_column] = cell_of(enc, enc.password_entry);
    // Same column, next row: a password field in cell (3, 1) needs its meter in (4, 1).
    EXPECT_EQ(cell_of(enc, enc.password_strength_meter),
              std::make_pair(password_row + 1, password_column));
    QTest::keyClicks(enc.password_entry, "hunter2");
    expect_shows(*enc.password_strength_meter, "Poor", "Encrypt page");
    // The meter has to vanish with the password field when a key file is chosen, and come back
    // with it.
    enc.key_file_radio_button->setChecked(true);
    EXPECT_FALSE(enc.password_strength_meter->isVisible());
    enc.password_radio_button->setChecked(true);
    EXPECT_TRUE(enc.password_strength_meter->isVisible());

    window->show_page(window->decrypt_tab);
    // findChildren searches the whole page by type, so a meter nested at any depth would be found.
    EXPECT_TRUE(window->decrypt_tab->findChildren<PasswordStrengthMeter*>().isEmpty());

    window->show_page(window->generate_keys_tab);
    GenerateKeysTab& keys = *window->generate_keys_tab;
    PasswordStrengthMeter* meter = keys.rsa_password_strength_meter;
    EXPECT_EQ(meter->objectName(), "PasswordStrengthMeter");
    const auto [key_row, key_column] = cell_of(keys, keys.rsa_password_entry);
    EXPECT_EQ(cell_of(keys, meter), std::make_pair(key_row + 1, key_column));
    // The key password belongs to RSA keys, so the algorithm is set before the meter is expected
    // on screen.
    keys.algo_dropdown->setCurrentText("RSA");
    EXPECT_TRUE(meter->isVisible());
    QTest::keyClicks(keys.rsa_password_entry, "correct horse battery staple");
    expect_shows(*meter, "Good", "Generate Keys page");
    keys.algo_dropdown->setCurrentText("AES-256-CBC");
    EXPECT_FALSE(meter->isVisible()) << "no key password for a symmetric key";
}

// The meter only informs: a Poor password encrypts like any other.
TEST_F(PasswordStrengthMeters, APoorPasswordStillEncrypts) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "guessable");
    auto window = open_window_on(&MainWindow::encrypt_tab, {ORVANE_PLUGIN_BUILD_DIR});
    EncryptTab& enc = *window->encrypt_tab;
    enc.input_path_entry->setText(QString::fromStdString((dir / "in").string()));
    enc.output_path_entry->setText(QString::fromStdString((dir / "out").string()));
    QTest::keyClicks(enc.password_entry, "1234");
    QTest::keyClicks(enc.confirm_password_entry, "1234");
    expect_shows(*enc.password_strength_meter, "Poor", "before the job");
    enc.action_button->click();
    // The job reports back through the event loop, which qWaitFor keeps running; a plain sleep
    // would leave the page busy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !enc.is_running(); }, 120000));
    // back() on an empty list is undefined, so the test stops here when no dialog was shown.
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, "1 file(s) encrypted successfully!");
    EXPECT_TRUE(fs::exists(dir / "out" / "a.txt.enc"));
}

}  // namespace
}  // namespace orvane
