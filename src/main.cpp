/*
 * Starts the program and runs the Qt event loop until it quits.
 */
#include "shell/program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Program program;
    program.start();
    return app.exec();
}
