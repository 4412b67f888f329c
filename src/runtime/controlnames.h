#pragma once

#include <QString>

// A page's numbered controls are named by their kind and number, as the
// page's design gives them: Text1, Check1, Command1, Label1.
inline QString textBoxName(int n) { return QStringLiteral("Text%1").arg(n); }
inline QString checkBoxName(int n) { return QStringLiteral("Check%1").arg(n); }
inline QString buttonName(int n) { return QStringLiteral("Command%1").arg(n); }
inline QString labelName(int n) { return QStringLiteral("Label%1").arg(n); }
