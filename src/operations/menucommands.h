#pragma once

class Page;

// What the items of the shared menu and the close guard of every page run,
// each on the page it was chosen on: the Dosya, Düzen and Yardım items. The
// go-to items are the pages' navigation (PageOperations). The shell
// provides them.
class MenuCommands {
public:
    // Dosya > Yeni.
    virtual void newOperation(Page* page) = 0;
    // The grade workbook's Aç, Kaydet and Farklı Kaydet; Save As is true
    // when the workbook was written (and every page reset).
    virtual void open() = 0;
    virtual void save() = 0;
    virtual bool saveAs() = 0;
    // Dosya > Çıkış: the exit routine; after a completed Save As the page
    // hides itself.
    virtual void exitFrom(Page* page) = 0;

    // The edit menu, on the focused control of `page`.
    virtual void cut(Page* page) = 0;
    virtual void copy(Page* page) = 0;
    virtual void paste(Page* page) = 0;
    // Selects the whole text of the boxes its page kind names for it.
    virtual void selectAll(Page* page) = 0;
    // Düzen > Yenile: the reset of every page, ending as the page's kind
    // says (ResetEnding).
    virtual void resetFrom(Page* page) = 0;

    // Yardım: the about and contact boxes.
    virtual void aboutBox() = 0;
    virtual void contactBox() = 0;

    // The close guard of every page: true lets the window close. Yes runs
    // Save As, and a Save As that did not complete keeps the window open.
    virtual bool closeGuard(Page* page) = 0;

protected:
    ~MenuCommands() = default;
};
