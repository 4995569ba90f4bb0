#include "gui/theme.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QRegularExpression>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

const std::string SVG_HEAD =
    "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" ";
const std::string STROKED =
    "fill=\"none\" stroke=\"COLOUR\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\">";

std::string stroked(const std::string& colour, const std::string& body) {
    std::string attributes = STROKED;
    attributes.replace(attributes.find("COLOUR"), 6, colour);
    return SVG_HEAD + attributes + body + "</svg>\n";
}

std::string decoded(const QString& base64) {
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
        EXPECT_EQ(decoded(c.constant), c.svg) << c.name;
        EXPECT_FALSE(icon_from_svg_base64(c.constant).isNull()) << c.name;
    }

    // The mark's outline is our own; its frame and paint are fixed.
    const std::string github = decoded(GITHUB_SVG);
    EXPECT_EQ(github.rfind(SVG_HEAD + "fill=\"#495057\"><path ", 0), 0u) << github;
    EXPECT_EQ(github.substr(github.size() - 10), "\"/></svg>\n");
    EXPECT_EQ(github.find("stroke"), std::string::npos);
    EXPECT_EQ(github.find("<path", github.find("<path") + 1), std::string::npos);
    EXPECT_EQ(github.find("#495057", github.find("#495057") + 1), std::string::npos);
    EXPECT_FALSE(icon_from_svg_base64(GITHUB_SVG).isNull());
}

// The stylesheet's rules as (selector, declarations) with blanks and line breaks collapsed.
std::vector<std::pair<std::string, std::string>> rules_of(QString stylesheet) {
    stylesheet.remove(QRegularExpression(R"(/\*.*?\*/)"));
    std::vector<std::pair<std::string, std::string>> rules;
    const QRegularExpression rule(R"(([^{}]+)\{([^{}]*)\})");
    for (auto it = rule.globalMatch(stylesheet); it.hasNext();) {
        const auto match = it.next();
        rules.emplace_back(match.captured(1).simplified().toStdString(),
                           match.captured(2).simplified().toStdString());
    }
    return rules;
}

TEST(Theme, StylesheetHoldsTheFiftySixRulesInOrder) {
    const std::string arrow = "url(:/theme/combobox_arrow.svg)";
    const std::string up = "url(:/theme/chevron_up.svg)";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"QWidget",
         "background-color: #F8F9FA; color: #212529; font-family: 'Segoe UI', Arial, sans-serif; "
         "font-size: 10.5pt; border: none;"},
        {"QMainWindow",
         "background-color: #F8F9FA; border: 1px solid #E9ECEF; border-radius: 12px;"},
        {"QTabWidget::pane",
         "border: 1px solid #E9ECEF; border-radius: 10px; background-color: #FFFFFF;"},
        {"QTabBar::tab",
         "background: #E9ECEF; color: #495057; padding: 12px 22px; border-top-left-radius: 10px; "
         "border-top-right-radius: 10px; border: 1px solid #DEE2E6; margin-right: 3px; min-width: "
         "80px; border-bottom-color: #E9ECEF;"},
        {"QTabBar::tab:selected",
         "background: #FFFFFF; color: #212529; border-bottom-color: #FFFFFF; font-weight: bold;"},
        {"QTabBar::tab:hover", "background: #DEE2E6;"},
        {"QPushButton",
         "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #FFFFFF, stop: 1 "
         "#F0F0F0); color: #212529; border: 1px solid #DEE2E6; padding: 10px 20px; border-radius: "
         "10px; font-weight: bold;"},
        {"QPushButton:hover", "background-color: #E9ECEF;"},
        {"QPushButton:pressed", "background-color: #DEE2E6;"},
        {"QPushButton:disabled",
         "background-color: #F8F9FA; color: #ADB5BD; border: 1px solid #E9ECEF;"},
        {"QLineEdit, QTextEdit, QListWidget, QTableWidget, QSlider",
         "background-color: #FFFFFF; border: 1px solid #DEE2E6; border-radius: 8px; padding: 8px;"},
        {"QLineEdit:focus, QTextEdit:focus, QListWidget:focus, QTableWidget:focus, QSlider:focus",
         "border: 2px solid #ADB5BD;"},
        {"QComboBox",
         "background-color: #FFFFFF; border: 1px solid #DEE2E6; border-radius: 8px; padding: 8px; "
         "padding-right: 30px;"},
        {"QComboBox:focus", "border: 2px solid #ADB5BD;"},
        {"QComboBox::drop-down",
         "subcontrol-origin: padding; subcontrol-position: top right; width: 30px; "
         "border-left-width: 1px; border-left-color: #DEE2E6; border-left-style: solid; "
         "border-top-right-radius: 7px; border-bottom-right-radius: 7px;"},
        {"QComboBox::down-arrow",
         "image: " + arrow + "; width: 24px; height: 24px; padding-right: 5px;"},
        {"QCheckBox::indicator",
         "border: 1px solid #DEE2E6; border-radius: 4px; background-color: #FFFFFF; width: 16px; "
         "height: 16px;"},
        {"QCheckBox::indicator:checked", "background-color: #495057; border: 1px solid #495057;"},
        {"QRadioButton::indicator",
         "width: 14px; height: 14px; border-radius: 7px; border: 1px solid #DEE2E6; "
         "background-color: #FFFFFF;"},
        {"QRadioButton::indicator:checked",
         "background-color: #495057; border: 1px solid #495057;"},
        {"QLabel#TitleLabel", "font-size: 18pt; font-weight: bold; color: #212529;"},
        {"QLabel#SectionLabel",
         "font-size: 12pt; font-weight: bold; color: #495057; margin-top: 15px; margin-bottom: "
         "5px;"},
        {"QFrame#SectionFrame", "border: 1px solid #DEE2E6; border-radius: 10px;"},
        {"QProgressBar",
         "border: 1px solid #DEE2E6; border-radius: 10px; text-align: center; background-color: "
         "#E9ECEF; color: #495057; height: 25px;"},
        {"QProgressBar::chunk", "background-color: #ADB5BD; border-radius: 9px;"},
        {"QStatusBar", "background-color: #E9ECEF; color: #495057; border-top: 1px solid #DEE2E6;"},
        {"QTableWidget", "gridline-color: #DEE2E6; border: 1px solid #DEE2E6; border-radius: 8px;"},
        {"QTableWidget::item", "padding: 5px;"},
        {"QTableWidget::item:selected", "background-color: #DEE2E6; color: #212529;"},
        {"QHeaderView::section",
         "background-color: #E9ECEF; color: #495057; padding: 8px; border: 1px solid #DEE2E6; "
         "border-radius: 4px; font-weight: bold;"},
        {"QMenu", "background-color: #FFFFFF; border: 1px solid #DEE2E6; border-radius: 6px;"},
        {"QMenu::item", "padding: 8px 18px; color: #212529;"},
        {"QMenu::item:selected", "background-color: #E9ECEF;"},
        {"QSlider::groove:horizontal",
         "border: 1px solid #DEE2E6; height: 10px; background: #E9ECEF; margin: 2px 0; "
         "border-radius: 5px;"},
        {"QSlider::handle:horizontal",
         "background: #ADB5BD; border: 1px solid #ADB5BD; width: 20px; margin: -5px 0; "
         "border-radius: 10px;"},
        {"QToolButton#WhatsNewToggle",
         "border: none; background: transparent; padding: 5px; min-width: 30px; min-height: 30px; "
         "border-radius: 15px;"},
        {"QToolButton#WhatsNewToggle:hover", "background-color: #E0E0E0;"},
        {"QToolButton#WhatsNewToggle::down-arrow",
         "image: " + arrow + "; width: 24px; height: 24px;"},
        {"QToolButton#WhatsNewToggle::up-arrow", "image: " + up + "; width: 24px; height: 24px;"},
        {"#HeaderWidget", "background-color: #FFFFFF; border-bottom: 1px solid #DEE2E6;"},
        {"#HeaderTitle", "font-size: 18pt; font-weight: bold; color: #212529;"},
        {"#SidebarToggleButton",
         "background-color: #495057; border: none; border-radius: 10px; padding: 8px;"},
        {"#SidebarToggleButton:hover", "background-color: #6c757d;"},
        {"#MainContentArea", "background-color: #F8F9FA;"},
        {"#SidebarWidget",
         "background-color: #E9ECEF; border-right: 1px solid #DEE2E6; padding: 20px;"},
        {"#SidebarHeader",
         "font-size: 16pt; font-weight: bold; color: #212529; margin-bottom: 20px;"},
        {"#SidebarButton",
         "background-color: transparent; color: #495057; border: none; padding: 12px 15px; "
         "text-align: left; border-radius: 8px; font-weight: bold;"},
        {"#SidebarButton:hover", "background-color: #DEE2E6;"},
        {"#SidebarButton:checked", "background-color: #ADB5BD; color: white;"},
        {"#SidebarButton:selected", "background-color: #495057; color: white;"},
        {"#AboutTabLogo", "background-color: transparent; margin-bottom: 20px;"},
        {"#AboutTabName", "font-size: 24pt; font-weight: bold; color: #212529;"},
        {"#AboutTabInfo", "font-size: 12pt; color: #495057;"},
        {"#AboutTabLink", "color: #495057; text-decoration: none;"},
        {"#AboutTabLink:hover", "text-decoration: underline;"},
        {"#AboutTabContactButton",
         "background-color: #E9ECEF; border: 1px solid #DEE2E6; padding: 8px 16px; "
         "border-radius: 8px;"},
    };
    ASSERT_EQ(expected.size(), 56u);
    const auto rules = rules_of(BLACK_AND_WHITE_STYLESHEET);
    ASSERT_EQ(rules.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rules[i], expected[i]) << "rule " << i + 1;
    }

    // The sections of the window's own parts are marked, each right before its first rule.
    for (const auto& [comment, first] : {std::pair{"/* Main App Header Styles */", "#HeaderWidget"},
                                         {"/* Main Content Area Styles */", "#MainContentArea"},
                                         {"/* Sidebar Styles */", "#SidebarWidget"},
                                         {"/* About Tab specific styles */", "#AboutTabLogo"}}) {
        const qsizetype at = BLACK_AND_WHITE_STYLESHEET.indexOf(comment);
        ASSERT_GE(at, 0) << comment;
        EXPECT_EQ(BLACK_AND_WHITE_STYLESHEET.indexOf(QRegularExpression(R"(\S)"),
                                                     at + qsizetype(strlen(comment))),
                  BLACK_AND_WHITE_STYLESHEET.indexOf(QString(first) + " {"))
            << comment;
    }
}

TEST(Theme, AChosenFontChangesOnlyTheFamilyOfTheGeneralRule) {
    const std::string general_rule =
        "background-color: #F8F9FA; color: #212529; font-family: FAMILY, Arial, sans-serif; "
        "font-size: 10.5pt; border: none;";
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
    for (const Case& c : cases) {
        const QString sheet = stylesheet_for_font(c.chosen);
        auto expected = plain;
        std::string declarations = general_rule;
        declarations.replace(declarations.find("FAMILY"), 6, c.family);
        expected.front().second = declarations;
        EXPECT_EQ(rules_of(sheet), expected) << c.chosen.toStdString();
        // Apart from the name, not a character moves.
        QString back = sheet;
        back.replace("font-family: " + QString::fromStdString(c.family), "font-family: 'Segoe UI'");
        EXPECT_EQ(back, BLACK_AND_WHITE_STYLESHEET) << c.chosen.toStdString();
    }
}

TEST(Theme, EveryImageTheStylesheetNamesIsAResourceThatRenders) {
    QMainWindow window;
    window.setStyleSheet(stylesheet_for_font("Courier New"));
    const QRegularExpression url(R"(url\(([^)]*)\))");
    QStringList paths;
    for (auto it = url.globalMatch(window.styleSheet()); it.hasNext();) {
        paths.append(it.next().captured(1));
    }
    EXPECT_EQ(paths, QStringList({":/theme/combobox_arrow.svg", ":/theme/combobox_arrow.svg",
                                  ":/theme/chevron_up.svg"}));
    for (const QString& path : paths) {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        const QPixmap image(path);
        EXPECT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(24, 24)) << path.toStdString();
        EXPECT_FALSE(QIcon(path).pixmap(24, 24).isNull()) << path.toStdString();
    }
}

// A style sheet whose image cannot be loaded draws nothing in its place, silently: a widget drawn
// with the theme must differ from the same widget whose image points at no file.
TEST(Theme, TheStylesheetDrawsItsArrows) {
    auto toggle = [](Qt::ArrowType arrow) {
        auto* button = new QToolButton;
        button->setObjectName("WhatsNewToggle");
        button->setArrowType(arrow);
        return static_cast<QWidget*>(button);
    };
    struct Case {
        const char* widget;
        std::function<QWidget*()> make;
        QString image;
    };
    const Case cases[] = {
        {"combo box",
         [] {
             auto* combo = new QComboBox;
             combo->addItem("AES-256-GCM");
             return static_cast<QWidget*>(combo);
         },
         ":/theme/combobox_arrow.svg"},
        {"collapsed toggle", [&] { return toggle(Qt::DownArrow); }, ":/theme/combobox_arrow.svg"},
        {"expanded toggle", [&] { return toggle(Qt::UpArrow); }, ":/theme/chevron_up.svg"},
    };
    const auto drawn = [](const Case& c, const QString& stylesheet) {
        const std::unique_ptr<QWidget> widget(c.make());
        widget->setStyleSheet(stylesheet);
        widget->resize(200, 40);
        return widget->grab().toImage();
    };
    for (const Case& c : cases) {
        const QImage themed = drawn(c, BLACK_AND_WHITE_STYLESHEET);
        const QImage blank =
            drawn(c, QString(BLACK_AND_WHITE_STYLESHEET).replace(c.image, ":/theme/none.svg"));
        ASSERT_FALSE(themed.isNull()) << c.widget;
        EXPECT_NE(themed, blank) << c.widget;
    }
}

}  // namespace
}  // namespace orvane
