#include "sharedmenu.h"

#include "shell/shell.h"

#include <QAction>

namespace {

struct GoToItem {
    int index;
    const char16_t* name;
    const char16_t* caption;
    const char16_t* parent;
    const char16_t* target; // empty for a submenu
};

// Düzen > Git: the same targets on every page.
constexpr GoToItem goToItems[] = {
    {14, u"mnuanasayfa", u"Ana Sayfa", u"mnugit", u"Form1"},
    {15, u"mnuidonem", u"I. Dönem", u"mnugit", u""},
    {16, u"mnuiturkce", u"Türkçe", u"mnuidonem", u"form3"},
    {17, u"mnuimatematik", u"Matematik", u"mnuidonem", u"Form4"},
    {18, u"mnuifenteknoloji", u"Fen ve Teknoloji", u"mnuidonem", u"Form5"},
    {19, u"mnuiinkilap", u"TC İnkılap Tarihi ve Atatürkçülük", u"mnuidonem", u"Form6"},
    {20, u"mnuiingilizce", u"İngilizce", u"mnuidonem", u"Form7"},
    {21, u"mnuidinkulturu", u"Din Kültürü ve Ahlak Bilgisi", u"mnuidonem", u"Form8"},
    {22, u"mnuibeden", u"Beden Eğitimi", u"mnuidonem", u"Form9"},
    {23, u"mnuivatandaslik", u"Vatandaşlık ve Demokrasi Eğitimi", u"mnuidonem", u"Form10"},
    {24, u"mnuimuzik", u"Müzik", u"mnuidonem", u"Form11"},
    {25, u"mnuigorsel", u"Görsel Sanatlar", u"mnuidonem", u"Form12"},
    {26, u"mnuteknolojitasarim", u"Teknoloji ve Tasarım", u"mnuidonem", u"Form13"},
    {27, u"mnuiortalama", u"Ortalama", u"mnuidonem", u"form26"},
    {28, u"mnuiidonem", u"II. Dönem", u"mnugit", u""},
    {29, u"mnuiiturkce", u"Türkçe", u"mnuiidonem", u"Form15"},
    {30, u"mnuiimatematik", u"Matematik", u"mnuiidonem", u"Form16"},
    {31, u"mnuiifenteknoloji", u"Fen ve Teknoloji", u"mnuiidonem", u"Form17"},
    {32, u"mnuiiinkilap", u"TC İnkılap Tarihi ve Atatürkçülük", u"mnuiidonem", u"Form18"},
    {33, u"mnuiiingilizce", u"İngilizce", u"mnuiidonem", u"Form19"},
    {34, u"mnuiidinkulturu", u"Din Kültürü ve Ahlak Bilgisi", u"mnuiidonem", u"Form20"},
    {35, u"mnuiibeden", u"Beden Eğitimi", u"mnuiidonem", u"Form21"},
    {36, u"mnuiivatandaslik", u"Vatandaşlık ve Demokrasi Eğitimi", u"mnuiidonem", u"Form22"},
    {37, u"mnuiimuzik", u"Müzik", u"mnuiidonem", u"Form23"},
    {38, u"mnuiigorsel", u"Görsel Sanatlar", u"mnuiidonem", u"Form24"},
    {39, u"mnuiiteknolojitasarim", u"Teknoloji ve Tasarım", u"mnuiidonem", u"Form25"},
    {40, u"mnuiiortalama", u"Ortalama", u"mnuiidonem", u"form27"},
    {41, u"mnuyilsonu", u"Yıl Sonu", u"mnugit", u"form28"},
};

QString str(const char16_t* s) { return QString::fromUtf16(s); }

// The term menu pages' own names and caption for a few go-to items.
struct GoToRenaming {
    int index;
    const char16_t* name;
    const char16_t* caption; // null keeps the shared caption
};
constexpr GoToRenaming termMenuRenamings[] = {
    {18, u"mnufenteknoloji", nullptr},
    {19, u"mnuitcinkilap", nullptr},
    {26, u"mnuteknolojitasarim", u"Teknoloji ve Tasarim"},
    {32, u"mnuiitcinkilap", nullptr},
};

} // namespace

MenuVariant termMenuVariant()
{
    MenuVariant v;
    v.pasteShortcut = QKeySequence(QStringLiteral("Ctrl+T"));
    v.selectAllCaption = QStringLiteral("Tümünü seç");
    v.selectAllShortcut = QKeySequence(QStringLiteral("Ctrl+M"));
    v.popupCopyName = QStringLiteral("mnusagkopyala");
    v.withTerm2TechnologyItem = true;
    v.termMenuNames = true;
    return v;
}

MenuTable sharedMenuTable(const MenuVariant& v)
{
    const QKeySequence none;
    MenuTable table = {
        {1, "mnudosya", "Dosya", none, {}},
        {2, "mnuyeni", "Yeni", QKeySequence("Ctrl+Y"), "mnudosya"},
        {3, "mnuac", "Aç", QKeySequence("Ctrl+L"), "mnudosya"},
        {4, "mnukaydet", "Kaydet", QKeySequence("Ctrl+K"), "mnudosya"},
        {5, "mnufarklikaydet", "Farklı Kaydet", none, "mnudosya"},
        {6, "mnucikis", "Çıkış", none, "mnudosya"},
        {7, "mnuduzen", "Düzen", none, {}},
        {8, "mnukes", "Kes", QKeySequence("Ctrl+E"), "mnuduzen"},
        {9, "mnukopyala", "Kopyala", QKeySequence("Ctrl+O"), "mnuduzen"},
        {10, "mnuyapistir", "Yapıştır", v.pasteShortcut, "mnuduzen"},
        {11, "mnutumunusec", v.selectAllCaption, v.selectAllShortcut, "mnuduzen"},
        {12, "mnuyenile", "Yenile", QKeySequence("F5"), "mnuduzen"},
        {13, "mnugit", "Git", none, "mnuduzen"},
    };
    for (const GoToItem& item : goToItems) {
        if (item.index == 39 && !v.withTerm2TechnologyItem)
            continue;
        MenuEntry entry{item.index, str(item.name), str(item.caption), none, str(item.parent)};
        if (v.termMenuNames)
            for (const GoToRenaming& renaming : termMenuRenamings)
                if (renaming.index == item.index) {
                    entry.name = str(renaming.name);
                    if (renaming.caption)
                        entry.caption = str(renaming.caption);
                }
        table.push_back(entry);
    }
    const MenuTable rest = {
        {42, "mnuyardim", "Yardım", none, {}},
        {43, "mnuyazilimhakkinda", "Yazılım Hakkında", none, "mnuyardim"},
        {44, "mnuiletisim", "İletişim", none, "mnuyardim"},
        {45, "mnusagmenu", "Sağ Menü", none, {}, false, false},
        {46, "mnusagkes", "Kes", none, "mnusagmenu"},
        {47, v.popupCopyName, "Kopyala", none, "mnusagmenu"},
        {48, "mnusagyapistir", "Yapıştır", none, "mnusagmenu"},
        {49, "mnusagtumunusec", "Tümünü Seç", none, "mnusagmenu"},
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

void attachSharedMenu(Page* page, Shell& shell, ResetEnding resetEnding, GoHomeOrder homeOrder)
{
    auto on = [page](const QString& name, std::function<void()> handler) {
        if (page->action(name))
            page->onMenu(name, [handler = std::move(handler)](int) { handler(); });
    };
    on("mnuyeni", [page, &shell] { shell.newOperation(page); });
    on("mnuac", [&shell] { shell.open(); });
    on("mnukaydet", [&shell] { shell.save(); });
    on("mnufarklikaydet", [&shell] { shell.saveAs(); });
    on("mnucikis", [page, &shell] { shell.exitFrom(page); });
    for (const QString& prefix : {QStringLiteral("mnu"), QStringLiteral("mnusag")}) {
        on(prefix + "kes", [page, &shell] { shell.cut(page); });
        on(prefix + "yapistir", [page, &shell] { shell.paste(page); });
        on(prefix + "tumunusec", [page, &shell] { shell.selectAll(page); });
    }
    on("mnukopyala", [page, &shell] { shell.copy(page); });
    on("mnusagkopyala", [page, &shell] { shell.copy(page); });
    on("sagkopyala", [page, &shell] { shell.copy(page); });
    on("mnuyenile", [page, &shell, resetEnding] {
        shell.resetEveryPage(resetEnding == ResetEnding::ShowThisPage ? page : nullptr);
    });
    for (const GoToItem& item : goToItems) {
        const QString target = str(item.target);
        if (target.isEmpty())
            continue;
        QString name = str(item.name);
        for (const GoToRenaming& renaming : termMenuRenamings)
            if (renaming.index == item.index && !page->action(name))
                name = str(renaming.name);
        if (target == u"Form1" && homeOrder == GoHomeOrder::ShowHomeFirst)
            on(name, [page, &shell] { shell.goHome(page); });
        else
            on(name, [page, &shell, target] { shell.goTo(page, target); });
    }
    on("mnuyazilimhakkinda", [&shell] { shell.aboutBox(); });
    on("mnuiletisim", [&shell] { shell.contactBox(); });

    // Save, Save As and Open wait for the grade workbook.
    for (const char* name : {"mnuac", "mnukaydet", "mnufarklikaydet"})
        if (QAction* item = page->action(name))
            item->setEnabled(shell.hasWorkbook());

    page->setPopupMenuName(QStringLiteral("mnusagmenu"));
    page->setCloseGuard([page, &shell] { return shell.closeGuard(page); });
}
