#include "app/program.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nothesap"));
    // The pages are laid out for the small dialog font of the platform they
    // were drawn on: 8 points.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/nothesap.svg")));
    // The pages come and go as the user moves; the program ends only when
    // the home page is closed or the exit routine says so.
    QApplication::setQuitOnLastWindowClosed(false);
    Program program;
    program.start();
    return app.exec();
}
