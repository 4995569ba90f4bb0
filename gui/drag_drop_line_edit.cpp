#include "gui/drag_drop_line_edit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "foundation/opened_path.h"
#include "gui/qt_text.h"

namespace orvane {

DragDropLineEdit::DragDropLineEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(true); }

void DragDropLineEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// The line edit's own handler only takes plain text into an editable field; a read-only key-file
// field must take a dropped file too.
void DragDropLineEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DragDropLineEdit::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    const QString path = urls.first().toLocalFile();
    setText(path);
    event->acceptProposedAction();
    if (opened_path_kind(std_text(path)) == OpenedPathKind::Folder) {
        emit folderDropped(path);
    } else {
        emit fileDropped(path);
    }
}

}  // namespace orvane
