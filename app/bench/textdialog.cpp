// The second yardstick of the start-up benchmark: a dialog of the sign-on's
// size with nothing but one line of text and a name box in Qt's default
// font. Any window that shows text pays at least this for its fonts.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.resize(402, 313);
    auto* label = new QLabel(QStringLiteral("Dein Vorname bitte!"), &dialog);
    label->setGeometry(1, 256, 332, 25);
    auto* name = new QLineEdit(QStringLiteral("Dein Vorname"), &dialog);
    name->setGeometry(56, 276, 257, 34);
    dialog.show();
    return app.exec();
}
