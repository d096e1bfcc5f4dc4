#pragma once
// The customers' price check: an article looked up by barcode, code or name,
// shown as its name, stock and sale price. It reads `anbar` and writes nothing.

#include <QString>

class Database;

// The text the window shows for a search text (Persian digits count as
// Latin). A text of digits finds the article of that code and the articles
// of that barcode; any other text the articles whose name contains it, "%"
// and "_" matching themselves. Rows come by name, the larger stock first;
// the first two are shown under a count line when there are several.
// An empty text gives an empty result; the caller asks for a text.
QString priceCheckText(Database& db, const QString& searchText);

// The version line at the bottom of the window.
QString priceCheckVersionText(const QString& version);
