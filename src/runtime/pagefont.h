#pragma once

#include <QFont>
#include <QString>

// The typeface of every page, named so that no machine puts its own default
// in its place. The pages are laid out in twips for a narrow 8-point dialog
// font; Liberation Sans Narrow, which fontconfig finds in Debian's
// fonts-liberation, is the face in which every caption fits its control as
// drawn (the wider sans-serif faces cut "Geri(II. Dönem)" in its 80-pixel
// button).
inline const QString pageFontFamily = QStringLiteral("Liberation Sans Narrow");

inline QFont pageFont(int pointSize = 8) { return QFont(pageFontFamily, pointSize); }
