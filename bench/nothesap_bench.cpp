/*
 * Measures the program headless, printing each figure as one line: the time from start-up to the
 * shown home page, one full round of filling and computing every page, the median Save As and Open
 * times over 25 runs, peak memory, and resident memory before and after 1000 Save As and Open
 * cycles. File dialogs are answered by ScriptedDialogs. Any message box it records makes the exit
 * status 1.
 */
#include "app/program.h"
#include "runtime/controlnames.h"
#include "runtime/controls.h"
#include "runtime/numbertext.h"
#include "school/sharedfields.h"
#include "school/subjecttable.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident and peak resident memory of this process, in MiB.
double memoryMiB(const char* field)
{
    // The kernel gives these fields in kB, so the first number after the field name is divided by
    // 1024; an unreadable status file or a missing field gives 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values: four sorted values give
    // index 2, the third smallest. No values give 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

// The page and the button that a round needs: a run without one would
// measure less than it says, so it stops.
Page* pageOf(Shell& shell, const QString& name)
{
    // Stopping with qFatal keeps a missing page from passing as a fast round.
    Page* page = shell.page(name);
    if (!page)
        qFatal("the program has no page %s", qPrintable(name));
    return page;
}

void click(Page* page, const char* button)
{
    CommandButton* b = page->button(QString::fromLatin1(button));
    if (!b)
        qFatal("page %s has no button %s", qPrintable(page->pageName()), button);
    b->click();
}

// Every entry of every subject page ticked and filled, every page computed.
void fillAndCompute(Shell& shell)
{
    shell.home()->setText(HomeField::name, QStringLiteral("Ayşe Yılmaz"));
    shell.home()->setText(HomeField::className, QStringLiteral("8A"));
    // Marks climb by 3 and wrap to 55 once they reach 97 or more: 60, 63, …, 99, then 55, 58, …,
    // 97, then 55 again. Every entry therefore gets a mark from 55 to 99.
    int mark = 60;
    for (const QString& name : subjectPageNames()) {
        Page* page = pageOf(shell, name);
        for (int n = 1; n <= 14; ++n) {
            page->checkBox(checkBoxName(n))->setValue(1);
            page->setText(textBoxName(n), NumberText::format(mark));
            mark = mark >= 97 ? 55 : mark + 3;
        }
        click(page, "Command5");
    }
    for (Term term : {Term::I, Term::II})
        click(pageOf(shell, termAveragePage(term)), "Command5");
    Page* yearEnd = pageOf(shell, yearEndPage);
    yearEnd->setText(QStringLiteral("Text1"), QStringLiteral("85"));
    // Written with a decimal comma, as the Turkish user locale set in main reads it.
    yearEnd->setText(QStringLiteral("Text2"), QStringLiteral("88,5"));
    click(yearEnd, "Command4");
}

// The offscreen platform says for every shown page that it cannot raise it.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Any other message still reaches stderr, formatted as Qt's default handler would format it.
    if (message.contains(QStringLiteral("does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv)
{
    // A platform the caller chose is kept; offscreen is only the default. It must be set before
    // QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Line buffering makes each result line appear as soon as it is printed, even when stdout is a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qInstallMessageHandler(quietPlatform);
    // Started before QApplication exists, so the start-up figure includes constructing it.
    QElapsedTimer startUp;
    startUp.start();
    QApplication app(argc, argv);
    NumberText::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    ScriptedDialogs dialogs;
    Program program;
    program.start();
    // Lets the home page's pending show events run before the start-up time is read.
    QCoreApplication::processEvents();
    std::printf("start-up to the home page, every page created: %.1f ms\n", startUp.nsecsElapsed() / 1e6);

    Shell& shell = program.shell();
    QElapsedTimer round;
    round.start();
    fillAndCompute(shell);
    std::printf("full Hesapla round (22 subject pages, both averages, year-end): %.1f ms\n",
                round.nsecsElapsed() / 1e6);

    // The directory and bench.xls inside it are removed when dir goes out of scope at the end of
    // main.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.xls"));
    // Save As or Open of the file, in milliseconds.
    auto timed = [&](auto operation) {
        // The file is queued for the scripted dialog before the timer starts, so only the
        // operation itself is timed.
        dialogs.chooseFile(file);
        QElapsedTimer t;
        t.start();
        operation();
        return t.nsecsElapsed() / 1e6;
    };
    auto saveAs = [&] { return timed([&] { shell.saveAs(); }); };
    auto open = [&] { return timed([&] { shell.open(); }); };

    std::vector<double> saves, opens;
    for (int i = 0; i < 25; ++i) {
        saves.push_back(saveAs()); // resets every page
        opens.push_back(open()); // and brings them back
        QCoreApplication::processEvents();
    }
    std::printf("Save As of a full workbook: median %.2f ms over %zu runs\n", median(saves), saves.size());
    std::printf("Open of a full workbook: median %.2f ms over %zu runs\n", median(opens), opens.size());
    // VmHWM is the highest resident size so far, which covers start-up, the round and the 25 runs.
    std::printf("peak resident memory: %.1f MiB\n", memoryMiB("VmHWM:"));

    const double before = memoryMiB("VmRSS:");
    for (int i = 0; i < 1000; ++i) {
        saveAs();
        open();
        // What a user's event loop does between two commands.
        QCoreApplication::processEvents();
        // Clears the scripted dialogs' file-dialog list every cycle, so it does not grow over the
        // 1000 cycles.
        dialogs.fileDialogs.clear();
    }
    const double after = memoryMiB("VmRSS:");
    std::printf("soak of 1000 Save As and Open cycles: resident %.1f MiB before, %.1f MiB after\n", before, after);
    if (!dialogs.boxes.isEmpty())
        std::printf("unexpected message: %s\n", qPrintable(dialogs.boxes.first().text));
    // A message box recorded anywhere in the run marks it failed, and the first one is printed.
    return dialogs.boxes.isEmpty() ? 0 : 1;
}
