// The yardstick of the start-up benchmark: the least a Qt Widgets program
// with a dialog pays from exec to a window on screen.
#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.resize(402, 313);
    dialog.show();
    return app.exec();
}
