#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

// The baseline of bench_startup: the least a Qt Widgets program does to put
// up a window of the introduction screen's size. With --label, the window
// also holds one label with a line of text: the first control with a text
// brings in Qt's accessibility bridge (its connection to the session bus)
// before the window is shown, which a window without controls does only
// after it has been mapped.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(526, 344);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto *label = new QLabel(QStringLiteral("Quillmere"), &window);
        label->setGeometry(152, 0, 169, 41);
    }
    window.show();
    return app.exec();
}
