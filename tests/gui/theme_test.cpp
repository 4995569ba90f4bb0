/*
 * Tests the window's style sheets both as text and as drawn pixels. The text checks cut a sheet
 * into rules and declarations, so that the two looks and a chosen font can be held to the same
 * structure. The pixel checks grab styled widgets into images and count colours, since an image
 * that fails to load leaves no trace in the sheet's text. The last two tests put a log panel under
 * a WindowTheme and check the colours its entries get, also when the application's palette
 * changes.
 */
#include "gui/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/log_viewer.h"

namespace orvane {
namespace {

// The text opens with a line break and ends in a blank, so the attributes can be appended
// directly. The decoded constants are compared character for character, so both matter.
const std::string SVG_HEAD =
    "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" ";
// COLOUR is a placeholder that stroked() fills in.
const std::string STROKED =
    "fill=\"none\" stroke=\"COLOUR\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\">";

// Builds the expected text of an outlined icon by swapping the placeholder in a copy of STROKED;
// the 6 is the length of "COLOUR".
std::string stroked(const std::string& colour, const std::string& body) {
    std::string attributes = STROKED;
    attributes.replace(attributes.find("COLOUR"), 6, colour);
    return SVG_HEAD + attributes + body + "</svg>\n";
}

std::string decoded(const QString& base64) {
    // With this option a bad character yields an empty result. The default would skip it and could
    // hide a damaged constant.
    return QByteArray::fromBase64(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors)
        .toStdString();
}

TEST(Theme, IconConstantsDecodeToTheColouredSvgTexts) {
    struct Case {
        const char* name;
        const QString& constant;
        std::string svg;
    };
    const Case cases[] = {
        {"COMBOBOX_ARROW_SVG", COMBOBOX_ARROW_SVG,
         stroked("#757575", "<path d=\"m6 9 6 6 6-6\"/>")},
        {"CHEVRON_UP_SVG", CHEVRON_UP_SVG, stroked("#757575", "<path d=\"m18 15-6-6-6 6\"/>")},
        {"SIDEBAR_TOGGLE_SVG", SIDEBAR_TOGGLE_SVG,
         stroked("#FFFFFF",
                 "<line x1=\"4\" x2=\"20\" y1=\"12\" y2=\"12\"/><line x1=\"4\" x2=\"20\" y1=\"6\" "
                 "y2=\"6\"/><line x1=\"4\" x2=\"20\" y1=\"18\" y2=\"18\"/>")},
        {"MAIL_SVG", MAIL_SVG,
         stroked("#495057",
                 "<rect width=\"20\" height=\"16\" x=\"2\" y=\"4\" rx=\"2\"/><path d=\"m22 7-8.97 "
                 "5.7a1.94 1.94 0 0 1-2.06 0L2 7\"/>")},
    };
    for (const auto& c : cases) {
        // The first check pins the exact text, the second that the text can be made into an icon;
        // neither implies the other.
        EXPECT_EQ(decoded(c.constant), c.svg) << c.name;
        EXPECT_FALSE(icon_from_svg_base64(c.constant).isNull()) << c.name;
    }

    // The mark's outline is our own; its frame and paint are fixed.
    const std::string github = decoded(GITHUB_SVG);
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(github.rfind(SVG_HEAD + "fill=\"#495057\"><path ", 0), 0u) << github;
    // The ten characters end the path and the drawing, so nothing may follow the path element.
    EXPECT_EQ(github.substr(github.size() - 10), "\"/></svg>\n");
    EXPECT_EQ(github.find("stroke"), std::string::npos);
    // Searching again from one past the first hit must find nothing: one path, and below one use
    // of the colour. The check of the opening has already shown that each occurs once.
    EXPECT_EQ(github.find("<path", github.find("<path") + 1), std::string::npos);
    EXPECT_EQ(github.find("#495057", github.find("#495057") + 1), std::string::npos);
    EXPECT_FALSE(icon_from_svg_base64(GITHUB_SVG).isNull());
}

// The stylesheet's rules as (selector, declarations) with blanks and line breaks collapsed.
std::vector<std::pair<std::string, std::string>> rules_of(QString stylesheet) {
    // Comments go first, otherwise the text of one standing before a rule would be captured as
    // part of its selector.
    stylesheet.remove(QRegularExpression(R"(/\*.*?\*/)"));
    std::vector<std::pair<std::string, std::string>> rules;
    // A run without braces, then a body without braces, which is enough because style sheet rules
    // do not nest. "QLabel { color: red; }" gives "QLabel" and "color: red;".
    const QRegularExpression rule(R"(([^{}]+)\{([^{}]*)\})");
    for (auto it = rule.globalMatch(stylesheet); it.hasNext();) {
        const auto match = it.next();
        // simplified() trims the ends and turns inner runs of blanks into one, so layout does not
        // count in comparisons.
        rules.emplace_back(match.captured(1).simplified().toStdString(),
                           match.captured(2).simplified().toStdString());
    }
    return rules;
}

// The declarations of a rule as (property, value), in order.
std::vector<std::pair<std::string, std::string>> declarations_of(const std::string& rule) {
    std::vector<std::pair<std::string, std::string>> declarations;
    for (const QString& item : QString::fromStdString(rule).split(';', Qt::SkipEmptyParts)) {
        // Splits at the first colon only, since values hold colons too: "image:
        // url(:/theme/a.svg)" becomes "image" and "url(:/theme/a.svg)".
        const qsizetype colon = item.indexOf(':');
        if (colon < 0) continue;
        declarations.emplace_back(item.left(colon).trimmed().toStdString(),
                                  item.mid(colon + 1).trimmed().toStdString());
    }
    return declarations;
}

// Qt's complaints while `sheet` styles a window with a widget of each kind the pages use.
std::vector<std::string> complaints_styling(const QString& sheet) {
    // Static because a message handler is a plain function pointer and its lambda can capture
    // nothing. It outlives the call, so it is cleared each time.
    static std::vector<std::string> heard;
    heard.clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            heard.push_back(text.toStdString());
        });
    {
        // The inner block destroys the window before the old handler returns, so messages from its
        // destruction are heard as well.
        QMainWindow window;
        auto* page = new QWidget(&window);
        // The parent owns each widget, so none needs to be kept or deleted here.
        new QComboBox(page);
        new QLineEdit(page);
        new QPushButton("Go", page);
        new QCheckBox("Check", page);
        new QProgressBar(page);
        new QTableWidget(2, 2, page);
        new QSlider(Qt::Horizontal, page);
        new QLabel("Label", page);
        window.setCentralWidget(page);
        window.setStyleSheet(sheet);
        window.resize(400, 300);
        // Grabbing renders the window without showing it, which makes Qt apply the sheet to each
        // widget and paint it.
        window.grab();
    }
    // The handler is global to the process; left in place it would swallow the messages of later
    // tests.
    qInstallMessageHandler(previous);
    return heard;
}

TEST(Theme, TheStylesheetParsesWithoutAComplaint) {
    // Comparing with an empty list, where empty() would do, makes a failure print the complaints
    // themselves.
    EXPECT_EQ(complaints_styling(BLACK_AND_WHITE_STYLESHEET), std::vector<std::string>{});
    EXPECT_EQ(complaints_styling(stylesheet_of(Look::Dark)), std::vector<std::string>{});
    EXPECT_EQ(complaints_styling(stylesheet_for_font(QString::fromUtf8("Noto Sans 日本語"))),
              std::vector<std::string>{});
    // The check hears a broken sheet.
    EXPECT_FALSE(complaints_styling(BLACK_AND_WHITE_STYLESHEET + "\nQLabel { color: ").empty());
}

TEST(Theme, AChosenFontChangesOnlyTheFirstFamilyOfTheGeneralRule) {
    struct Case {
        QString chosen;
        std::string family;  // as the rule names it
    };
    const Case cases[] = {
        {"Courier New", "'Courier New'"},
        {"SF Pro Display", "'SF Pro Display'"},
        {"Segoe UI", "'Segoe UI'"},
        {QString::fromUtf8("Noto Sans 日本語"), "'Noto Sans 日本語'"},
        // Nothing that could end the quoted name early or escape out of it.
        {"O'Neil \"Serif\"\\", "'ONeil Serif'"},
        {"Bad\nName", "'BadName'"},
        {"", "'Segoe UI'"},
        {"'\"", "'Segoe UI'"},
    };
    const auto plain = rules_of(BLACK_AND_WHITE_STYLESHEET);
    ASSERT_FALSE(plain.empty());
    // The tests below treat the first rule as the general one, so its place at the top is part of
    // what is checked.
    ASSERT_EQ(plain.front().first, "QWidget");
    const auto general = declarations_of(plain.front().second);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const QString sheet = stylesheet_for_font(c.chosen);
        const auto rules = rules_of(sheet);
        // Equal counts are needed before the comparisons below, which walk both lists in step and
        // would otherwise read past the shorter one.
        ASSERT_EQ(rules.size(), plain.size());
        // Every other rule stays as it is; so does every other declaration of the general rule.
        EXPECT_TRUE(std::equal(rules.begin() + 1, rules.end(), plain.begin() + 1));
        EXPECT_EQ(rules.front().first, "QWidget");
        const auto declarations = declarations_of(rules.front().second);
        ASSERT_EQ(declarations.size(), general.size());
        for (std::size_t i = 0; i < general.size(); ++i) {
            EXPECT_EQ(declarations[i].first, general[i].first);
            if (general[i].first != "font-family") {
                EXPECT_EQ(declarations[i].second, general[i].second);
                continue;
            }
            // The chosen family first, then the fallbacks the sheet names.
            const std::string& fallbacks = general[i].second;
            // Makes sure the unchanged sheet starts with the default family, since the next check
            // cuts that many characters off.
            EXPECT_EQ(fallbacks.rfind("'Segoe UI', ", 0), 0u) << fallbacks;
            // Only the first family is exchanged: for Courier New, "'Segoe UI', Arial, sans-serif"
            // must become "'Courier New', Arial, sans-serif".
            EXPECT_EQ(declarations[i].second,
                      c.family + fallbacks.substr(std::string("'Segoe UI'").size()));
        }
        // Apart from the name, not a character moves.
        QString back = sheet;
        // Putting the default name back must restore the sheet exactly. This also covers blanks
        // and comments, which rules_of throws away.
        back.replace("font-family: " + QString::fromStdString(c.family), "font-family: 'Segoe UI'");
        EXPECT_EQ(back, BLACK_AND_WHITE_STYLESHEET);
    }
}

// Whether any pixel of the image is not fully transparent.
bool draws_something(const QImage& image) {
    // A fixed format with an alpha channel lets images of different depths be read alike; an image
    // without transparency counts as drawn.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) > 0) return true;
        }
    }
    return false;
}

TEST(Theme, EveryImageTheStylesheetNamesIsAResourceThatRenders) {
    const QRegularExpression url(R"(url\(([^)]*)\))");
    QStringList paths;
    // Both looks are searched because the dark one names image files of its own.
    for (const Look look : {Look::Light, Look::Dark}) {
        for (auto it = url.globalMatch(stylesheet_of(look)); it.hasNext();) {
            paths.append(it.next().captured(1).trimmed());
        }
    }
    // Without a single path the loop below would pass without checking anything.
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // Compiled in, never a file that could be missing beside the program.
        EXPECT_TRUE(path.startsWith(":/")) << "not a resource";
        EXPECT_TRUE(QFile::exists(path));
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        // An image can load and still be fully transparent, which isNull() does not reveal.
        EXPECT_TRUE(draws_something(image)) << "an empty image";
        // The same file is drawn again through QIcon, at the 24 pixels the arrows use.
        EXPECT_TRUE(draws_something(QIcon(path).pixmap(24, 24).toImage()));
    }
}

// The pixels of `area` that differ from its most common colour: what is drawn on its background.
int marks_in(const QImage& image, const QRect& area) {
    // Counts how often each colour occurs; the most frequent one is taken for the background.
    std::map<QRgb, int> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++colours[image.pixel(x, y)];
    }
    // The area must hold at least one pixel: with none, max_element returns the end and reading it
    // is undefined. The caller therefore tests for an empty area first.
    const auto background =
        std::max_element(colours.begin(), colours.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    int marks = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Compares grey levels and ignores small steps such as the faint edges of smoothed
            // lines. #757575 on white differs by 255 - 117 = 138 and counts; a difference of 40
            // does not.
            if (std::abs(qGray(pixel) - qGray(background->first)) > 40) ++marks;
        }
    }
    return marks;
}

// A style sheet whose image cannot be loaded draws nothing in its place, silently: the arrows of
// the combo box and of the What's New toggle must show as marks where they belong, and fewer
// marks must be left once their image points at no file.
TEST(Theme, TheStylesheetDrawsItsArrows) {
    auto toggle = [](Qt::ArrowType arrow) {
        auto* button = new QToolButton;
        // The sheet picks this button out by its object name, so without it the toggle's rules
        // would not apply.
        button->setObjectName("WhatsNewToggle");
        button->setArrowType(arrow);
        return static_cast<QWidget*>(button);
    };
    // The combo box's arrow sits in its drop-down part; a toggle shows nothing but its arrow.
    const auto combo_arrow_area = [](QWidget* widget) {
        auto* combo = static_cast<QComboBox*>(widget);
        // Asks the style where the arrow goes. initFrom copies the widget's present size and
        // state, so the widget must be styled and resized before this is called.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxArrow, combo);
    };
    const auto whole = [](QWidget* widget) { return widget->rect(); };
    // One widget to draw: how to make it, where its arrow belongs, and the light look's image for
    // it. `make` returns a new widget without a parent, which the caller owns.
    struct Case {
        const char* widget;
        std::function<QWidget*()> make;
        std::function<QRect(QWidget*)> arrow_area;
        QString image;
    };
    const Case cases[] = {
        {"combo box",
         [] {
             auto* combo = new QComboBox;
             combo->addItem("AES-256-GCM");
             return static_cast<QWidget*>(combo);
         },
         combo_arrow_area, ":/theme/combobox_arrow.svg"},
        {"collapsed toggle", [&] { return toggle(Qt::DownArrow); }, whole,
         ":/theme/combobox_arrow.svg"},
        {"expanded toggle", [&] { return toggle(Qt::UpArrow); }, whole, ":/theme/chevron_up.svg"},
    };
    // The marks in the arrow's area, and the widget as drawn.
    const auto drawn = [](const Case& c, const QString& stylesheet) {
        // Each drawing gets a new widget, deleted on return, so nothing carries over from one
        // sheet to the next.
        const std::unique_ptr<QWidget> widget(c.make());
        widget->setStyleSheet(stylesheet);
        // The size is fixed so that two drawings of the same case can be compared pixel by pixel.
        widget->resize(200, 40);
        const QImage image = widget->grab().toImage();
        // Cutting the area to the image keeps marks_in from reading pixels outside it.
        const QRect area = c.arrow_area(widget.get()).intersected(image.rect());
        // An arrow area of no size gives 0 marks, which fails the check for 20 below.
        return std::pair{area.isEmpty() ? 0 : marks_in(image, area), image};
    };
    for (const Look look : {Look::Light, Look::Dark}) {
        const QString sheet = stylesheet_of(look);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.widget) + (look == Look::Dark ? ", dark" : ", light"));
            // The dark look draws the same chevrons in a lighter grey.
            const QString image =
                look == Look::Dark ? QString(c.image).replace(".svg", "_dark.svg") : c.image;
            // If the sheet did not name this image, the replacement below would change nothing and
            // both drawings would be the same.
            ASSERT_TRUE(sheet.contains(image));
            const auto [themed_marks, themed] = drawn(c, sheet);
            // The same sheet with the arrow's path pointing at nothing shows what is drawn without
            // the arrow.
            const auto [blank_marks, blank] =
                drawn(c, QString(sheet).replace(image, ":/theme/none.svg"));
            ASSERT_FALSE(themed.isNull());
            EXPECT_NE(themed, blank);
            // A chevron of 24 pixels leaves a few dozen marks at least.
            EXPECT_GE(themed_marks, 20);
            // Borders and edges may leave marks too, so the arrow must add its own: with 30 marks
            // in the blank drawing, at least 50 are needed.
            EXPECT_GE(themed_marks, blank_marks + 20) << blank_marks << " marks without the image";
        }
    }
}

TEST(Theme, TheLightLookKeepsTheColoursItAlwaysHad) {
    // A rule of each colour the light look uses, as the window has always been drawn.
    const std::pair<std::string, std::string> kept[] = {
        {"QWidget",
         "background-color: #F8F9FA; color: #212529; font-family: 'Segoe UI', Arial, "
         "sans-serif; font-size: 10.5pt; border: none;"},
        {"QPushButton",
         "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #FFFFFF, stop: 1 "
         "#F0F0F0); color: #212529; border: 1px solid #DEE2E6; padding: 10px 20px; "
         "border-radius: 10px; font-weight: bold;"},
        {"QPushButton:disabled",
         "background-color: #F8F9FA; color: #ADB5BD; border: 1px solid #E9ECEF;"},
        {"QComboBox::down-arrow",
         "image: url(:/theme/combobox_arrow.svg); width: 24px; height: 24px; padding-right: 5px;"},
        {"QCheckBox::indicator:checked", "background-color: #495057; border: 1px solid #495057;"},
        {"QTableWidget::item:selected", "background-color: #DEE2E6; color: #212529;"},
        {"QStatusBar", "background-color: #E9ECEF; color: #495057; border-top: 1px solid #DEE2E6;"},
        {"QToolButton#WhatsNewToggle:hover", "background-color: #E0E0E0;"},
        {"#SidebarToggleButton:hover", "background-color: #6c757d;"},
        {"#SidebarButton:checked", "background-color: #ADB5BD; color: white;"},
        {"#SidebarButton:selected", "background-color: #495057; color: white;"},
    };
    const auto rules = rules_of(BLACK_AND_WHITE_STYLESHEET);
    // The sample above covers a part of the sheet; the total notices a rule that was added or
    // removed.
    EXPECT_EQ(rules.size(), 56u);
    for (const auto& rule : kept) {
        // Selector and declarations are compared as one pair, so a changed order of properties
        // fails as a changed colour does.
        EXPECT_NE(std::find(rules.begin(), rules.end(), rule), rules.end()) << rule.first;
    }
    EXPECT_EQ(stylesheet_of(Look::Light), BLACK_AND_WHITE_STYLESHEET);
    // Without a look, the font function means the light one.
    EXPECT_EQ(stylesheet_for_font(Look::Light, "Arial"), stylesheet_for_font("Arial"));
}

TEST(Theme, BothLooksFillEveryNameOfTheOneSheet) {
    // Reads the sheet as it is stored, with its @names still in place, to learn which names the
    // palettes must supply.
    QFile file(":/theme/style.qss");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString named = QString::fromUtf8(file.readAll());
    const QRegularExpression name(R"(@([a-z_]+))");
    int names = 0;
    // Counts uses, so a name that occurs twice is checked and counted twice.
    for (auto it = name.globalMatch(named); it.hasNext(); ++names) {
        const QString used = it.next().captured(1);
        EXPECT_FALSE(palette_value(Look::Light, used).isEmpty()) << used.toStdString();
        EXPECT_FALSE(palette_value(Look::Dark, used).isEmpty()) << used.toStdString();
    }
    // Guards the loop: if the pattern stopped matching, it would run over nothing and pass.
    EXPECT_GT(names, 50);

    // The same rules and properties in the same order; only the values differ.
    const auto light = rules_of(stylesheet_of(Look::Light));
    const auto dark = rules_of(stylesheet_of(Look::Dark));
    ASSERT_EQ(dark.size(), light.size());
    int changed = 0;
    for (std::size_t i = 0; i < light.size(); ++i) {
        EXPECT_EQ(dark[i].first, light[i].first);
        const auto light_declarations = declarations_of(light[i].second);
        const auto dark_declarations = declarations_of(dark[i].second);
        // Stops at the first rule of unequal length, naming its selector, since the loop below
        // indexes both lists together.
        ASSERT_EQ(dark_declarations.size(), light_declarations.size()) << light[i].first;
        for (std::size_t k = 0; k < light_declarations.size(); ++k) {
            EXPECT_EQ(dark_declarations[k].first, light_declarations[k].first);
            if (dark_declarations[k].second != light_declarations[k].second) ++changed;
        }
    }
    // Two identical sheets would satisfy the checks above, so a good number of values must really
    // differ.
    EXPECT_GT(changed, 50);
    for (const Look look : {Look::Light, Look::Dark}) {
        // An @ left over would be a name that was not replaced by its value.
        EXPECT_FALSE(stylesheet_of(look).contains('@'));
    }
    // The dark look is dark: light text on dark grounds.
    EXPECT_LT(QColor(palette_value(Look::Dark, "window")).lightness(), 64);
    // Lightness runs from 0 to 255, so the grounds must lie in the darkest quarter and the text
    // near the top.
    EXPECT_LT(QColor(palette_value(Look::Dark, "surface")).lightness(), 64);
    EXPECT_GT(QColor(palette_value(Look::Dark, "text")).lightness(), 200);
}

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two colours.
double luminance(const QColor& colour) {
    // Turns a stored channel from 0 to 1 into linear light, along a straight line near black and a
    // power curve above it. The weights in the sum below add up to 1, so white has luminance 1.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The order of the two colours does not matter, as the lighter one always goes on top. White on
// black gives (1 + 0.05) / (0 + 0.05) = 21; the added 0.05 also keeps the divisor above zero.
double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The most common colour of an image: the background it is drawn on.
QColor most_common_colour(const QImage& image) {
    std::map<QRgb, int> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ++colours[image.pixel(x, y)];
    }
    // The image must not be empty, or there is no maximum to read. Of two equally common colours
    // the one with the lower pixel value wins, as the map is sorted by it.
    return QColor(
        std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
}

// The pixels of `area` within a small distance of `colour`.
int pixels_near(const QImage& image, const QRect& area, const QColor& colour) {
    int near = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel(image.pixel(x, y));
            // The three channel differences are added up, so smoothed pixels still count: off by 8
            // in each channel is 24 and near, off by 9 is 27 and not.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                24) {
                ++near;
            }
        }
    }
    return near;
}

TEST(Theme, EveryLogLevelStandsOutFromTheLogTableInBothLooks) {
    // The measure itself: black on white is 21 : 1, a colour on itself 1 : 1.
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast(QColor("#777777"), QColor("#777777")), 1.0, 1e-9);
    // This grey lies just above the 4.5 demanded below, so the measure is checked close to where
    // it decides.
    EXPECT_NEAR(contrast(QColor("#767676"), Qt::white), 4.54, 0.01);

    for (const auto& [theme, look] :
         {std::pair{"black_and_white", Look::Light}, std::pair{"dark", Look::Dark}}) {
        SCOPED_TRACE(theme);
        QWidget window;
        auto* panel = new LogViewer();
        (new QVBoxLayout(&window))->addWidget(panel);
        (new WindowTheme(&window))->apply(theme, "Segoe UI");
        window.resize(900, 400);
        window.show();
        // The table is grabbed as laid out in a shown window, so the test cannot go on without
        // one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QString levels[] = {"INFO", "WARNING", "ERROR"};
        for (const QString& level : levels) panel->append_log("An entry", level);
        // Lets pending events run, so the new rows are in the table before it is drawn.
        QApplication::processEvents();

        // The table's ground as drawn: mostly empty rows below three entries.
        QTableView* table = panel->log_table;
        // Grabs the viewport and not the whole table, because visualRect gives a cell's place in
        // viewport coordinates.
        const QImage drawn = table->viewport()->grab().toImage();
        const QColor ground = most_common_colour(drawn);
        EXPECT_EQ(ground, QColor(palette_value(look, "surface")));
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(levels[row].toStdString());
            // Rows stand in the order the entries were added, so the row number also picks the
            // level.
            const QModelIndex cell = table->model()->index(row, 1);
            const QColor colour = cell.data(Qt::ForegroundRole).value<QBrush>().color();
            // The model's colour must be the one of the look in use; whether it can be read is
            // checked next, against the ground as really drawn.
            EXPECT_EQ(colour, level_colour(look, levels[row]));
            EXPECT_GE(contrast(colour, ground), 4.5) << colour.name().toStdString();
            // The cell's text is drawn in that colour.
            EXPECT_GE(pixels_near(drawn, table->visualRect(cell), colour), 10);
        }
    }
}

TEST(Theme, FollowingTheSystemSwitchesWithTheDesktopsPalette) {
    // The palette belongs to the whole application, so it is kept to be put back after each case.
    const QPalette desktop = QApplication::palette();
    // The cases start from a light desktop; on a dark one their expected looks would not hold.
    ASSERT_FALSE(desktop_is_dark());
    QPalette dark_desktop = desktop;
    dark_desktop.setColor(QPalette::Window, QColor("#202124"));
    dark_desktop.setColor(QPalette::WindowText, QColor("#E8EAED"));
    struct Case {
        const char* theme;
        Look on_light_desktop;
        Look on_dark_desktop;
    };
    // Only "system" follows the desktop. The fixed themes stay as they are, and a name that is not
    // known gives the light look.
    const Case cases[] = {
        {"system", Look::Light, Look::Dark},
        {"dark", Look::Dark, Look::Dark},
        {"black_and_white", Look::Light, Look::Light},
        {"neon", Look::Light, Look::Light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        QWidget window;
        auto* panel = new LogViewer(&window);
        // The level is given in small letters and must still get the colour of ERROR. The entry is
        // added before the theme is applied, so it has to be recoloured later.
        panel->append_log("Failed", "error");
        QApplication::processEvents();
        // The look must have arrived in three places: the window's sheet with the chosen font, the
        // look a child widget finds, and the colour of an entry that is already in the table.
        const auto expect_look = [&](Look look) {
            EXPECT_EQ(window.styleSheet(), stylesheet_for_font(look, "Verdana"));
            EXPECT_EQ(look_of_widget(panel), look);
            EXPECT_EQ(panel->log_table->model()->index(0, 1).data(Qt::ForegroundRole),
                      QBrush(level_colour(look, "ERROR")));
        };
        auto* theme = new WindowTheme(&window);
        // Applied once per case. The later switches must come from the palette change alone, and
        // at once, as no events are processed in between.
        theme->apply(c.theme, "Verdana");
        expect_look(c.on_light_desktop);
        QApplication::setPalette(dark_desktop);
        EXPECT_TRUE(desktop_is_dark());
        expect_look(c.on_dark_desktop);
        // Checks the way back and also restores the light desktop for the next case. The checks
        // before it do not end the test when they fail, so this line is reached.
        QApplication::setPalette(desktop);
        EXPECT_FALSE(desktop_is_dark());
        expect_look(c.on_light_desktop);
    }
}

}  // namespace
}  // namespace orvane
