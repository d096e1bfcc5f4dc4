#pragma once
// The text of a PDF written by Qt, made to extract as it was typed.
//
// Qt's PDF engine maps each embedded glyph back to the first character the
// font's character map gives for it: a shaped Arabic-script letter comes out
// as its presentation form (U+FB50-U+FDFF, U+FE70-U+FEFF) and a glyph that only
// shaping reaches (the two halves of lam-alef, contextual forms) maps to
// nothing, so a search for a name in the saved file finds nothing. This
// rewrites the fonts' text maps (ToUnicode) after the file is written: a
// presentation form becomes its base letters, and a glyph without text gets
// the letters it stands for, found by shaping the letters in the original font
// and matching the outlines of the embedded glyphs.

#include <QByteArray>
#include <QString>
#include <optional>

// `pdf` with its fonts' text maps rewritten (itself when none needs it);
// nothing, with the reason in `error`, when it cannot be read.
std::optional<QByteArray> searchablePdf(const QByteArray& pdf, QString* error = nullptr);

// Rewrites the text maps of the PDF at `path`, as an exported file is written
// (foundation/exported_files.h). Gives false with the reason in `error` when
// the file cannot be read or written; the file is then left as it was.
bool makePdfTextSearchable(const QString& path, QString* error = nullptr);
