#pragma once

#include <QKeySequence>
#include <QString>

// Every page carries the same menu bar ("Dosya", "Düzen" with its go-to
// submenu "Git", "Yardım") and the hidden pop-up menu "Sağ Menü"; the page
// kinds' copies differ in a few captions, shortcuts and go-to items.
struct MenuVariant {
    QKeySequence pasteShortcut{QStringLiteral("Ctrl+S")};
    QString selectAllCaption = QStringLiteral("Tümünü Seç");
    QKeySequence selectAllShortcut{QStringLiteral("Ctrl+T")};
    QString popupCopyName = QStringLiteral("sagkopyala");
    // The copy of the home page and the term menu pages: it has go-to item
    // 39, II. Dönem > "Teknoloji ve Tasarım" (Form25), and names three go-to
    // items and captions item 26 its own way.
    bool termMenuCopy = false;
    // The item that carries a check mark, if any.
    QString checkedItem;
};

// The copy of the home page and the term menu pages.
MenuVariant termMenuVariant();

// How the go-to item "Ana Sayfa" moves: most pages show the home page and
// then hide themselves; the term menu pages hide first, as their buttons do.
enum class GoHomeOrder { ShowHomeFirst, HideThisPageFirst };
