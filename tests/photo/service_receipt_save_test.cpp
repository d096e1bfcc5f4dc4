// Saving a service receipt: every kind with its rows read back whole, the
// transfers' bank or cash box, a change keeping its number, time and
// identity, the refusals before anything is written, the number taken inside
// the transaction, and the goods' prices a new sale or purchase sets.

#include <gtest/gtest.h>

#include <functional>

#include "books/tax_state.h"
#include "foundation/text/values.h"
#include "photo/photo_save_fixture.h"
#include "photo/receipt_counters.h"
#include "photo/receipt_delete.h"
#include "photo/receipt_loader.h"
#include "photo/service_receipt_save.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Saves service receipts through the real save and reads the rows back with SQL from the tables of
// receipts, day book, cheques, ledger, expenses and stock. The tests start from studioReceipt or a
// bare newReceipt, put the receipt through save, and compare either single rows or whole snapshots
// of the books taken before and after. Because several cases often run on one database, they
// measure changes against values read beforehand, or reset what the previous case altered.
// Refusals and questions are caught by ScriptedMessages, which must be alive while the save runs.
class ServiceReceiptSaveTest : public PhotoSaveTest {
 protected:
  // The receipt of the issue: a service line (type "مات", size "3*4", 2 x
  // 50,000), a goods line (3 x 120,000, VAT 9 % on top), a gift, cash
  // 100,000, a cheque of 200,000, a discount of 10,000; the rest on the
  // customer's account.
  PhotoReceiptToSave studioReceipt(PhotoKind kind) {
    // The total comes to 2 x 50,000 + 3 x 120,000 + 9 % of 360,000 = 100,000 + 360,000 + 32,400 =
    // 492,400. After cash, cheque and discount, 492,400 - 100,000 - 200,000 - 10,000 = 182,400 is
    // left for the customer's account.
    PhotoReceiptToSave r = newReceipt(photoKindSigns(kind).word);
    // On the purchase side the typed price is itself the cost, so both prices of the goods line
    // are 120,000. On the sale side the cost is a separate 90,000.
    const bool costIsTyped = kind == PhotoKind::Purchase || kind == PhotoKind::PurchaseReturn;
    r.receipt.lines = {line(service, 2, 50000, 0, 0, 0, QStringLiteral("مات"), QStringLiteral("3*4")),
                       line(goods, 3, 120000, costIsTyped ? 120000 : 90000, 9)};
    r.receipt.gifts = {giftLine(gift, 1, 20000)};
    r.receipt.payments = {cheque(200000)};
    total(r);
    r.receipt.header.naghd = 100000;
    r.receipt.header.takhfif = 10000;
    // With this flag the unpaid rest also goes to the person's ledger; without it only the day
    // book records it.
    r.personHasAccount = true;
    return r;
  }

  // For saves that must succeed. A refused save fails the test with the last message shown and
  // hands back a default value, so the caller goes on running unless it asserts on the result.
  SavedPhotoReceipt save(const PhotoReceiptToSave& r) {
    ScriptedMessages msgs;
    const std::optional<SavedPhotoReceipt> saved = saveServiceReceipt(ctx(), r, QStringLiteral("قبض عکاسي"));
    EXPECT_TRUE(saved.has_value()) << msgs.last().toStdString();
    return saved.value_or(SavedPhotoReceipt{});
  }

  // Every posting of the receipt carries its key.
  void expectPostingsOf(qint64 fid, int lines, int gifts, int discounts, int cheques, int ledgerRows) {
    // The receipt's key stands under a different column in several of these tables: FID, code,
    // kfakcode and fchcode. Passing zeros for an old key proves that a change left none of these
    // postings behind.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AFishDet WHERE FID=?"), {fid}), lines);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AMasraf WHERE FID=?"), {fid}), gifts);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh WHERE code=?"), {fid}), discounts);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk WHERE kfakcode=?"), {fid}), cheques);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind='w' AND fchcode=?"), {fid}), ledgerRows);
  }
};

// The four kinds are saved one after another into the same database, without cleaning up between
// them. Amounts are therefore checked as differences from the values read at the top of the loop.
TEST_P(ServiceReceiptSaveTest, EveryKindWritesItsRowsWithItsSigns) {
  struct KindCase {
    std::string name;
    PhotoKind kind;
    // afishdet's two prices of the service line and of the goods line
    double servicePrices[2];
    double goodsPrices[2];
  };
  // The pairs are ghymat and Ghymat2 as stored. A sale keeps the cost first and the price second,
  // and a sale return swaps them: 90,000 and 120,000 become 120,000 and 90,000. The service has no
  // cost on the sale side, hence the 0 that changes places.
  const KindCase cases[] = {
      {"sale", PhotoKind::Sale, {0, 50000}, {90000, 120000}},
      {"purchase", PhotoKind::Purchase, {50000, 0}, {120000, 120000}},
      {"sale_return", PhotoKind::SaleReturn, {50000, 0}, {120000, 90000}},
      {"purchase_return", PhotoKind::PurchaseReturn, {0, 50000}, {120000, 120000}},
  };
  // The kinds share one number counter that starts at 0, so the four receipts are numbered 1 to 4
  // across kinds.
  int number = 0;
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PhotoKindSigns& s = photoKindSigns(c.kind);
    // The money sign turns the amounts of the day book, the cash box and the ledger around, so one
    // set of expectations serves the four kinds.
    const double m = s.moneySign;
    const QString n = QString::number(++number);
    const double cashBefore = readCashBalance(db()), balanceBefore = value("SELECT mondeh FROM mashkhas WHERE esm=?", {saveCustomer()});
    const double goodsBefore = stockOf(goods), giftBefore = stockOf(gift), serviceBefore = stockOf(service);
    // The day book is only read beyond this key, which leaves out the rows of the kinds saved
    // before.
    const qint64 journalBefore = lastJournalKey();

    const SavedPhotoReceipt saved = save(studioReceipt(c.kind));
    ASSERT_NE(saved.fid, 0);
    EXPECT_EQ(saved.number, n);
    // Day and time come from the fixture. This one stamp must appear on the receipt, the day book,
    // the expense, the cheque and the ledger row.
    const QString dt = saveDay() + QStringLiteral("-09:30:00");
    EXPECT_EQ(saved.dateTime, dt);

    // The header.
    QSqlQuery h = db().query(
        "SELECT FNum,tarikhv,saatv,shakhs,KHF,ghymatkol,pish,naghd,gn,c_heck,takhfif,perother,invIden,taxStatus,billType "
        "FROM AFish WHERE FID=?",
        {saved.fid});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), n);
    EXPECT_EQ(h.value(1).toString(), saveDay());
    EXPECT_EQ(h.value(2).toString(), QStringLiteral("09:30:00"));
    EXPECT_EQ(h.value(3).toString(), saveCustomer());
    EXPECT_EQ(h.value(4).toString(), s.word);
    // The stored total includes VAT but is taken before the discount, which has its own column
    // below.
    EXPECT_EQ(h.value(5).toDouble(), 492400);
    EXPECT_EQ(h.value(6).toDouble(), 0);
    EXPECT_EQ(h.value(7).toDouble(), 100000);
    EXPECT_EQ(h.value(8).toDouble(), 0);
    EXPECT_EQ(h.value(9).toDouble(), 200000);
    EXPECT_EQ(h.value(10).toDouble(), 10000);
    EXPECT_EQ(h.value(11).toString(), words::receiptGeneral());
    // A new receipt's identity is its own key. A later change gets a new key but keeps this
    // identity.
    EXPECT_EQ(h.value(12).toLongLong(), saved.fid);
    EXPECT_EQ(h.value(13).toInt(), 1);
    EXPECT_EQ(h.value(14).toInt(), 0);
    h.finish();

    // The lines with the prices of the kind; the goods line's VAT.
    QSqlQuery d = db().query("SELECT KalaID,tedad,joz,ghymat,Ghymat2,BW,Andazeh,VATPercentL,VATIncludedL,VATVal "
                             "FROM AFishDet WHERE FID=? ORDER BY FDID",
                             {saved.fid});
    // Sorted by their own key, the lines come back in the order they were given: first the
    // service, then the goods.
    ASSERT_TRUE(d.next());
    EXPECT_EQ(d.value(0).toLongLong(), service);
    EXPECT_EQ(d.value(1).toDouble(), 2);
    EXPECT_EQ(d.value(3).toDouble(), c.servicePrices[0]);
    EXPECT_EQ(d.value(4).toDouble(), c.servicePrices[1]);
    EXPECT_EQ(d.value(5).toString(), QStringLiteral("مات"));
    EXPECT_EQ(d.value(6).toString(), QStringLiteral("3*4"));
    EXPECT_EQ(d.value(9).toDouble(), 0);
    ASSERT_TRUE(d.next());
    EXPECT_EQ(d.value(0).toLongLong(), goods);
    EXPECT_EQ(d.value(1).toDouble(), 3);
    EXPECT_EQ(d.value(2).toDouble(), 1);
    EXPECT_EQ(d.value(3).toDouble(), c.goodsPrices[0]);
    EXPECT_EQ(d.value(4).toDouble(), c.goodsPrices[1]);
    EXPECT_EQ(d.value(7).toDouble(), 9);
    EXPECT_EQ(d.value(8).toInt(), 0);
    // 9 % of 3 x 120,000. The flag checked above is 0, so the tax is added on top of the price and
    // not contained in it.
    EXPECT_EQ(d.value(9).toDouble(), 32400);
    EXPECT_FALSE(d.next());
    d.finish();

    // The service's price per first unit on its side; no stock for it.
    const bool saleSide = c.kind == PhotoKind::Sale || c.kind == PhotoKind::SaleReturn;
    // The count stays 1 through all four kinds: a service has one row for this type and size, and
    // later saves update it. The sale side fills ghymat and the purchase side ghk.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ANovAn WHERE kalaid=?"), {service}), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ") + (saleSide ? QStringLiteral("ghymat") : QStringLiteral("ghk")) +
                        QStringLiteral(" FROM ANovAn WHERE kalaid=? AND nov=? AND andazeh=?"),
                    {service, QStringLiteral("مات"), QStringLiteral("3*4")}),
              50000);
    // Goods get no such price row, and a service moves no stock; the two lines of the receipt part
    // ways here.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ANovAn WHERE kalaid=?"), {goods}), 0);
    EXPECT_EQ(stockOf(service), serviceBefore);
    EXPECT_EQ(stockOf(goods), goodsBefore + 3 * s.stockSign);
    EXPECT_EQ(stockOf(gift), giftBefore + s.stockSign);
    // The gift row's quantity has the opposite sign of the stock change: a gift that lowers the
    // stock by 1 is stored as +1.
    EXPECT_EQ(value(QStringLiteral("SELECT tedad FROM AMasraf WHERE FID=?"), {saved.fid}), -s.stockSign);

    // The day book, in order; its amounts add up to 0.
    const QString issue = phototext::receiptIssueLead() + n;
    // With the money sign at 1 the rows are -492,400 + 100,000 + 10,000 + 200,000 + 182,400 = 0.
    // The receipt's total stands against the ways it was settled, and the discount counts as one
    // of them. The comparison includes the order, so the save must write the rows in this
    // sequence.
    const QList<SavedJournalRow> expected = {
        {phototext::receiptRowLead() + n, -m * 492400, words::bookReceipt(), s.opposite, QString()},
        {issue + QLatin1Char('-') + saveCustomer(), m * 100000, words::bookCash(), s.direction, QString()},
        {issue + QStringLiteral("-تخفیف"), m * 10000, words::bookExpense(), words::noDirection(), QString()},
        {QStringLiteral("بانک ملت تاریخ 1403/05/01 شماره 7788"), m * 200000, words::bookCheque(), s.direction, QString()},
        {issue + QLatin1Char('-') + saveCustomer(), m * 182400, words::bookPersons(), words::noDirection(), QString()},
    };
    EXPECT_EQ(journalSince(journalBefore), expected);
    EXPECT_EQ(value("SELECT sum(Bestankar_bdehkar) FROM sandoogh WHERE keylid > ?", {journalBefore}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE keylid > ? AND (tarikh<>? OR amal<>?)",
                    {journalBefore, dt, words::opAdd()}),
              0);
    // The cash box moves by the cash alone. The cheque is still open and does not touch it.
    EXPECT_EQ(readCashBalance(db()), cashBefore + m * 100000);

    // The discount as an expense, the open cheque, the ledger row and balance.
    QSqlQuery e = db().query("SELECT kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar FROM hazineh WHERE code=?", {saved.fid});
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString(), words::expenseDiscount());
    EXPECT_EQ(e.value(1).toDouble(), 0);
    EXPECT_EQ(e.value(3).toDouble(), 10000);
    EXPECT_EQ(e.value(4).toString(), dt);
    EXPECT_EQ(e.value(5).toString(), phototext::serviceDiscountLead() + n);
    // The discount runs against the receipt's direction, as an expense when money is received.
    EXPECT_EQ(e.value(7).toString(), s.opposite);
    e.finish();
    QSqlQuery ch = db().query("SELECT esmcode,kind,status,mablaghch,shoomarehch,bank,tarikhvoorod,ashkhas_table,"
                              "f_ashkhas_table,fakcode FROM checkk WHERE kfakcode=?",
                              {saved.fid});
    ASSERT_TRUE(ch.next());
    // The cheque is filed under the studio's general person and not under the customer. It is tied
    // to the receipt by kfakcode, while fakcode stays 0.
    EXPECT_EQ(ch.value(0).toString(), words::personStudio());
    EXPECT_EQ(ch.value(1).toString(), s.direction);
    EXPECT_EQ(ch.value(2).toString(), words::chequeNotPassed());
    EXPECT_EQ(ch.value(3).toDouble(), 200000);
    EXPECT_EQ(ch.value(4).toString(), QStringLiteral("7788"));
    EXPECT_EQ(ch.value(5).toString(), saveMellat());
    EXPECT_EQ(ch.value(6).toString(), dt);
    EXPECT_EQ(ch.value(7).toString(), words::ledgerPersons());
    EXPECT_EQ(ch.value(8).toString(), words::bookPersons());
    EXPECT_EQ(ch.value(9).toDouble(), 0);
    EXPECT_FALSE(ch.next());
    ch.finish();
    QSqlQuery l = db().query("SELECT esmcode,tarikh,sharh,mondehf,PID,PK,st FROM ashkhas WHERE kind='w' AND fchcode=?",
                             {saved.fid});
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString(), saveCustomer());
    EXPECT_EQ(l.value(1).toString(), dt);
    EXPECT_EQ(l.value(2).toString(), s.word + QStringLiteral(" قبض عکاسی ") + n);
    // The ledger takes the rest after cash, cheque and discount, and the person's balance below
    // moves by the same amount.
    EXPECT_EQ(l.value(3).toDouble(), m * 182400);
    EXPECT_EQ(l.value(4).toInt(), -1);
    EXPECT_EQ(l.value(5).toString(), QStringLiteral("o"));
    EXPECT_EQ(l.value(6).toString(), saveDay());
    l.finish();
    EXPECT_EQ(value("SELECT mondeh FROM mashkhas WHERE esm=?", {saveCustomer()}), balanceBefore + m * 182400);
  }
  books::expectBooksBalanced(db());
}

TEST_P(ServiceReceiptSaveTest, TransfersMoveTheBankOrTheCashBoxAndTheDeleteMovesThemBack) {
  struct TransferCase {
    std::string name;
    PhotoKind kind;
    bool fromBank;  // a paid transfer: from Tejarat, else from the cash box
    double cash;  // the cash box's change
    double mellat;
    double tejarat;
    // The word "bank" in a case stands for the code of Tejarat, which is known only once the
    // database exists; it is replaced by that code at the comparison.
    QString bankhesab;  // empty: the bank's code
    bool namesBank = true;  // a received transfer: into Mellat, else (naming none) into the cash box
  };
  // A received transfer goes into the bank it names, or into the cash box when it names none. A
  // paid one leaves the chosen bank account, or the cash box when no account was chosen.
  const TransferCase cases[] = {
      {"sale_received_into_bank", PhotoKind::Sale, false, 0, 400, 0, QString()},
      {"sale_received_without_bank", PhotoKind::Sale, false, 400, 0, 0, QString(), false},
      {"purchase_return_received_without_bank", PhotoKind::PurchaseReturn, false, 400, 0, 0, QString(), false},
      {"purchase_paid_from_cash_box", PhotoKind::Purchase, false, -400, 0, 0, words::bankhesabCashBox()},
      {"purchase_paid_from_bank", PhotoKind::Purchase, true, 0, 0, -400, QStringLiteral("bank")},
  };
  for (const TransferCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QMap<QString, double> before = books::snapshot(db());
    PhotoReceiptToSave r = newReceipt(photoKindSigns(c.kind).word);
    // One service line of 400 matches the transfer exactly, so no stock moves and nothing is left
    // owing that could blur the differences.
    r.receipt.lines = {line(service, 1, 400, 0)};
    PhotoPaymentLine t;
    t.sanadnum = QStringLiteral("9911");
    // A received transfer names its bank (or none: the cash box); a paid one the bank it left, or none.
    if (c.fromBank) t.bank = saveTejarat();
    else if (c.namesBank && photoKindSigns(c.kind).direction == words::received()) t.bank = saveMellat();
    t.tarikh = saveDay();
    t.mablagh = 400;
    t.type = QLatin1Char('h');
    // Left unset for a transfer paid from the cash box; the save tells the two apart by this
    // value, the account's code.
    if (c.fromBank) t.paidFromBank = bankCode(saveTejarat());
    r.receipt.payments = {t};
    total(r);
    const SavedPhotoReceipt saved = save(r);
    const QMap<QString, double> after = books::snapshot(db());
    EXPECT_EQ(after.value("cash:1") - before.value("cash:1"), c.cash);
    EXPECT_EQ(after.value("bank:" + saveMellat()) - before.value("bank:" + saveMellat()), c.mellat);
    EXPECT_EQ(after.value("bank:" + saveTejarat()) - before.value("bank:" + saveTejarat()), c.tejarat);
    const QString bankhesab = text("SELECT bankhesab FROM checkk WHERE kfakcode=?", {saved.fid});
    EXPECT_EQ(bankhesab, c.bankhesab == "bank" ? QString::number(bankCode(saveTejarat())) : c.bankhesab);
    books::expectBooksBalanced(db());

    ScriptedMessages msgs;
    deletePhotoReceipt(ctx(), saved.fid, true, false);
    EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.last().toStdString();
    QMap<QString, double> back = books::snapshot(db());
    // The maps are compared whole, keys included, so any balance in the snapshot that the delete
    // failed to restore shows up here.
    EXPECT_EQ(back, before);
  }
}

TEST_P(ServiceReceiptSaveTest, AChangeKeepsNumberTimeAndIdentityUnderANewKey) {
  // A VAT-inclusive line: its typed price comes back exactly.
  const qint64 inclusive = addArticle(QStringLiteral("قاب فلزی"), QStringLiteral("لوازم"), 40, 10000, 12345, 9, 1);
  PhotoReceiptToSave r = studioReceipt(PhotoKind::Sale);
  r.receipt.lines.append(line(inclusive, 3, 12345, 10000, 9, 1));
  total(r);
  const SavedPhotoReceipt first = save(r);
  // The state the change must lead back to: saving the same content again may move no balance.
  const QMap<QString, double> saved = books::snapshot(db());
  const double vatBefore = value("SELECT sum(VATVal) FROM AFishDet WHERE FID=?", {first.fid});
  const double totalBefore = value("SELECT ghymatkol FROM AFish WHERE FID=?", {first.fid});
  // The inclusive line adds 3 x 12,345 = 37,035 and no tax on top, so the total is 529,435.
  EXPECT_EQ(totalBefore, 492400 + 3 * 12345);

  // Untouched, as the window loads it and saves it again an hour later.
  clock = QStringLiteral("10:45:00");
  const std::optional<StoredPhotoReceipt> stored = loadStoredPhotoReceipt(db(), first.fid);
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->personHasAccount);
  ASSERT_EQ(stored->receipt.lines.size(), 3);
  EXPECT_EQ(stored->receipt.lines[2].ghymat, 12345);
  // The loader gives back the typed price as ghymat and the cost as ghymat1, whatever order the
  // kind stored them in.
  EXPECT_EQ(stored->receipt.lines[1].ghymat, 120000);
  EXPECT_EQ(stored->receipt.lines[1].ghymat1, 90000);
  // value(0) yields an empty default when the list has no entry, so a missing gift or payment
  // fails the comparison instead of stopping the run.
  EXPECT_EQ(stored->receipt.gifts.value(0).tedad, 1);
  EXPECT_EQ(stored->receipt.payments.value(0).mablagh, 200000);
  PhotoReceiptToSave change;
  change.receipt = stored->receipt;
  total(change);
  // The old key makes this save a change: the rows of that receipt are replaced and new ones
  // written under a new key.
  change.changeOf = first.fid;
  change.personHasAccount = stored->personHasAccount;
  change.priceRule = StockPriceRule::Today;  // a change never sets goods prices
  // Read before the change, to show that the rule set above is ignored when an existing receipt is
  // saved again.
  const double goodsPrice = value("SELECT ghymatf FROM anbar WHERE cod=?", {goods});
  const SavedPhotoReceipt second = save(change);

  EXPECT_NE(second.fid, first.fid);
  EXPECT_EQ(count("SELECT count(*) FROM AFish WHERE FID=?", {first.fid}), 0);
  QSqlQuery h = db().query("SELECT FNum, saatv, invIden, ghymatkol, taxStatus FROM AFish WHERE FID=?", {second.fid});
  ASSERT_TRUE(h.next());
  EXPECT_EQ(h.value(0).toString(), first.number);
  // The time of the first save, although the clock now stands at 10:45.
  EXPECT_EQ(h.value(1).toString(), QStringLiteral("09:30:00"));
  // The first receipt's key, which ties the new row to the receipt it replaces.
  EXPECT_EQ(h.value(2).toLongLong(), first.fid);
  EXPECT_EQ(h.value(3).toDouble(), totalBefore);
  EXPECT_EQ(h.value(4).toInt(), 1);
  h.finish();
  EXPECT_EQ(value("SELECT sum(VATVal) FROM AFishDet WHERE FID=?", {second.fid}), vatBefore);
  EXPECT_EQ(second.remainder, first.remainder);
  // The new key holds three lines and one gift, discount, cheque and ledger row; under the old key
  // there must be nothing left.
  expectPostingsOf(second.fid, 3, 1, 1, 1, 1);
  expectPostingsOf(first.fid, 0, 0, 0, 0, 0);
  EXPECT_EQ(value("SELECT ghymatf FROM anbar WHERE cod=?", {goods}), goodsPrice);
  // Balances, stock and the books' sums as before the change.
  EXPECT_EQ(books::snapshot(db()), saved);
  books::expectBooksBalanced(db());
}

TEST_P(ServiceReceiptSaveTest, AChangeIsRefusedBeforeAnythingIsWritten) {
  const SavedPhotoReceipt saved = save(studioReceipt(PhotoKind::Sale));
  PhotoReceiptToSave change = studioReceipt(PhotoKind::Sale);
  change.changeOf = saved.fid;
  change.receipt.header.fnum = saved.number;  // the window shows the stored number
  const QMap<QString, double> posted = books::snapshot(db());
  // Packs two counts into one number: the receipts in thousands, the day book rows below them. An
  // added or removed row in either table changes the result.
  auto rows = [&] { return count("SELECT count(*) FROM AFish") * 1000 + count("SELECT count(*) FROM sandoogh"); };
  const int postedRows = rows();

  // Each case puts the stored receipt or the user into a forbidding state, names the expected
  // message, and undoes the state so that the next case is refused for its own reason alone.
  struct Refusal {
    std::string name;
    std::function<void()> arrange;
    QString message;
    std::function<void()> undo;
  };
  const QList<Refusal> refusals = {
      {"cheque_passed",
       [&] { db().exec(planted, "UPDATE checkk SET status=? WHERE kfakcode=?", {words::chequePassed(), saved.fid}); },
       phototext::chequePassedLead() + QStringLiteral("7788"),
       [&] { db().exec(planted, "UPDATE checkk SET status=? WHERE kfakcode=?", {words::chequeNotPassed(), saved.fid}); }},
      {"no_right", [&] { logInClerk(false); }, sessiontext::changeDeleteRefused(), [&] { logInAdministrator(); }},
  };
  // A copy that can grow, since the list above is const and the tax states are added in the loop.
  QList<Refusal> all = refusals;
  // The tax terminal's states that forbid a change refuse with their own texts.
  for (int state : {2, 5, 7, 8, 9}) {
    QString text;
    // The expected text is taken from the rule itself: the check is called directly and its
    // exception caught, so the test does not repeat the wording.
    try {
      checkInvoiceTaxState(DocChange, state, false);
    } catch (const AppError& e) {
      text = e.text();
    }
    // A state that raises no error would leave the text empty; the test stops here instead of
    // expecting an empty message.
    ASSERT_FALSE(text.isEmpty()) << state;
    // The state is captured by value because the lambda runs after this loop has ended.
    all.append({"tax_state_" + std::to_string(state),
                [&, state] { db().exec(planted, "UPDATE AFish SET taxStatus=? WHERE FID=?", {state, saved.fid}); }, text,
                [&] { db().exec(planted, "UPDATE AFish SET taxStatus=1 WHERE FID=?", {saved.fid}); }});
  }
  for (const Refusal& r : all) {
    SCOPED_TRACE(r.name);
    r.arrange();
    ScriptedMessages msgs;
    EXPECT_FALSE(saveServiceReceipt(ctx(), change, QStringLiteral("قبض")).has_value());
    // Exactly one message, so the save stops at the first refusal and asks nothing more.
    ASSERT_EQ(msgs.shown().size(), 1);
    EXPECT_EQ(msgs.last(), r.message);
    EXPECT_EQ(books::snapshot(db()), posted);
    EXPECT_EQ(rows(), postedRows);
    r.undo();
  }
  // States 3, 4 and 6 were sent: the changed receipt goes on as 4.
  qint64 fid = saved.fid;
  for (int state : {3, 4, 6}) {
    SCOPED_TRACE(state);
    db().exec(planted, "UPDATE AFish SET taxStatus=? WHERE FID=?", {state, fid});
    change.changeOf = fid;
    fid = save(change).fid;
    EXPECT_EQ(value("SELECT taxStatus FROM AFish WHERE FID=?", {fid}), 4);
    // Still the key of the very first save, even after three changes in a row.
    EXPECT_EQ(value("SELECT invIden FROM AFish WHERE FID=?", {fid}), saved.fid);
  }
}

TEST_P(ServiceReceiptSaveTest, TheNumberIsTakenInsideTheSave) {
  ReceiptCounters counters(db());
  const QString column = ReceiptCounters::serviceCounter();
  db().exec(planted, "UPDATE anums SET faknums='100' WHERE akey=1");
  PhotoReceiptToSave r = newReceipt(photowords::photoSale());
  r.receipt.lines = {line(goods, 1, 1000, 900)};
  total(r);
  // The shown number and the receipt's number are set to the same value, which is how the save
  // sees that the user typed no number of their own.
  r.shownNumber = r.receipt.header.fnum = counters.showNextNum(column);
  EXPECT_EQ(r.shownNumber, QStringLiteral("101"));

  // A failed save gives the number back: the goods row went meanwhile.
  onAnotherConnection([&](Database& other, BooksTransaction&) { other.exec(planted, "DELETE FROM anbar WHERE cod=?", {goods}); });
  {
    ScriptedMessages msgs;
    EXPECT_FALSE(saveServiceReceipt(ctx(), r, QStringLiteral("قبض")).has_value());
    EXPECT_EQ(msgs.last(), phototext::processErrorLine() + phototext::goodsGoneLead() + QString::number(goods) +
                               QLatin1Char(' ') + r.receipt.lines[0].kala);
  }
  // Showing the next number does not move the counter, and the failed save took its own step back,
  // so 101 is offered again.
  EXPECT_EQ(counter(column), QStringLiteral("100"));
  EXPECT_EQ(counters.showNextNum(column), QStringLiteral("101"));
  EXPECT_EQ(count("SELECT count(*) FROM AFish"), 0);

  // The number shown is taken; a typed number above the counter moves it, one
  // below keeps it, a prefix stays.
  r.receipt.lines = {line(service, 1, 1000, 0)};
  total(r);
  struct NumberCase {
    std::string name;
    QString typed;  // empty: the shown number
    QString stored;
    QString counterAfter;
  };
  // The cases build on one another: each starts from the counter the one before it left. After 250
  // the next is 251; typing 50 leaves the counter at 251; A300 moves it, and the next number keeps
  // the prefix as A301.
  const NumberCase cases[] = {
      {"shown", QString(), QStringLiteral("101"), QStringLiteral("101")},
      {"typed_above", QStringLiteral("250"), QStringLiteral("250"), QStringLiteral("250")},
      {"next_after_typed", QString(), QStringLiteral("251"), QStringLiteral("251")},
      {"typed_below", QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("251")},
      {"typed_with_prefix", QStringLiteral("A300"), QStringLiteral("A300"), QStringLiteral("A300")},
      {"next_keeps_prefix", QString(), QStringLiteral("A301"), QStringLiteral("A301")},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    r.shownNumber = counters.showNextNum(column);
    r.receipt.header.fnum = c.typed.isEmpty() ? r.shownNumber : c.typed;
    const SavedPhotoReceipt saved = save(r);
    EXPECT_EQ(text("SELECT FNum FROM AFish WHERE FID=?", {saved.fid}), c.stored);
    EXPECT_EQ(counter(column), c.counterAfter);
  }

  // Several computers saving at once get a number each.
  constexpr int kComputers = 4, kEach = 5;
  // The key and the user are read once here, so the concurrent saves below work with plain local
  // copies.
  const qint64 key = service;
  const QString user = ctx().user;
  const QStringList errors = runOnConnections(fresh().info(), kComputers, [&](Database& own, int) {
    for (int i = 0; i < kEach; ++i) {
      PhotoReceiptToSave mine = r;
      // Both numbers are the same "x", so it counts as shown and not as typed. The number stored
      // comes from the counter inside the transaction, whatever the window displayed.
      mine.receipt.header.fnum = mine.shownNumber = QStringLiteral("x");
      mine.receipt.lines[0].kalaid = key;
      BooksTransaction tx(own);
      // Calls the writing step directly, without the checks and messages that come before it in
      // saveServiceReceipt. The time 12:00:00 marks these receipts for the count below.
      writePhotoReceipt(PostingContext{own, user, saveDay()}, tx, PhotoFamily::Service, mine, QStringLiteral("12:00:00"));
      tx.commit();
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
  // 4 x 5 = 20 different numbers, so no two computers were given the same one.
  EXPECT_EQ(count("SELECT count(DISTINCT FNum) FROM AFish WHERE saatv='12:00:00'"), kComputers * kEach);
  // The counter stood at A301, and 20 saves bring it to A321, without a skipped number.
  EXPECT_EQ(counter(column), QStringLiteral("A%1").arg(301 + kComputers * kEach));
}

TEST_P(ServiceReceiptSaveTest, ChecksAskInTheirOrderBeforeAnything) {
  PhotoReceipt r = studioReceipt(PhotoKind::Sale).receipt;
  // The check returns the field it stopped at, or None when the receipt may be saved. Questions
  // can be answered Yes to go on, while a told message ends the check without asking.
  struct CheckCase {
    std::string name;
    std::function<void(PhotoReceipt&)> arrange;
    double remainder;
    QStringList yes;  // questions answered Yes, in order
    QString no;  // the question answered No; empty when none
    QString told;  // a message that stops
    PhotoReceiptField field;
  };
  // The second case with missing lines answers Yes to that question and reaches the one about the
  // name, which proves their order. The two bad times fail on the hour (25:10) and on the minutes
  // (10:75). A remainder of -5 is asked about and may be accepted.
  const CheckCase cases[] = {
      {"all_pass", [](PhotoReceipt&) {}, 0, {}, QString(), QString(), PhotoReceiptField::None},
      {"no_lines", [](PhotoReceipt& x) { x.lines.clear(); }, 0, {}, phototext::noLinesQuestion(), QString(),
       PhotoReceiptField::Article},
      {"no_name_after_no_lines",
       [](PhotoReceipt& x) {
         x.lines.clear();
         x.header.shakhs.clear();
       },
       0, {phototext::noLinesQuestion()}, phototext::noNameQuestion(), QString(), PhotoReceiptField::Name},
      {"no_number", [](PhotoReceipt& x) { x.header.fnum = QStringLiteral(" "); }, 0, {}, phototext::noNumberQuestion(),
       QString(), PhotoReceiptField::Number},
      {"bad_mobile", [](PhotoReceipt& x) { x.header.telMob = QStringLiteral("912345678"); }, 0, {}, QString(),
       phototext::badMobileNumber(), PhotoReceiptField::Mobile},
      {"bad_work_time", [](PhotoReceipt& x) { x.header.sanjam = QStringLiteral("25:10"); }, 0, {}, QString(),
       phototext::badTime(), PhotoReceiptField::WorkTime},
      {"bad_delivery_time", [](PhotoReceipt& x) { x.header.saatt = QStringLiteral("10:75"); }, 0, {}, QString(),
       phototext::badTime(), PhotoReceiptField::DeliveryTime},
      {"negative_remainder", [](PhotoReceipt&) {}, -5, {}, phototext::negativeRemainderQuestion(), QString(),
       PhotoReceiptField::Remainder},
      {"negative_remainder_accepted", [](PhotoReceipt&) {}, -5, {phototext::negativeRemainderQuestion()}, QString(),
       QString(), PhotoReceiptField::None},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhotoReceipt x = r;
    // The number is set before the case is arranged, so that the case without a number can blank
    // it again.
    x.header.fnum = QStringLiteral("12");
    c.arrange(x);
    ScriptedMessages msgs;
    for (const QString& q : c.yes) msgs.expect(q, MR_YES);
    if (!c.no.isEmpty()) msgs.expect(c.no, MR_NO);
    EXPECT_EQ(checkServiceReceipt(x, c.remainder, QStringLiteral("قبض")), c.field);
    QStringList expected = c.yes;
    if (!c.no.isEmpty()) expected << c.no;
    if (!c.told.isEmpty()) expected << c.told;
    // The whole list is compared, so an extra question or a different order fails as well.
    EXPECT_EQ(msgs.shown(), expected);
  }
}

TEST_P(ServiceReceiptSaveTest, StockBelowZeroIsAskedOncePerLineBeforeTheTransaction) {
  // 50 in stock: 40 leave 10, the next 30 would leave -20, the gift of 5
  // more -25.
  PhotoReceiptToSave r = newReceipt(photowords::photoSale());
  // Both lines are the same goods, so the second must be judged by what the first leaves over and
  // not by the 50 in the database.
  r.receipt.lines = {line(goods, 40, 100, 90), line(goods, 30, 100, 90)};
  r.receipt.gifts = {giftLine(goods, 5, 10)};
  total(r);
  const QString question = phototext::negativeStockLead() + QStringLiteral("قاب عکس") + phototext::codeTag() +
                           QString::number(goods);
  const QMap<QString, double> before = books::snapshot(db());
  {
    ScriptedMessages msgs;
    // No to the first question ends the save. The question for the gift is not reached, and the
    // user is told that the save was cancelled.
    msgs.expect(question, MR_NO);
    EXPECT_FALSE(saveServiceReceipt(ctx(), r, QStringLiteral("قبض")).has_value());
    EXPECT_EQ(msgs.shown(), (QStringList{question, phototext::processErrorLine() + phototext::userCancelled()}));
  }
  EXPECT_EQ(books::snapshot(db()), before);
  EXPECT_EQ(count("SELECT count(*) FROM AFish") + count("SELECT count(*) FROM sandoogh WHERE nov=?", {words::bookReceipt()}), 0);
  // The counter is still at 0, so the refused save used up no number.
  EXPECT_EQ(counter(ReceiptCounters::serviceCounter()), QStringLiteral("0"));
  {
    ScriptedMessages msgs;
    msgs.expect(question, MR_YES);
    msgs.expect(question, MR_YES);
    EXPECT_TRUE(saveServiceReceipt(ctx(), r, QStringLiteral("قبض")).has_value());
    EXPECT_EQ(msgs.shown(), (QStringList{question, question}));
  }
  // 50 - 40 - 30 - 5: after two answers of Yes the stock may go below zero.
  EXPECT_EQ(stockOf(goods), -25);
}

TEST_P(ServiceReceiptSaveTest, TheRemainderGoesToTheLedgerOnlyOfAnAccountHolder) {
  struct LedgerCase {
    std::string name;
    bool account;
    double paid;
    int ledgerRows;
    double ledgerAmount;
    int personsRows;  // journal rows in "اشخاص"
  };
  // A passer-by who owes 700 appears in the day book but gets no ledger row. An account holder who
  // paid everything gets a ledger row of 0 and no day book row for persons. An account holder who
  // owes 700 gets both.
  const LedgerCase cases[] = {
      {"casual_name_owes", false, 300, 0, 0, 1},
      {"account_holder_paid_in_full", true, 1000, 1, 0, 0},
      {"account_holder_owes", true, 300, 1, 700, 1},
  };
  for (const LedgerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double balance = value("SELECT mondeh FROM mashkhas WHERE esm=?", {saveCustomer()});
    PhotoReceiptToSave r = newReceipt(photowords::photoSale(), c.account ? saveCustomer() : QStringLiteral("رهگذر"));
    r.receipt.lines = {line(service, 1, 1000, 0)};
    total(r);
    r.receipt.header.naghd = c.paid;
    r.personHasAccount = c.account;
    const qint64 journalBefore = lastJournalKey();
    const SavedPhotoReceipt saved = save(r);
    EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE fchcode=? AND kind='w'", {saved.fid}), c.ledgerRows);
    if (c.ledgerRows) {
      EXPECT_EQ(value("SELECT mondehf FROM ashkhas WHERE fchcode=? AND kind='w'", {saved.fid}), c.ledgerAmount);
    }
    // Also checked for the passer-by, whose debt must leave the customer's balance alone.
    EXPECT_EQ(value("SELECT mondeh FROM mashkhas WHERE esm=?", {saveCustomer()}), balance + c.ledgerAmount);
    int persons = 0;
    // The comparison counts as 1 or 0, so the sum is the number of rows in the persons book.
    for (const SavedJournalRow& j : journalSince(journalBefore)) persons += j.book == words::bookPersons();
    EXPECT_EQ(persons, c.personsRows);
  }
}

TEST_P(ServiceReceiptSaveTest, NewSalesAndPurchasesSetTheGoodsPriceGiftsNever) {
  struct PriceCase {
    std::string name;
    PhotoKind kind;
    StockPriceRule rule;
    double price;
    double joz;
    QString column;
    double expected;
  };
  // 50 in stock at 90,000 bought, 120,000 sold; the price per first unit
  // keeps its money precision.
  const PriceCase cases[] = {
      {"sale_today", PhotoKind::Sale, StockPriceRule::Today, 12500, 1, "ghymatf", 12500},
      {"sale_second_unit", PhotoKind::Sale, StockPriceRule::Today, 25001, 2, "ghymatf", 12500.5},
      {"purchase_average", PhotoKind::Purchase, StockPriceRule::Average, 100000, 1, "ghymat",
       (100000.0 * 10 + 90000.0 * 50) / 60},
      {"purchase_no_change", PhotoKind::Purchase, StockPriceRule::NoChange, 100000, 1, "ghymat", 90000},
      {"sales_return_keeps", PhotoKind::SaleReturn, StockPriceRule::Today, 5000, 1, "ghymatf", 120000},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset in each pass, because the case before has changed both the stock and the prices.
    db().exec(planted, "UPDATE anbar SET tedad=50, ghymat=90000, ghymatf=120000 WHERE cod=?", {goods});
    const double giftPrices = value("SELECT ghymat + ghymatf FROM anbar WHERE cod=?", {gift});
    PhotoReceiptToSave r = newReceipt(photoKindSigns(c.kind).word);
    // Five units of 2 or ten units of 1: the quantity comes to 10 first units either way.
    PhotoReceiptLine l = line(goods, c.joz == 1 ? 10 : 5, c.price, c.price, 0, 0, QString(), QString(), c.joz);
    r.receipt.lines = {l};
    // The gift's price of 777 would show in the sum of its two prices if the save wrote it to the
    // stock row.
    r.receipt.gifts = {giftLine(gift, 1, 777)};
    r.priceRule = c.rule;
    total(r);
    save(r);
    // Prices are kept to three decimals, so the expected average is rounded in the same way; the
    // small tolerance covers floating-point storage.
    EXPECT_NEAR(value("SELECT " + c.column + " FROM anbar WHERE cod=?", {goods}), roundTo(c.expected, 3), 1e-6);
    EXPECT_EQ(value("SELECT ghymat + ghymatf FROM anbar WHERE cod=?", {gift}), giftPrices);
  }
}

INSTANTIATE_ENGINES(ServiceReceiptSaveTest);

}  // namespace
