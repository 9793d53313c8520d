#include <QApplication>
#include <QWidget>

// The baseline of bench_startup: the least a Qt Widgets program does to put
// up a window of the introduction screen's size.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(526, 344);
    window.show();
    return app.exec();
}
