#include "coursetool.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Drawing the course pictures needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return wk::course::runCourseTool(app.arguments().mid(1), out, err);
}
