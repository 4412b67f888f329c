/*
 * Builds the term menu copy: different paste and select-all shortcuts, caption and pop-up copy
 * name.
 */
#include "menuvariant.h"

MenuVariant termMenuVariant()
{
    MenuVariant v;
    v.pasteShortcut = QKeySequence(QStringLiteral("Ctrl+T"));
    v.selectAllCaption = QStringLiteral("Tümünü seç");
    v.selectAllShortcut = QKeySequence(QStringLiteral("Ctrl+M"));
    v.popupCopyName = QStringLiteral("mnusagkopyala");
    v.termMenuCopy = true;
    return v;
}
