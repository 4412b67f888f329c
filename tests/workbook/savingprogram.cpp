// The program as a second, third or fourth user runs it over one grade
// workbook, in a process of its own: it fills every page with texts that
// name it and its round, and saves, round after round; or it keeps reading
// the workbook and checks that each reading is one whole save of one writer.
//
//   savingprogram save FILE WRITER [--save-as] [--long] [--seconds S]
//       Farklı Kaydet (with --save-as) or Kaydet, once, or round after round
//       for S seconds. Prints "failed: TEXT" for
//       every box a save showed, then "saved N failed F".
//   savingprogram read FILE [--seconds S]
//       Reads FILE once, or again and again for S seconds. Prints "bad:
//       REASON" for a reading that is not one whole save, then "read N bad B
//       by WRITER/ROUND", the writer and round of the last reading.

#include "gradetestutil.h"
#include "runtime/numbertext.h"
#include "support/scripteddialogs.h"
#include "support/startedprogram.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTextStream>

using namespace gradetest;

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// What `author` (a writer and its round) types into the field of `cell`:
// its own name and the field's, so that a reading tells whose save it is
// and whether anything of another save is in it.
QString textOf(const ValueCell& cell, const QString& author, bool longTexts)
{
    const QString text = QStringLiteral("%1 %2.%3").arg(author, cell.page, cell.control);
    return longTexts ? text + QString(300, u'ş') : text;
}

QString author(const QString& writer, int round) { return QStringLiteral("%1/%2").arg(writer).arg(round); }

int save(const QString& file, const QString& writer, bool saveAs, bool longTexts, int seconds)
{
    ScriptedDialogs dialogs;
    StartedProgram program;
    Shell& shell = program.shell();
    const QDeadlineTimer deadline(seconds * 1000);
    int saved = 0;
    int failed = 0;
    for (int round = 1;; ++round) {
        const QString by = author(writer, round);
        fillFields(shell, [&](const ValueCell& cell) { return textOf(cell, by, longTexts); });
        dialogs.clear();
        if (saveAs) {
            dialogs.chooseFile(file);
            shell.saveAs();
        } else {
            shell.setCurrentFile(file);
            shell.save();
        }
        for (const QString& text : dialogs.texts())
            out() << "failed: " << text << Qt::endl;
        ++(dialogs.boxes.isEmpty() ? saved : failed);
        if (deadline.hasExpired())
            break;
    }
    out() << "saved " << saved << " failed " << failed << Qt::endl;
    return 0;
}

// Why the reading of `file` is not one whole save of one writer; empty if
// it is, and then `by` names the writer and the round.
QString wholeness(const QString& file, QString* by)
{
    xls::Error error = xls::Error::None;
    const std::optional<xls::Book> book = xls::readBookFile(file, &error);
    if (!book)
        return QStringLiteral("not read, error %1").arg(int(error));
    if (book->sheets.size() != 3)
        return QStringLiteral("%1 sheets").arg(book->sheets.size());
    const QString first = cellText(book->sheets[0], 1, 0);
    *by = first.section(u' ', 0, 0);
    if (!QRegularExpression(QStringLiteral("^[^/ ]+/\\d+$")).match(*by).hasMatch())
        return QStringLiteral("no writer's name: %1").arg(first.left(40));
    const bool longTexts = first.endsWith(u'ş');
    for (const ValueCell& cell : valueCells()) {
        const QString held = cellText(book->sheets[size_t(cell.sheet - 1)], cell.row, cell.col);
        if (held != textOf(cell, *by, longTexts))
            return QStringLiteral("%1:%2:%3 holds %4 in %5's workbook")
                .arg(cell.sheet)
                .arg(cell.row)
                .arg(cell.col)
                .arg(held.left(40), *by);
    }
    return {};
}

int read(const QString& file, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    int reads = 0;
    int bad = 0;
    QString by;
    do {
        const QString why = wholeness(file, &by);
        ++reads;
        if (!why.isEmpty() && ++bad <= 5)
            out() << "bad: " << why << Qt::endl;
    } while (!deadline.hasExpired());
    out() << "read " << reads << " bad " << bad << " by " << by << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("role"), QStringLiteral("save or read"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the grade workbook"));
    const QCommandLineOption saveAs(QStringLiteral("save-as"), QStringLiteral("Farklı Kaydet in place of Kaydet"));
    const QCommandLineOption longTexts(QStringLiteral("long"), QStringLiteral("long texts in every field"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("for how long"), QStringLiteral("S"),
                                     QStringLiteral("0"));
    parser.addOptions({saveAs, longTexts, seconds});
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() >= 3 && arguments[0] == u"save")
        return save(arguments[1], arguments[2], parser.isSet(saveAs), parser.isSet(longTexts),
                    parser.value(seconds).toInt());
    if (arguments.size() == 2 && arguments[0] == u"read")
        return read(arguments[1], parser.value(seconds).toInt());
    parser.showHelp(2);
}
