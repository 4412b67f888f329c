#pragma once

#include "runtime/menutable.h"

class Page;
class Shell;

// Every page carries the same menu bar ("Dosya", "Düzen" with its go-to
// submenu "Git", "Yardım") and the hidden pop-up menu "Sağ Menü"; the page
// kinds' copies differ in a few captions, shortcuts and one go-to item.
struct MenuVariant {
    QKeySequence pasteShortcut{QStringLiteral("Ctrl+S")};
    QString selectAllCaption = QStringLiteral("Tümünü Seç");
    QKeySequence selectAllShortcut{QStringLiteral("Ctrl+T")};
    QString popupCopyName = QStringLiteral("sagkopyala");
    // Go-to item 39, II. Dönem > "Teknoloji ve Tasarım" (Form25).
    bool withTerm2TechnologyItem = false;
    // The home page and the term menu pages name three go-to items and
    // caption item 26 their own way.
    bool termMenuNames = false;
};

// The copy of the home page and the term menu pages.
MenuVariant termMenuVariant();

MenuTable sharedMenuTable(const MenuVariant& variant);

// How Yenile ends on a page: showing the page, or changing no visibility.
enum class ResetEnding { ShowThisPage, ShowNothing };
// How the go-to item "Ana Sayfa" moves: most pages show the home page and
// then hide themselves; the term menu pages hide first, as their buttons do.
enum class GoHomeOrder { ShowHomeFirst, HideThisPageFirst };

// Connects the shared items that the page's menu table holds to the shell:
// Yeni, Aç, Kaydet, Farklı Kaydet, Çıkış, the edit items, Yenile, the go-to
// items, the help items and the pop-up items; installs the close guard and
// the pop-up menu. Items the table lacks are left alone.
void attachSharedMenu(Page* page, Shell& shell, ResetEnding resetEnding = ResetEnding::ShowThisPage,
                      GoHomeOrder homeOrder = GoHomeOrder::ShowHomeFirst);
