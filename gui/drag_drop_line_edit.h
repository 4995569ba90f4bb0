#pragma once

#include <QLineEdit>

namespace orvane {

// A line edit that takes a dropped file or folder: the first dropped URL's local path becomes its
// text and is announced as a folder or as a file.
class DragDropLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DragDropLineEdit(QWidget* parent = nullptr);

signals:
    void fileDropped(const QString& path);
    void folderDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace orvane
