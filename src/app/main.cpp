#include "app/program.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nothesap"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/nothesap.svg")));
    // The pages come and go as the user moves; the program ends only when
    // the home page is closed or the exit routine says so.
    QApplication::setQuitOnLastWindowClosed(false);
    Program program;
    program.start();
    return app.exec();
}
