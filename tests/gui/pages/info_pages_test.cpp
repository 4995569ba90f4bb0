// The About and What's New pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QUrl>
#include <memory>

#include "gui/pages/about_tab.h"
#include "gui/pages/whats_new_tab.h"
#include "gui_fixture.h"
#include "page_helpers.h"

namespace orvane {

// Takes the addresses the desktop would open, for the schemes it is registered for.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(std::initializer_list<const char*> schemes) : schemes_(schemes) {
        for (const char* scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override {
        for (const char* scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }

private:
    std::vector<const char*> schemes_;
};

namespace {

namespace fs = std::filesystem;
using testing::open_window_on;
using testing::TempDir;

using InfoPages = testing::GuiTest;

TEST_F(InfoPages, AboutShowsTheProductAndOpensItsContacts) {
    auto window = open_window_on(&MainWindow::about_tab);
    AboutTab* page = window->about_tab;
    EXPECT_EQ(page->app_name_label->text(), "Orvane Encryptor Suite");
    EXPECT_EQ(page->app_name_label->font().pointSize(), 24);
    EXPECT_TRUE(page->app_name_label->font().bold());
    EXPECT_EQ(page->version_label->text(), "Version: 2.1.1");
    EXPECT_EQ(page->developer_label->text(), "Developed by: Orvane Labs");
    EXPECT_EQ(page->logo_label->objectName(), "AboutTabLogo");
    EXPECT_EQ(page->app_name_label->objectName(), "AboutTabName");
    EXPECT_EQ(page->version_label->objectName(), "AboutTabInfo");
    EXPECT_EQ(page->developer_label->objectName(), "AboutTabInfo");

    UrlCatcher catcher({"https", "mailto"});
    for (QPushButton* button : {page->github_button, page->email_button}) {
        EXPECT_EQ(button->objectName(), "AboutTabContactButton");
        EXPECT_FALSE(button->icon().isNull());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(page->github_button->text(), "GitHub");
    EXPECT_EQ(page->email_button->text(), "Email");
    EXPECT_EQ(catcher.opened,
              (std::vector<QUrl>{QUrl(GITHUB_URL), QUrl(QString("mailto:") + DEVELOPER_EMAIL)}));
}

TEST_F(InfoPages, TheLogoIsShown128PixelsHigh) {
    auto window = open_window_on(&MainWindow::about_tab);
    AboutTab* page = window->about_tab;
    TempDir folder;
    const fs::path logo = folder / "logo.png";
    QImage image(512, 256, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(logo.string())));

    page->load_logo(logo);
    EXPECT_EQ(page->logo_label->pixmap().size(), QSize(256, 128));
    page->load_logo(folder / "missing.png");
    EXPECT_TRUE(page->logo_label->pixmap().isNull());
}

class WhatsNew : public testing::GuiTest {
protected:
    void open() {
        window = open_window_on(&MainWindow::whats_new_tab);
        page = window->whats_new_tab;
    }

    // Waits for the animation's end and the layout's last pass.
    bool settle() {
        const bool stopped = QTest::qWaitFor(
            [this] { return page->animation->state() == QAbstractAnimation::Stopped; }, 5000);
        QTest::qWait(20);
        return stopped;
    }

    bool is_open() const {
        return page->is_expanded && page->content_widget->isVisible() &&
               page->content_widget->maximumHeight() > 0 &&
               page->content_widget->maximumHeight() == page->content_widget->sizeHint().height() &&
               page->toggle_button->arrowType() == Qt::UpArrow;
    }

    bool is_closed() const {
        return !page->is_expanded && page->content_widget->isHidden() &&
               page->content_widget->maximumHeight() == 0 &&
               page->toggle_button->arrowType() == Qt::DownArrow;
    }

    std::unique_ptr<MainWindow> window;
    WhatsNewTab* page = nullptr;
};

TEST_F(WhatsNew, TheNotesOpenAndCloseByTheHeaderOrTheArrow) {
    open();
    EXPECT_EQ(page->title_label->text(), "What's New in Version 2.1.1");
    EXPECT_EQ(page->header_widget->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(page->animation->duration(), 250);
    EXPECT_EQ(page->animation->easingCurve().type(), QEasingCurve::InOutQuad);
    EXPECT_TRUE(is_closed());

    const QString notes = page->content_text_edit->toPlainText();
    EXPECT_TRUE(notes.startsWith("Welcome to the new and improved Orvane Encryptor Suite!"));
    EXPECT_TRUE(notes.contains("Drag & Drop Support: You can now drag files"));
    EXPECT_TRUE(notes.contains("Refined UI/CSS: The application's visual aesthetics"));
    EXPECT_TRUE(notes.trimmed().endsWith("Thank you for using the application!"));

    // A press on the title, the arrow, then the header's empty end: open, closed, open again.
    QTest::mousePress(page->title_label, Qt::LeftButton);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(is_open());
    // The whole of the notes shows from their heading, where the window has room for them.
    EXPECT_FALSE(page->content_text_edit->verticalScrollBar()->isVisible());
    EXPECT_EQ(page->content_text_edit->cursorForPosition({5, 5}).block().text(),
              "Welcome to the new and improved Orvane Encryptor Suite!");
    QTest::mouseClick(page->toggle_button, Qt::LeftButton);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(is_closed());
    QTest::mousePress(page->header_widget, Qt::LeftButton, {},
                      QPoint(page->header_widget->width() - 3, 3));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(is_open());
    EXPECT_TRUE(page->content_text_edit->isVisible());

    // A double click is two presses; the second reaches the header as a double click.
    const QPoint end(page->header_widget->width() - 3, 3);
    QTest::mouseClick(page->header_widget, Qt::LeftButton, {}, end);
    QMouseEvent second(QEvent::MouseButtonDblClick, end, page->header_widget->mapToGlobal(end),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page->header_widget, &second);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(is_open());
}

TEST_F(WhatsNew, ClicksDuringAnAnimationEndInTheStateLastAskedFor) {
    open();
    for (const int clicks : {2, 3, 4, 1}) {
        const bool was_open = page->is_expanded;
        for (int i = 0; i < clicks; ++i) {
            page->toggle_content_visibility();
            QTest::qWait(40);
        }
        ASSERT_TRUE(settle());
        const bool now_open = was_open != (clicks % 2 == 1);
        EXPECT_TRUE(now_open ? is_open() : is_closed()) << clicks;
    }
}

TEST_F(WhatsNew, TheAnimationLastsFiftyMillisecondsPerSpeedStep) {
    const std::pair<std::string, int> cases[] = {
        {R"({"animation_speed": 1})", 50},
        {R"({"animation_speed": 10})", 500},
        {R"({})", 250},
    };
    for (const auto& [settings, duration] : cases) {
        write_settings_text(settings);
        open();
        EXPECT_EQ(page->animation->duration(), duration) << settings;
    }
}

}  // namespace
}  // namespace orvane

#include "info_pages_test.moc"
