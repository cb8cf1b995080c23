#pragma once

#include <QByteArrayView>
#include <QChar>

namespace corvalen::preamble {

// Destinations whose text is never shown, also when a writer leaves out the \* before them.
bool isSkippedDestination(QByteArrayView word);

// The character a word stands for (\tab, \line, \emdash, \lquote, ...), or 0 for other words.
char16_t namedCharacter(QByteArrayView word);

// A byte of the text as the Windows-1252 character it is.
QChar fromCodePage(int byte);

// Characters the document must not get from a file: controls (a line feed would split the
// paragraph) and the document's own frame marks.
bool isShowable(char16_t c);

} // namespace corvalen::preamble
