/*
 * Builds a centred page with a logo, three lines of text and two buttons that hand a web or mail
 * address to the desktop. The constructor creates the labels and buttons in its initializer list,
 * so retranslate_ui can fill in their texts before anything is laid out. The same method sets the
 * texts again after a language change, while fonts, object names and connections are set once.
 * load_logo stands apart from the texts and can be called again with another file.
 */
#include "gui/pages/about_tab.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/constants.h"
#include "gui/qt_text.h"
#include "gui/theme.h"
#include "gui/ui_text.h"

namespace orvane {

AboutTab::AboutTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                   QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      logo_label(new QLabel(this)),
      app_name_label(new QLabel(this)),
      version_label(new QLabel(this)),
      developer_label(new QLabel(this)),
      github_button(new QPushButton(icon_from_svg_base64(GITHUB_SVG), "GitHub", this)),
      email_button(new QPushButton(icon_from_svg_base64(MAIL_SVG), QString(), this)) {
    // Being virtual, this call resolves to this class's own version while the constructor runs,
    // and it needs the labels and the email button to exist already.
    retranslate_ui();
    auto* content = new QWidget(this);
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setAlignment(Qt::AlignCenter);

    logo_label->setObjectName("AboutTabLogo");
    logo_label->setAlignment(Qt::AlignCenter);
    load_logo(logo_path());
    app_name_label->setObjectName("AboutTabName");
    // font() gives a copy, so the larger bold font takes effect only through the setFont below.
    QFont name_font = app_name_label->font();
    name_font.setPointSize(24);
    name_font.setBold(true);
    app_name_label->setFont(name_font);
    for (QLabel* label : {app_name_label, version_label, developer_label}) {
        label->setAlignment(Qt::AlignCenter);
    }
    version_label->setObjectName("AboutTabInfo");
    developer_label->setObjectName("AboutTabInfo");

    content_layout->addWidget(logo_label, 0, Qt::AlignCenter);
    content_layout->addWidget(app_name_label, 0, Qt::AlignCenter);
    content_layout->addWidget(version_label, 0, Qt::AlignCenter);
    content_layout->addWidget(developer_label, 0, Qt::AlignCenter);
    content_layout->addSpacing(20);

    auto* contacts = new QHBoxLayout();
    contacts->setSpacing(20);
    contacts->setAlignment(Qt::AlignCenter);
    for (QPushButton* button : {github_button, email_button}) {
        button->setObjectName("AboutTabContactButton");
        contacts->addWidget(button);
    }
    content_layout->addLayout(contacts);
    connect(github_button, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(GITHUB_URL)); });
    connect(email_button, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString("mailto:") + DEVELOPER_EMAIL)); });

    // The content sits in the middle cell; equal stretch on the outer rows and columns keeps it
    // centred as the page grows.
    layout->addWidget(content, 1, 1);
    layout->setRowStretch(0, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
}

void AboutTab::retranslate_ui() {
    app_name_label->setText(ui_text("app_name"));
    // The catalogue's "Version: " and "Developed by: " with their values, as one text each so
    // that a translation may place the value where its language wants it.
    version_label->setText(tr("Version: %1").arg(QString::fromUtf8(APP_VERSION)));
    developer_label->setText(tr("Developed by: %1").arg(QString::fromUtf8(DEVELOPER_NAME)));
    email_button->setText(tr("Email"));
}

void AboutTab::load_logo(const std::filesystem::path& path) {
    // Cleared first, so that both early returns leave no picture, even if an earlier call had set
    // one.
    logo_label->clear();
    // With an error code, exists() returns false on a failed lookup instead of throwing.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    const QPixmap logo(qt_text(path.string()));
    if (logo.isNull()) return;
    // The width follows the height: a 512 by 256 image becomes 256 by 128, and a smaller one is
    // enlarged.
    logo_label->setPixmap(logo.scaledToHeight(128, Qt::SmoothTransformation));
}

}  // namespace orvane
