#include "program.h"

#include "pages/average/termaveragepage.h"
#include "pages/home/homepage.h"
#include "pages/menu/termmenupage.h"
#include "pages/subject/subjectpage.h"
#include "pages/yearend/yearendpage.h"
#include "runtime/pagefont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

Program::Program() : m_shell(m_registry, m_gradeWorkbook) { assemble(); }

Program::Program(WorkbookOperations& workbook) : m_shell(m_registry, workbook) { assemble(); }

void Program::assemble()
{
    // The start-up order.
    addHomePage(m_shell);
    addTermMenuPages(m_shell);
    addSubjectPages(m_shell);
    addTermAveragePages(m_shell);
    addYearEndPage(m_shell);

    QObject::connect(&m_registry, &PageRegistry::pageDiscarded, &m_shell, [this](const QString&) {
        if (Page* home = m_shell.home())
            home->showPage();
    });
    QObject::connect(&m_registry, &PageRegistry::homePageClosed, &m_shell, [this] { m_shell.endProgram(); });
}

Program::~Program()
{
    if (!m_shell.ended())
        m_registry.closeAll();
}

void Program::start()
{
    // Set before any page is made: the subject pages give their controls
    // the font in force when they are made.
    QApplication::setFont(pageFont());
    // Qt's own buttons and file dialog in Turkish; without the file the
    // program still runs, in Qt's English.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);

    Page* home = m_shell.home();
    widenStartupForwardButtons(m_shell);
    home->showPage();
}
