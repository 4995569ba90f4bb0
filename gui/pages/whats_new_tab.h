#pragma once

#include <QLabel>
#include <QPropertyAnimation>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/base_tab.h"

namespace orvane {

// A title line and the release notes in a panel that opens and closes with a height animation.
class WhatsNewTab : public BaseTab {
    Q_OBJECT

public:
    WhatsNewTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                QWidget* parent = nullptr);

    void retranslate_ui() override;
    // Opens or closes the panel. A click during an animation turns it round from the height
    // reached; the panel always ends fully open or fully closed, as `is_expanded` says.
    void toggle_content_visibility();

    bool is_expanded = false;
    QWidget* header_widget;
    QLabel* title_label;
    QToolButton* toggle_button;
    QWidget* content_widget;
    QVBoxLayout* content_layout;
    QTextEdit* content_text_edit;
    QPropertyAnimation* animation;

protected:
    // A press anywhere on the header toggles the panel.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvane
