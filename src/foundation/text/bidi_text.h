#pragma once
// Left-to-right pieces inside Persian messages. A file path or a text of the
// operating system ("No such file or directory") put into a right-to-left
// message is reordered by the bidi algorithm: its slashes and dots move. An
// isolate (U+2066 … U+2069) keeps such a piece whole, in its own order.

#include <QString>

class QFont;

// The text as one left-to-right isolate.
QString ltrIsolate(const QString& text);

// A text the user typed (a name, a pattern, a code) shown inside a
// right-to-left line or list: one that holds no right-to-left letter ("a%",
// "z_%", "ABC-12") is reordered there, its trailing neutrals moved to its
// other end ("%a"); as one left-to-right isolate it shows as typed. A text
// with a Persian letter is left to the line's own order and comes back
// unchanged, as does an empty one.
QString typedOrder(const QString& text);

// A Persian text that begins with a Latin word ("(Enter …)") is taken for a
// left-to-right paragraph by a label, which reorders it and aligns it left. A
// right-to-left mark in front makes it a right-to-left paragraph.
QString rtlParagraph(const QString& text);

// A print preview records text run by run and draws each run again left to
// right: punctuation or a space at the edge of a right-to-left run moves to
// its other end (":شماره" for "شماره:"). A right-to-left mark on the open side
// of every such run of neutral characters keeps them where the page had
// them; in a right-to-left paragraph the marks change nothing else.
QString pinRtlNeutrals(const QString& text);

// The same preview draws a bracket that stands in a run of its own left to
// right as well, and a bracket the right-to-left paragraph mirrors then comes
// out turned the wrong way: one drawn from another font than `font` (the
// Persian font has no brackets: a bracket is a run of its own beside Persian
// letters) and one with no Persian letter beside it (after a number, at the
// end). Each such bracket (or other mirrored character) that a right-to-left
// paragraph lays out right to left becomes its mirror image held left to
// right by marks: the paragraph puts it where it put the bracket and draws it
// as it drew the bracket, and so does the preview's run drawn again. The
// marks are characters of the Persian font, so no other font changes the
// line's height. Lines are separated by "\n".
QString pinRtlMirrors(const QString& text, const QFont& font);

// The system's Persian message for a file that could not be read or written:
// the message, the path, and the system's own reason, each on its line, the
// path and the reason as left-to-right isolates.
QString fileErrorText(const QString& path, const QString& systemReason);
// The system's own words for the error number `error` (errno), as
// fileErrorText takes them.
QString systemErrorReason(int error);
