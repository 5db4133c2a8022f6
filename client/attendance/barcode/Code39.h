#pragma once

#include <QList>
#include <QString>

// Code 39: each character is five bars and four spaces, three of the nine
// wide; characters are parted by a narrow space. The caller supplies the
// start and stop character "*" as part of the text.
namespace Code39 {

// The nine elements of a character, bar first, 'w' wide and 'n' narrow;
// empty for a character the code cannot carry, lower-case letters among them.
QString pattern(QChar c);

// The characters of the text the code cannot carry, each once, in order:
// those without a pattern and a "*" other than the start and stop, which a
// reader would take for the end. Empty when the whole text is carried.
QString uncarried(const QString &text);

// The widths of the alternating bars and spaces of the whole text, bar
// first, in modules; characters the code cannot carry are left out.
QList<int> elements(const QString &text, int narrow, int wide);

} // namespace Code39
