#pragma once

// The photo studio's books with what tests of postings across every
// subsystem share: the customer's statement, a sale of one frame in cash, the
// customer's voucher, cash entry and cheque, a transfer from the cash box to
// the bank, and the rows of a list of tables in one text to compare before
// and after.

#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>
#include <span>

#include "banking/cheque_entry.h"
#include "banking/fund_transfers.h"
#include "banking/vouchers.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "persons/account_entry.h"
#include "persons/statement.h"
#include "photo_save_fixture.h"

class PostingsTest : public PhotoSaveTest {
 protected:
  StatementBook customerBook() {
    StatementBook b;
    b.person = saveCustomer();
    return b;
  }

  // A sale of one frame to the walk-in customer, paid in cash.
  std::optional<SavedInvoice> saveFrameSale() {
    InvoiceToSave invoice;
    SettlementRequest& r = invoice.request;
    r.kind = InvoiceKind::Sale;
    r.number = QStringLiteral("1");
    r.date = saveDay();
    r.person = words::personDefault();
    r.personCode = QStringLiteral("0");
    InvoiceLine l;
    l.code = goods;
    l.name = QStringLiteral("قاب عکس");
    l.warehouse = books::warehouse();
    l.group = QStringLiteral("لوازم");
    l.number = 1;
    l.quantity = 1;
    l.price = 120000;
    l.ratio = 1;
    l.unit = QStringLiteral("عدد");
    l.amount = 120000;
    r.rows = {l};
    r.total = l.amount;
    r.choices.stockPriceRule = StockPriceRule::NoChange;
    Settlement s(SettlementDirection::Received);
    s.setAmountLine(QLatin1Char('n'), QStringLiteral("120000"));
    return saveInvoice(ctx(), invoice, s, QStringLiteral("فروش"));
  }

  // The customer's voucher of 1,000 at 10%, received.
  Voucher customerVoucher() {
    Voucher v;
    v.book = customerBook();
    v.received = true;
    v.face = 1000;
    v.percent = 10;
    v.sharh = QStringLiteral("بن");
    v.tarikh = saveDay();
    return v;
  }
  // 500 received in cash on the customer's account.
  AccountEntry customerCashEntry() {
    AccountEntry e;
    e.kind = EntryKind::Cash;
    e.book = customerBook();
    e.received = true;
    e.amount = 500;
    e.sharh = QStringLiteral("نقد");
    e.tarikh = saveDay();
    return e;
  }
  // A new cheque of 700 from the customer on Mellat.
  ChequeEntry customerCheque() {
    ChequeEntry e;
    e.person = saveCustomer();
    e.due = saveDay();
    e.bank = saveMellat();
    e.number = QStringLiteral("900");
    e.amount = 700;
    return e;
  }
  // 300 from the cash box into Mellat.
  FundTransfer cashBoxToMellat() {
    FundTransfer t;
    t.direction = BankIn;
    t.otherIsCashBox = true;
    t.bankCode = bankCode(saveMellat());
    t.amount = 300;
    t.docNum = QStringLiteral("1");
    return t;
  }

  // Every row of `tables`, in one text.
  QString tablesText(std::span<const char* const> tables) {
    QString all;
    for (const char* table : tables) {
      all += QLatin1String(table) + QLatin1Char('\n');
      QSqlQuery q = db().query(QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" ORDER BY 1"));
      while (q.next()) {
        for (int c = 0; c < q.record().count(); ++c) all += q.value(c).toString() + QLatin1Char('|');
        all += QLatin1Char('\n');
      }
    }
    return all;
  }
};
