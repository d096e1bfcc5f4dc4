#pragma once
// The Persian font of windows and printouts: the first installed family of a
// short list of free fonts, registered from its file when the font database
// does not know it yet.

#include <QString>

// The family name to use for Persian text; never empty (falls back to the
// application's default family when no Persian font is installed).
QString persianFontFamily();
