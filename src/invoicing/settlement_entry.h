#pragma once
// Entering, changing and removing settlement lines as the line-kind box, the
// change button and the delete button do: amounts through the input box,
// parts through the dialogs of settlement_dialogs.h. Invoices and expenses
// share it; their captions and descriptions differ and come with the
// context.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "invoicing/invoice_kind.h"
#include "invoicing/settlement.h"

enum class LineKind { Cash, NonCash, Discount, Side, Cheque, SpendCheque, Transfer, Voucher, OtherPerson };

// The texts a document's settlement shows in its input boxes and dialogs.
struct SettlementCaptions {
  QString amount;  // n and g: "تسویه فاكتور " + kind word
  QString discount;  // t
  QString side;  // k
  QString chequeReceived;
  QString chequePaid;
  QString transferReceived;
  QString voucher;
  QString otherPerson;
};

struct SettlementContext {
  SettlementCaptions captions;
  bool forExpense = false;
  QString person;  // the document's person
  QString sharh;  // the description cheque and transfer dialogs start with
  QString today;
  double total = 0;  // the base of a discount typed as a percent
  bool decimalsAllowed = true;
  QString currencyWord = QStringLiteral("ریال");
};

// An invoice's captions and descriptions.
SettlementContext invoiceSettlementContext(InvoiceKind kind, const QString& person, const QString& number,
                                           double total, bool decimalsAllowed, const QString& currencyWord,
                                           const QString& today);

// The items of the line-kind box (sorted as the box shows them): with a
// defined person the side word, spent cheques only when money is paid.
// Items whose dialog nobody provides are left out.
QStringList lineKindItems(SettlementDirection direction, bool personDefined, bool allowSpentCheques = true);
// An item's kind, by its second letter as the box's handler reads it.
std::optional<LineKind> lineKindOfItem(const QString& item);
// Whether the dialog of a kind is provided (amount lines always are).
bool lineKindAvailable(LineKind kind, SettlementDirection direction);

// Enters a line of the kind; gives the row of the line added or changed, -1
// when the entry was cancelled or the line removed.
int enterLine(Settlement& settlement, LineKind kind, const SettlementContext& context);
// Changes one line through the entry of its kind (j lines do not change).
int changeLine(Settlement& settlement, int row, const SettlementContext& context);
// The change button: exactly one line chosen, else the system's warning.
int changeChosenLine(Settlement& settlement, const QList<int>& chosen, const SettlementContext& context);
// The delete button: no line chosen is warned about; otherwise asked, then
// the lines and their parts go. Gives whether lines were removed.
bool removeChosenLines(Settlement& settlement, const QList<int>& chosen);
