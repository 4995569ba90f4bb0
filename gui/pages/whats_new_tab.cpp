#include "gui/pages/whats_new_tab.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/preferences.h"
#include "gui/ui_text.h"

namespace orvane {

namespace {

// The stored animation speed times 50 ms.
int animation_duration(const AppSettings& settings) {
    return PreferencesView(settings).animation_speed() * 50;
}

// The release notes' box asks for the height of the whole text at its present width, so the open
// panel shows the notes without a scroll bar where the window leaves room for them.
class NotesView : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

    QSize sizeHint() const override {
        const QSize base = QTextEdit::sizeHint();
        const int frame = 2 * frameWidth();
        const int text = static_cast<int>(std::ceil(document()->size().height()));
        return {base.width(), text + frame + viewportMargins().top() + viewportMargins().bottom()};
    }
};

}  // namespace

WhatsNewTab::WhatsNewTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                         QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      header_widget(new QWidget(this)),
      title_label(new QLabel(header_widget)),
      toggle_button(new QToolButton(header_widget)),
      content_widget(new QWidget(this)),
      content_layout(new QVBoxLayout(content_widget)),
      content_text_edit(new NotesView(content_widget)),
      animation(new QPropertyAnimation(content_widget, "maximumHeight", this)) {
    auto* header_layout = new QHBoxLayout(header_widget);
    header_layout->setContentsMargins(0, 0, 0, 0);
    title_label->setObjectName("TitleLabel");
    title_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    toggle_button->setObjectName("WhatsNewToggle");
    toggle_button->setArrowType(Qt::DownArrow);
    header_layout->addWidget(title_label);
    header_layout->addWidget(toggle_button);
    header_layout->addStretch(1);
    header_widget->setCursor(Qt::PointingHandCursor);
    header_widget->installEventFilter(this);
    connect(toggle_button, &QToolButton::clicked, this, &WhatsNewTab::toggle_content_visibility);
    layout->addWidget(header_widget, 0, 0);

    content_layout->setContentsMargins(10, 5, 10, 5);
    content_text_edit->setReadOnly(true);
    content_layout->addWidget(content_text_edit);
    layout->addWidget(content_widget, 1, 0);
    layout->setRowStretch(2, 1);

    animation->setDuration(animation_duration(app_settings));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Only a closing animation that ran to its end hides the panel.
    connect(animation, &QPropertyAnimation::finished, this, [this] {
        if (!is_expanded) content_widget->hide();
    });
    content_widget->setMaximumHeight(0);
    content_widget->hide();

    retranslate_ui();
}

void WhatsNewTab::retranslate_ui() {
    title_label->setText(ui_text("whats_new_title", {{"version", APP_VERSION}}));
    content_text_edit->setHtml(ui_text("whats_new_content"));
    toggle_button->setAccessibleName(tr("Show or hide the release notes"));
    content_text_edit->setAccessibleName(tr("Release notes"));
    toggle_button->setArrowType(is_expanded ? Qt::UpArrow : Qt::DownArrow);
}

void WhatsNewTab::toggle_content_visibility() {
    // Stopped, a running animation leaves the height it reached, which the new one starts from.
    const bool interrupted = animation->state() == QAbstractAnimation::Running;
    animation->stop();
    const int reached = content_widget->maximumHeight();

    is_expanded = !is_expanded;
    toggle_button->setArrowType(is_expanded ? Qt::UpArrow : Qt::DownArrow);
    if (is_expanded) {
        content_widget->show();
        content_text_edit->verticalScrollBar()->setValue(0);
        const QScreen* screen = QGuiApplication::primaryScreen();
        content_widget->setMaximumHeight(screen ? screen->size().height() : QWIDGETSIZE_MAX);
        // The panel takes the width of its column, so the notes are measured as they will show.
        const int width = layout->cellRect(0, 0).width();
        content_widget->resize(width > 0 ? width : content_widget->width(),
                               content_widget->sizeHint().height());
        // The notes have flowed to the new width: the box's size hint has changed.
        content_text_edit->updateGeometry();
        const int target = content_widget->sizeHint().height();
        const int start = interrupted ? reached : 0;
        content_widget->setMaximumHeight(start);
        animation->setStartValue(start);
        animation->setEndValue(target);
    } else {
        animation->setStartValue(interrupted ? reached : content_widget->height());
        animation->setEndValue(0);
    }
    animation->start();
}

bool WhatsNewTab::eventFilter(QObject* watched, QEvent* event) {
    // The second press of a double click arrives as a double click.
    if (watched == header_widget && (event->type() == QEvent::MouseButtonPress ||
                                     event->type() == QEvent::MouseButtonDblClick)) {
        toggle_content_visibility();
        return true;
    }
    return BaseTab::eventFilter(watched, event);
}

}  // namespace orvane
