/*
 * Checks which language the window picks from the locale variables or the settings file, and that
 * its texts then appear in it. Most tests read real widgets: walk() writes a settings file, opens
 * a window and lets walk_open() pass through the tabs, where collect() records the visible texts
 * with their positions and lists those too wide for their widget. An English walk is the baseline
 * for the translations. Entries are paired by index, so two walks must meet the same widgets in
 * the same order; by_place() loosens that for a window whose language changes while it is open.
 */
#include "gui/language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/localization.h"
#include "gui/catalogue_texts.h"
#include "gui/log_viewer.h"
#include "gui/main_window.h"
#include "gui/pages/encrypt_tab.h"
#include "gui/pages/settings_tab.h"
#include "gui/pages/whats_new_tab.h"
#include "gui_fixture.h"
#include "page_helpers.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::open_window_on;

// The languages compared with the English baseline. stays() looks each up in SHARED with at(), so
// a code added here needs an entry there too, or the lookup throws.
const char* const TRANSLATIONS[] = {"de", "es", "fr", "pt_BR", "ja", "zh_CN"};

// Sets the locale variables for one case and puts back the test's own afterwards.
class LocaleVariables {
public:
    // An empty string stands for a variable that is unset, so a null pointer must not be passed:
    // set() reads the first character.
    LocaleVariables(const char* language, const char* lc_all, const char* lc_messages,
                    const char* lang) {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            // The value is copied into a string because the pointer from getenv() may not outlive
            // the setenv() and unsetenv() calls below.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        set("LANGUAGE", language);
        set("LC_ALL", lc_all);
        set("LC_MESSAGES", lc_messages);
        set("LANG", lang);
    }
    ~LocaleVariables() {
        // A variable that was absent was saved as nullopt; it goes back as "", which set() turns
        // into unsetenv().
        for (const auto& [name, value] : saved_) set(name.c_str(), value ? value->c_str() : "");
    }
    // A copy would restore the variables a second time when destroyed, possibly in the middle of
    // another case.
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    static void set(const char* name, const char* value) {
        if (*value == '\0') {
            unsetenv(name);
        } else {
            // The 1 makes setenv() replace a value that is already there.
            setenv(name, value, 1);
        }
    }
    static constexpr const char* NAMES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(WindowLanguage, SystemDefaultFollowsTheStartLocaleAsGettextReadsIt) {
    struct Case {
        const char* language;
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* expected;
    };
    // The rows show the order of precedence: LC_ALL over LC_MESSAGES over LANG, with LANGUAGE
    // consulted first unless the resulting locale is C or unset. LANGUAGE is a list: "sv:pt_BR:de"
    // passes over sv, which has no translation, and gives pt_BR, while "sv" alone falls back to
    // LANG. A region without its own translation may share another's, as pt_PT does with pt_BR,
    // but zh_TW gives English rather than zh_CN.
    const Case cases[] = {
        {"", "", "", "", "en"},
        {"", "", "", "C", "en"},
        {"", "", "", "C.UTF-8", "en"},
        {"", "", "", "de_DE.UTF-8", "de"},
        {"", "", "", "de_AT", "de"},
        {"", "", "", "fr_CA.UTF-8@euro", "fr"},
        {"", "", "", "pt_PT.UTF-8", "pt_BR"},
        {"", "", "", "zh_CN.UTF-8", "zh_CN"},
        {"", "", "", "zh_SG", "zh_CN"},
        {"", "", "", "zh_TW.UTF-8", "en"},
        {"", "", "", "ru_RU.UTF-8", "en"},
        {"", "", "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        {"", "ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "ja"},
        {"", "C", "", "de_DE.UTF-8", "en"},
        {"es:de", "", "", "de_DE.UTF-8", "es"},
        {"sv:pt_BR:de", "", "", "en_US.UTF-8", "pt_BR"},
        {"sv", "", "", "de_DE.UTF-8", "de"},
        {"de", "", "", "C.UTF-8", "en"},  // a C locale ignores LANGUAGE
        {"de", "", "", "", "en"},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the test's own variables are back before the next
        // case sets its own.
        const LocaleVariables locale(c.language, c.lc_all, c.lc_messages, c.lang);
        EXPECT_EQ(system_window_language().toStdString(), c.expected)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lc_all
            << " LC_MESSAGES=" << c.lc_messages << " LANG=" << c.lang;
    }
    EXPECT_EQ(window_language_for("de"), "de");
    // The loop's variables are gone by now, so this expects the locale of the test run itself to
    // lead to English.
    EXPECT_EQ(window_language_for("system"), "en");
    EXPECT_EQ(window_language_for("nonsense"), "en");
}

TEST(WindowLanguage, TheMarkedTextsAreTheCataloguesWindowTexts) {
    // Sets give the sorted ranges that std::set_difference requires, and a text used under several
    // keys counts once.
    std::set<std::string> marked;
    for (const char* text : catalogue_window_texts()) marked.insert(text);
    std::set<std::string> catalogue;
    for (const auto& [key, text] : loc().default_english_translations->entries()) {
        // Keys starting with "cli_" are left out, so a command line text that is also marked for
        // the window would show up as stale unless another key has it.
        if (!key.starts_with("cli_")) catalogue.insert(text);
    }
    std::vector<std::string> unmarked;
    // The difference is taken in both directions. With a catalogue of A and B and marked texts B
    // and C, A ends up in unmarked and C in stale.
    std::set_difference(catalogue.begin(), catalogue.end(), marked.begin(), marked.end(),
                        std::back_inserter(unmarked));
    std::vector<std::string> stale;
    std::set_difference(marked.begin(), marked.end(), catalogue.begin(), catalogue.end(),
                        std::back_inserter(stale));
    EXPECT_EQ(unmarked, std::vector<std::string>{}) << "catalogue texts lupdate cannot find";
    EXPECT_EQ(stale, std::vector<std::string>{}) << "marked texts the catalogue no longer has";
}

// One text the window shows: where (page, widget in creation order, which text) and what.
struct ShownText {
    // Built by collect(), for example "page0/QLabel#title[12].text": page, class, object name,
    // position and which of the widget's texts it is.
    std::string where;
    QString text;
};

bool fits(const QWidget* widget, const QString& text) {
    // Only the width is judged; a widget at least as wide as its size hint shows its text whole.
    if (widget->sizeHint().width() <= widget->width()) return true;
    // Elided on purpose: the whole text is in the tooltip.
    return !widget->toolTip().isEmpty() && widget->toolTip().contains(text);
}

// Every text of the visible widgets under `root`, and the labels, buttons and check boxes whose
// text does not fit the width they were given.
void collect(QWidget* root, const std::string& page, std::vector<ShownText>& texts,
             std::vector<std::string>& clipped) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() returns descendants only, so the root has to be added for its own texts to
    // count.
    widgets.prepend(root);
    int index = 0;
    for (QWidget* widget : widgets) {
        // Counted before the visibility check, so hidden widgets use up a number too and a
        // widget's number does not depend on which others are showing.
        ++index;
        // Widgets on tabs that are not current are not visible, so a call sees the current page
        // and the window around it.
        if (!widget->isVisible()) continue;
        const std::string where = page + "/" + widget->metaObject()->className() + "#" +
                                  widget->objectName().toStdString() + "[" + std::to_string(index) +
                                  "]";
        const auto add = [&](const char* what, const QString& text) {
            // Empty texts are dropped. A translation that came out empty therefore shortens the
            // list, which the callers notice by comparing sizes.
            if (!text.isEmpty()) texts.push_back({where + "." + what, text});
        };
        add("toolTip", widget->toolTip());
        add("accessibleName", widget->accessibleName());
        add("accessibleDescription", widget->accessibleDescription());
        QString own;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            own = label->text();
            add("text", own);
            // The size hint of a wrapping label does not tell whether its text fits, and a label
            // with a pixmap shows no text, so both are left out of the width check.
            if (!label->wordWrap() && label->pixmap().isNull() && !own.isEmpty() &&
                !fits(label, own)) {
                clipped.push_back(where + " \"" + own.toStdString() + "\"");
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // Check boxes arrive here as well, since QCheckBox derives from QAbstractButton.
            own = button->text();
            add("text", own);
            if (!own.isEmpty() && !fits(button, own)) {
                clipped.push_back(where + " \"" + own.toStdString() + "\"");
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            add("title", group->title());
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            add("placeholder", line->placeholderText());
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i) {
                add(("item" + std::to_string(i)).c_str(), box->itemText(i));
            }
            // A box is as wide as its longest item asks: a new box with the same items says how
            // wide that is (the box itself may remember the width of earlier words).
            QComboBox fresh(box->parentWidget());
            // The new box has the same parent so that it inherits the same style sheet and font.
            // Being a local object it leaves the parent again at the end of this branch, and the
            // widget list was taken before it existed, so it is not collected itself.
            for (int i = 0; i < box->count(); ++i) fresh.addItem(box->itemText(i));
            // A widget that has not been shown is not yet polished; without this the size hint
            // could ignore the style sheet.
            fresh.ensurePolished();
            if (box->count() > 0 && box->width() < fresh.sizeHint().width()) {
                clipped.push_back(where + " \"" + box->currentText().toStdString() + "\"");
            }
        } else if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
            // Plain text, so that a difference in markup alone does not count as a translation.
            add("content", edit->toPlainText());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(("tab" + std::to_string(i)).c_str(), tabs->tabText(i));
            }
        }
        // Headers are read from the model, not the header view. A view without a model has none to
        // read.
        if (auto* table = qobject_cast<QTableView*>(widget); table && table->model()) {
            for (int i = 0; i < table->model()->columnCount(); ++i) {
                add(("header" + std::to_string(i)).c_str(),
                    table->model()->headerData(i, Qt::Horizontal).toString());
            }
        }
    }
}

class WindowInLanguage : public testing::GuiTest {
protected:
    // Every page in turn, the release notes open, and the texts the window shows on each, with
    // those that do not fit.
    void walk(const std::string& language, std::vector<ShownText>& texts,
              std::vector<std::string>& clipped) {
        // Has to be written before the window opens, because the window takes its language from
        // the settings at the start. For "de" the pieces join to {"language": "de"}.
        write_settings_text(R"({"language": ")" + language + R"("})");
        const auto window = open_window_on(&MainWindow::encrypt_tab);
        walk_open(*window, texts, clipped);
    }

    // Works on a window that is already open and may be called again on it. Results are appended
    // to both lists, so callers pass empty ones.
    static void walk_open(MainWindow& window, std::vector<ShownText>& texts,
                          std::vector<std::string>& clipped) {
        // The strength meter shows its word once there is a password.
        window.encrypt_tab->password_entry->setText("correct horse");
        texts.push_back({"window.title", window.windowTitle()});
        for (int page = 0; page < window.tab_widget->count(); ++page) {
            window.switch_tab(page);
            QWidget* shown = window.tab_widget->currentWidget();
            if (auto* notes = qobject_cast<WhatsNewTab*>(shown)) {
                // Toggling notes that are already open would close them, which matters when the
                // same window is walked more than once.
                if (!notes->is_expanded) notes->toggle_content_visibility();
            }
            // Lets the layout settle after the switch; the widths that collect() measures would
            // otherwise be stale.
            QCoreApplication::processEvents();
            // The whole window is collected, not just the page, so the tab titles and other
            // surroundings are recorded again for each page.
            collect(&window, "page" + std::to_string(page), texts, clipped);
        }
    }

    // The boxes and choosers a few plain actions bring up, as the script answered them.
    std::vector<ShownDialog> dialogs_shown(const std::string& language) {
        // With confirm_on_exit set, close() asks a question, which gives one more box to compare.
        write_settings_text(R"({"language": ")" + language + R"(", "confirm_on_exit": true})");
        // The fixture's record keeps the dialogs of earlier calls, so the count marks where this
        // call's own begin.
        const std::size_t before = dialogs.shown().size();
        dialogs.queue_answer(QMessageBox::No);
        const auto window = open_window_on(&MainWindow::encrypt_tab);
        window->encrypt_tab->start_operation();  // nothing filled in
        window->encrypt_tab->browse_input();
        window->encrypt_tab->browse_key_file();
        window->encrypt_tab->browse_output();
        window->log_viewer->export_logs();
        window->close();  // asks, and is told No
        return {dialogs.shown().begin() + static_cast<std::ptrdiff_t>(before),
                dialogs.shown().end()};
    }
};

// Texts that read the same in a language: names, numbers, and words that language shares.
bool stays(const std::string& language, const QString& text) {
    // Matched as whole texts, so a sentence that merely contains one of these names must still be
    // translated.
    static const std::set<QString> NAMES = {"Orvane Encryptor Suite",
                                            "GitHub",
                                            "Gzip",
                                            "Bzip2",
                                            "LZMA",
                                            "AES",
                                            "RSA",
                                            "Fernet",
                                            "OK",
                                            "Segoe UI",
                                            "Arial",
                                            "Verdana",
                                            "Tahoma",
                                            "Courier New",
                                            "SF Pro Display"};
    // Japanese and Chinese share no words with English here but still need their empty sets, since
    // at() throws for a missing key.
    static const std::map<std::string, std::set<QString>> SHARED = {
        {"de", {"Plugins", "INFO", QStringLiteral("Version: ") + APP_VERSION}},
        {"es", {"INFO", "ERROR", "Error"}},
        {"fr", {"Type", "Actions", "Message", "Excellent", "INFO"}},
        {"pt_BR", {"Plugins", "INFO"}},
        {"ja", {}},
        {"zh_CN", {}},
    };
    if (NAMES.contains(text) || SHARED.at(language).contains(text)) return true;
    // The language chooser lists languages by their own names, such as "Deutsch", whatever the
    // window's language.
    for (const WindowLanguage& own : window_languages()) {
        if (text == QString::fromUtf8(own.own_name)) return true;
    }
    // Numbers and paths carry no words.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

TEST_F(WindowInLanguage, EveryPageShowsItsTextsTranslatedAndUnclipped) {
    std::vector<ShownText> english;
    std::vector<std::string> clipped_in_english;
    walk("en", english, clipped_in_english);
    EXPECT_EQ(clipped_in_english, std::vector<std::string>{});
    // Without a floor, a walk that collected almost nothing would let the comparisons below pass
    // without checking anything.
    ASSERT_GT(english.size(), 100u);

    for (const char* language : TRANSLATIONS) {
        SCOPED_TRACE(language);
        std::vector<ShownText> shown;
        std::vector<std::string> clipped;
        walk(language, shown, clipped);
        EXPECT_EQ(clipped, std::vector<std::string>{});
        // The loop below pairs texts by index, so a differing count must stop the test before it
        // reads past the end.
        ASSERT_EQ(shown.size(), english.size());
        std::vector<std::string> untranslated;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Equal counts could still hide one text missing and another added; the positions have
            // to agree before the texts can be compared.
            ASSERT_EQ(shown[i].where, english[i].where);
            if (shown[i].text == english[i].text && !stays(language, shown[i].text)) {
                untranslated.push_back(shown[i].where + " \"" + shown[i].text.toStdString() + "\"");
            }
        }
        EXPECT_EQ(untranslated, std::vector<std::string>{});
    }
}

TEST_F(WindowInLanguage, BoxesChoosersAndQtsOwnButtonsSpeakTheLanguage) {
    const std::vector<ShownDialog> english = dialogs_shown("en");
    // The six actions in dialogs_shown() are expected to bring up six dialogs in all; the fixed
    // count keeps an empty list from passing.
    ASSERT_EQ(english.size(), 6u);
    // translate() returns its source text when no translation is installed. This shows that
    // English leaves it so, which gives the unequal checks below their meaning.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");

    for (const char* language : TRANSLATIONS) {
        SCOPED_TRACE(language);
        const std::vector<ShownDialog> shown = dialogs_shown(language);
        ASSERT_EQ(shown.size(), english.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].kind, english[i].kind) << i;
            // Not every dialog has all three texts: a box has no file filter, for instance. What
            // is empty in English is empty in the translation too, so demanding a difference there
            // would fail.
            if (!english[i].title.isEmpty()) {
                EXPECT_NE(shown[i].title, english[i].title) << i;
            }
            if (!english[i].text.isEmpty()) {
                EXPECT_NE(shown[i].text, english[i].text) << i;
            }
            if (!english[i].filter.isEmpty()) {
                EXPECT_NE(shown[i].filter, english[i].filter) << i;
            }
        }
        // Qt's own texts come from Qt's translations of the same language.
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    }
}

// The texts keyed by page, widget kind and name, and their order among those alike, rather than by
// the widget's place among all: a page built when first shown comes later in a window that showed
// it earlier.
std::vector<ShownText> by_place(const std::vector<ShownText>& texts) {
    std::map<std::string, int> seen;
    std::vector<ShownText> placed;
    for (const ShownText& text : texts) {
        // Two unnamed labels at "page0/QLabel#[7].text" and "page0/QLabel#[12].text" both become
        // "page0/QLabel#.text", and the counter then makes them "…#0" and "…#1" in the order they
        // were met.
        const std::string where = std::regex_replace(text.where, std::regex(R"(\[\d+\])"), "");
        placed.push_back({where + "#" + std::to_string(seen[where]++), text.text});
    }
    // The counter makes the keys unique, so the result does not depend on how std::sort treats
    // equals. "#10" sorts before "#2", which does no harm as both lists are sorted alike.
    std::sort(placed.begin(), placed.end(),
              [](const ShownText& a, const ShownText& b) { return a.where < b.where; });
    return placed;
}

// A language chosen in Settings shows at once on every page, exactly as a start in that language
// shows it, and going back to English gives back the English window.
TEST_F(WindowInLanguage, ChoosingALanguageShowsEveryPageAsAStartInItWould) {
    std::map<std::string, std::vector<ShownText>> started;
    for (const char* language : {"en", "de", "ja"}) {
        std::vector<std::string> clipped;
        // Each baseline comes from a window of its own, started in that language.
        walk(language, started[language], clipped);
    }
    // The last walk left "ja" in the settings, and the window that stays open has to start in
    // English.
    write_settings_text(R"({"language": "en"})");
    const auto window = open_window_on(&MainWindow::encrypt_tab);
    // English comes last, so the way back from a translation is covered as well.
    for (const char* language : {"de", "ja", "en"}) {
        SCOPED_TRACE(language);
        window->switch_tab(window->tab_widget->indexOf(window->settings_tab));
        QComboBox* box = window->settings_tab->language_dropdown;
        // Found by the language code stored with the item, so neither the order of the rows nor
        // the shown names matter.
        box->setCurrentIndex(box->findData(language));
        QCoreApplication::processEvents();  // the LanguageChange
        std::vector<ShownText> shown;
        std::vector<std::string> clipped;
        walk_open(*window, shown, clipped);
        EXPECT_EQ(clipped, std::vector<std::string>{});
        const std::vector<ShownText> now = by_place(shown);
        const std::vector<ShownText> expected = by_place(started[language]);
        ASSERT_EQ(now.size(), expected.size());
        std::vector<std::string> differing;
        for (std::size_t i = 0; i < now.size(); ++i) {
            // The place is compared too, because one extra text would shift those after it and
            // pair unrelated widgets.
            if (now[i].where != expected[i].where || now[i].text != expected[i].text) {
                differing.push_back(now[i].where + " \"" + now[i].text.toStdString() +
                                    "\" where a start shows \"" + expected[i].text.toStdString() +
                                    "\"");
            }
        }
        std::string listed;
        for (const std::string& line : differing) listed += "\n  " + line;
        EXPECT_TRUE(differing.empty()) << differing.size() << " texts differ:" << listed;
    }
}

TEST_F(WindowInLanguage, ChoosingALanguageInSettingsShowsItAndARestartKeepsIt) {
    {
        // The block ends this window before the next opens, so the second can know the choice only
        // from the saved settings.
        const auto window = open_window_on(&MainWindow::settings_tab);
        QComboBox* box = window->settings_tab->language_dropdown;
        ASSERT_TRUE(box->isEnabled());
        EXPECT_EQ(
            testing::items_of(box),
            (std::vector<std::string>{"System Default", "English", "Deutsch", "Español", "Français",
                                      "Português (Brasil)", "日本語", "简体中文"}));
        EXPECT_EQ(box->currentData().toString(), "system");
        EXPECT_EQ(window->tab_buttons[0]->text(), "Encrypt");

        box->setCurrentIndex(box->findData("de"));
        QCoreApplication::processEvents();  // the LanguageChange
        EXPECT_EQ(window->tab_buttons[0]->text(), "Verschlüsseln");
        EXPECT_EQ(window->tab_widget->tabText(6), "Über");
        EXPECT_EQ(window->encrypt_tab->action_button->text(), "Datei(en) verschlüsseln");
        // Qt's own button text changes along with the window's texts.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
        // The second block depends on this call, which writes the choice to the settings file.
        ASSERT_TRUE(window->save_settings());
    }
    {
        const auto window = open_window_on(&MainWindow::settings_tab);
        EXPECT_EQ(window->settings_tab->language_dropdown->currentData().toString(), "de");
        EXPECT_EQ(window->settings_tab->language_label->text(), "Sprache:");
        EXPECT_EQ(window->encrypt_tab->input_label->text(), "Eingabedatei/-ordner:");

        // Back to the start locale's language, which is English here.
        QComboBox* box = window->settings_tab->language_dropdown;
        box->setCurrentIndex(box->findData("system"));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->tab_buttons[0]->text(), "Encrypt");
        EXPECT_EQ(window->encrypt_tab->input_label->text(), "Input File/Folder:");
        ASSERT_TRUE(window->save_settings());
    }
    // The file holds "system" rather than the "en" it led to, so a later start follows its locale
    // again.
    EXPECT_EQ(AppSettings::parse(testing::read_file(settings_file()))["language"], "system");
}

}  // namespace
}  // namespace orvane
