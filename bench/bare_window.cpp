// The reference for the window's start: an empty Qt main window of the main window's size and
// title, nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Orvane Encryptor Suite");
    window.setGeometry(100, 100, 1000, 800);
    window.show();
    return app.exec();
}
