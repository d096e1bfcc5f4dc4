#pragma once
// Adding the entered article to an invoice as a row (or into its row), with
// the questions about buy price, listed price, quantity and stock, the row
// discount and description, the VAT and the rounding of the net amount; and
// removing rows. Questions go through the message routines; every refusal
// names the box the window focuses.

#include <QList>
#include <QString>
#include <optional>

#include "invoicing/invoice_article.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_options.h"

class Database;
class InvoiceRows;

struct RowEntryResult {
  bool added = false;
  bool merged = false;
  int row = -1;  // the new or merged row
  EntryFocus focus = EntryFocus::Article;
};

// Adds the article as a new row, or merges it into the row of the same code,
// unit and price. `taxStatus` is the stored invoice's tax state (1 for a new
// invoice): other states refuse. A sale of an article whose buy price is 0
// asks for it and stores it on the article.
RowEntryResult addArticleRow(Database& db, InvoiceKind kind, const InvoiceOptions& options, int taxStatus,
                             ArticleEntry& article, const ArticleBoxes& boxes, InvoiceRows& rows);

// The row discount of a gross amount by the row discount mode, asked or
// remembered per article; `gross` becomes the net amount (a whole number when
// decimals are off, the discount taking the fraction). Nothing when the entry
// was cancelled or the percent refused.
std::optional<double> rowDiscount(Database& db, InvoiceKind kind, const InvoiceOptions& options, qint64 code,
                                  double& gross);

// The row description, asked only when row descriptions are on (`current`
// offered); `current` when they are off.
QString rowDescription(InvoiceKind kind, const InvoiceOptions& options, const QString& current = QString());

// The price a typed percent of the invoice gives: that percent of the total
// without VAT, asked about above 100 and at 0 or below. Rounded to a whole
// number when `wholeNumber`. Nothing when declined; an empty text when the
// price would have more than 15 digits.
std::optional<QString> percentPrice(const InvoiceRows& rows, const QString& percent, bool wholeNumber,
                                    const QString& caption);

// The row change dialog: the entry and boxes of the row's article as the
// dialog opens (its stock, ceiling, group and buy price read again, the
// row's VAT kept, the price shown as the row has it). False when the article
// is no longer among the goods.
bool prepareRowChange(Database& db, const InvoiceLine& line, const InvoiceOptions& options, ArticleEntry& article,
                      ArticleBoxes& boxes);
// Its save: the questions of a new row (the stock counted without the row's
// old quantity), a change that makes the row equal another (article, unit,
// shown price) refused, the description asked again, the row discount asked
// (its cancel changes nothing), the row's VAT at its own percent. The row is
// rewritten in place; its number and wages stay. `merged` and `row` are set
// after a change; otherwise `focus` names the box to go back to.
RowEntryResult changeInvoiceRow(Database& db, InvoiceKind kind, const InvoiceOptions& options, int row,
                                const ArticleEntry& article, const ArticleBoxes& boxes, InvoiceRows& rows,
                                const QString& caption);
// The price a typed percent of the invoice without this row gives.
std::optional<QString> rowChangePercentPrice(const InvoiceRows& rows, int row, const QString& percent,
                                             bool wholeNumber, const QString& caption);

// The entry line as a settlement begins: what the cashier typed and did not
// add yet. `articleText` is the article box, `pickedText` what it shows for
// the article picked (empty when none), `barcodeText` the barcode box;
// `quantityGiven` whether the quantity was typed or confirmed with Enter
// since the pick (the stock the box offers is no quantity given).
struct EntryLine {
  QString articleText;
  QString pickedText;
  QString barcodeText;
  bool quantityGiven = false;
  QString quantity;
  QString price;
};
struct EntryLineCheck {
  enum class State { Empty, Complete, Lacking } state = State::Empty;
  // The box that lacks its value; the barcode box when `atBarcode`.
  EntryFocus focus = EntryFocus::None;
  bool atBarcode = false;
  QString message;
};
// Empty: nothing typed; Complete: a row Enter would add; Lacking: the
// message that names what the row lacks, and its box.
EntryLineCheck checkEntryLine(const EntryLine& line);

// Removes the chosen rows after the question; refused while the stored
// invoice is with the tax terminal. Gives whether rows were removed.
bool removeChosenRows(InvoiceRows& rows, const QList<int>& chosen, int taxStatus);
