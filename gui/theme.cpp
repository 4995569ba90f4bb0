#include "gui/theme.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>

namespace orvane {

namespace {

QString coloured_icon(const char* base, const char* colour) {
    return QString::fromLatin1(
        QString::fromUtf8(base).replace("currentColor", colour).toUtf8().toBase64());
}

QString data_url(const QString& base64_svg) {
    return "url(data:image/svg+xml;base64," + base64_svg + ")";
}

// @COMBOBOX_ARROW@ and @CHEVRON_UP@ stand for the data URLs of the two arrows.
constexpr const char* STYLESHEET_TEMPLATE = R"(QWidget {
    background-color: #F8F9FA;
    color: #212529;
    font-family: 'Segoe UI', Arial, sans-serif;
    font-size: 10.5pt;
    border: none;
}
QMainWindow {
    background-color: #F8F9FA;
    border: 1px solid #E9ECEF;
    border-radius: 12px;
}
QTabWidget::pane {
    border: 1px solid #E9ECEF;
    border-radius: 10px;
    background-color: #FFFFFF;
}
QTabBar::tab {
    background: #E9ECEF;
    color: #495057;
    padding: 12px 22px;
    border-top-left-radius: 10px;
    border-top-right-radius: 10px;
    border: 1px solid #DEE2E6;
    margin-right: 3px;
    min-width: 80px;
    border-bottom-color: #E9ECEF;
}
QTabBar::tab:selected {
    background: #FFFFFF;
    color: #212529;
    border-bottom-color: #FFFFFF;
    font-weight: bold;
}
QTabBar::tab:hover {
    background: #DEE2E6;
}
QPushButton {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #FFFFFF, stop: 1 #F0F0F0);
    color: #212529;
    border: 1px solid #DEE2E6;
    padding: 10px 20px;
    border-radius: 10px;
    font-weight: bold;
}
QPushButton:hover {
    background-color: #E9ECEF;
}
QPushButton:pressed {
    background-color: #DEE2E6;
}
QPushButton:disabled {
    background-color: #F8F9FA;
    color: #ADB5BD;
    border: 1px solid #E9ECEF;
}
QLineEdit, QTextEdit, QListWidget, QTableWidget, QSlider {
    background-color: #FFFFFF;
    border: 1px solid #DEE2E6;
    border-radius: 8px;
    padding: 8px;
}
QLineEdit:focus, QTextEdit:focus, QListWidget:focus, QTableWidget:focus, QSlider:focus {
    border: 2px solid #ADB5BD;
}
QComboBox {
    background-color: #FFFFFF;
    border: 1px solid #DEE2E6;
    border-radius: 8px;
    padding: 8px;
    padding-right: 30px;
}
QComboBox:focus {
    border: 2px solid #ADB5BD;
}
QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: top right;
    width: 30px;
    border-left-width: 1px;
    border-left-color: #DEE2E6;
    border-left-style: solid;
    border-top-right-radius: 7px;
    border-bottom-right-radius: 7px;
}
QComboBox::down-arrow {
    image: @COMBOBOX_ARROW@;
    width: 24px;
    height: 24px;
    padding-right: 5px;
}
QCheckBox::indicator {
    border: 1px solid #DEE2E6;
    border-radius: 4px;
    background-color: #FFFFFF;
    width: 16px;
    height: 16px;
}
QCheckBox::indicator:checked {
    background-color: #495057;
    border: 1px solid #495057;
}
QRadioButton::indicator {
    width: 14px;
    height: 14px;
    border-radius: 7px;
    border: 1px solid #DEE2E6;
    background-color: #FFFFFF;
}
QRadioButton::indicator:checked {
    background-color: #495057;
    border: 1px solid #495057;
}
QLabel#TitleLabel {
    font-size: 18pt;
    font-weight: bold;
    color: #212529;
}
QLabel#SectionLabel {
    font-size: 12pt;
    font-weight: bold;
    color: #495057;
    margin-top: 15px;
    margin-bottom: 5px;
}
QFrame#SectionFrame {
    border: 1px solid #DEE2E6;
    border-radius: 10px;
}
QProgressBar {
    border: 1px solid #DEE2E6;
    border-radius: 10px;
    text-align: center;
    background-color: #E9ECEF;
    color: #495057;
    height: 25px;
}
QProgressBar::chunk {
    background-color: #ADB5BD;
    border-radius: 9px;
}
QStatusBar {
    background-color: #E9ECEF;
    color: #495057;
    border-top: 1px solid #DEE2E6;
}
QTableWidget {
    gridline-color: #DEE2E6;
    border: 1px solid #DEE2E6;
    border-radius: 8px;
}
QTableWidget::item {
    padding: 5px;
}
QTableWidget::item:selected {
    background-color: #DEE2E6;
    color: #212529;
}
QHeaderView::section {
    background-color: #E9ECEF;
    color: #495057;
    padding: 8px;
    border: 1px solid #DEE2E6;
    border-radius: 4px;
    font-weight: bold;
}
QMenu {
    background-color: #FFFFFF;
    border: 1px solid #DEE2E6;
    border-radius: 6px;
}
QMenu::item {
    padding: 8px 18px;
    color: #212529;
}
QMenu::item:selected {
    background-color: #E9ECEF;
}
QSlider::groove:horizontal {
    border: 1px solid #DEE2E6;
    height: 10px;
    background: #E9ECEF;
    margin: 2px 0;
    border-radius: 5px;
}
QSlider::handle:horizontal {
    background: #ADB5BD;
    border: 1px solid #ADB5BD;
    width: 20px;
    margin: -5px 0;
    border-radius: 10px;
}
QToolButton#WhatsNewToggle {
    border: none;
    background: transparent;
    padding: 5px;
    min-width: 30px;
    min-height: 30px;
    border-radius: 15px;
}
QToolButton#WhatsNewToggle:hover {
    background-color: #E0E0E0;
}
QToolButton#WhatsNewToggle::down-arrow {
    image: @COMBOBOX_ARROW@;
    width: 24px;
    height: 24px;
}
QToolButton#WhatsNewToggle::up-arrow {
    image: @CHEVRON_UP@;
    width: 24px;
    height: 24px;
}

/* Main App Header Styles */
#HeaderWidget {
    background-color: #FFFFFF;
    border-bottom: 1px solid #DEE2E6;
}
#HeaderTitle {
    font-size: 18pt;
    font-weight: bold;
    color: #212529;
}
#SidebarToggleButton {
    background-color: #495057;
    border: none;
    border-radius: 10px;
    padding: 8px;
}
#SidebarToggleButton:hover {
    background-color: #6c757d;
}

/* Main Content Area Styles */
#MainContentArea {
    background-color: #F8F9FA;
}

/* Sidebar Styles */
#SidebarWidget {
    background-color: #E9ECEF;
    border-right: 1px solid #DEE2E6;
    padding: 20px;
}
#SidebarHeader {
    font-size: 16pt;
    font-weight: bold;
    color: #212529;
    margin-bottom: 20px;
}
#SidebarButton {
    background-color: transparent;
    color: #495057;
    border: none;
    padding: 12px 15px;
    text-align: left;
    border-radius: 8px;
    font-weight: bold;
}
#SidebarButton:hover {
    background-color: #DEE2E6;
}
#SidebarButton:checked {
    background-color: #ADB5BD;
    color: white;
}
#SidebarButton:selected {
    background-color: #495057;
    color: white;
}

/* About Tab specific styles */
#AboutTabLogo {
    background-color: transparent;
    margin-bottom: 20px;
}
#AboutTabName {
    font-size: 24pt;
    font-weight: bold;
    color: #212529;
}
#AboutTabInfo {
    font-size: 12pt;
    color: #495057;
}
#AboutTabLink {
    color: #495057;
    text-decoration: none;
}
#AboutTabLink:hover {
    text-decoration: underline;
}
#AboutTabContactButton {
    background-color: #E9ECEF;
    border: 1px solid #DEE2E6;
    padding: 8px 16px;
    border-radius: 8px;
}
)";

}  // namespace

// Defined in this order: the stylesheet embeds the arrows.
const QString COMBOBOX_ARROW_SVG = coloured_icon(COMBOBOX_ARROW_SVG_BASE, "#757575");
const QString CHEVRON_UP_SVG = coloured_icon(CHEVRON_UP_SVG_BASE, "#757575");
const QString SIDEBAR_TOGGLE_SVG = coloured_icon(SIDEBAR_TOGGLE_SVG_BASE, "#FFFFFF");
const QString GITHUB_SVG = coloured_icon(GITHUB_SVG_BASE, "#495057");
const QString MAIL_SVG = coloured_icon(MAIL_SVG_BASE, "#495057");

const QString BLACK_AND_WHITE_STYLESHEET =
    QString::fromUtf8(STYLESHEET_TEMPLATE)
        .replace("@COMBOBOX_ARROW@", data_url(COMBOBOX_ARROW_SVG))
        .replace("@CHEVRON_UP@", data_url(CHEVRON_UP_SVG));

QString stylesheet_for_font(const QString& family) {
    QString name;
    for (const QChar c : family) {
        if (c != '\'' && c != '"' && c != '\\' && c.category() != QChar::Other_Control) {
            name.append(c);
        }
    }
    if (name.trimmed().isEmpty()) return BLACK_AND_WHITE_STYLESHEET;
    // The first rule (every widget) names the family; no other rule does.
    return QString(BLACK_AND_WHITE_STYLESHEET)
        .replace("font-family: 'Segoe UI',", "font-family: '" + name + "',");
}

QIcon icon_from_svg_base64(const QString& base64_svg) {
    QByteArray svg = QByteArray::fromBase64(base64_svg.toLatin1());
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    // Rendered larger than the 24-pixel drawing so the icon stays sharp on dense screens.
    reader.setScaledSize(QSize(64, 64));
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace orvane
