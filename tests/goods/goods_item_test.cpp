// Defining, changing and deleting goods rows, with the dialog's checks.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "books/keys.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/digits.h"
#include "goods/goods_item.h"
#include "goods/goods_texts.h"
#include "goods_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// A form that passes all the checks as it stands, with prices typed as a user would, separators
// included. Tests change one or two fields, so a refusal can be traced to that change.
GoodsItemForm form(const QString& name, const QString& warehouse = QStringLiteral("0")) {
  GoodsItemForm f;
  f.name = name;
  f.warehouse = warehouse;
  f.group = QStringLiteral("g");
  f.buyPrice = QStringLiteral("1,000");
  f.salePrice = QStringLiteral("1,200");
  return f;
}

class GoodsItemTest : public GoodsTest {
 protected:
  int goodsCount() { return count(QStringLiteral("SELECT count(*) FROM anbar")); }
  // Gives what the change dialog would hold on opening the item. The empty GoodsChange is returned
  // after a failed check because reading an empty optional is undefined behaviour.
  GoodsChange changeOf(qint64 code) {
    auto opening = openGoodsChange(db(), code);
    EXPECT_TRUE(opening.has_value());
    return opening ? opening->change : GoodsChange{};
  }
};

TEST_P(GoodsItemTest, NewItemWithInitialStockPostsTheOpeningStock) {
  ScriptedMessages m;
  GoodsItemForm f = form(QStringLiteral("pen\"red"), QStringLiteral(" main-1 "));
  // A Persian digit must count like an ASCII one: the stock checked below is 5.
  f.initialStock = QStringLiteral("۵");
  const GoodsSaveResult r = saveNewGoodsItem(ctx(), f);
  ASSERT_TRUE(r.saved);
  EXPECT_TRUE(m.wasShown(gtext::itemDefined()));
  // The name keeps its quote as typed; hyphens of the warehouse become "_".
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = ?", {r.code}).toString(), "pen\"red");
  EXPECT_EQ(db().scalar("SELECT anbarnum FROM anbar WHERE cod = ?", {r.code}).toString(), "main_1");
  EXPECT_DOUBLE_EQ(value("tedad", r.code), 5);
  EXPECT_EQ(db().scalar("SELECT vahed1 FROM anbar WHERE cod = ?", {r.code}).toString(), "عدد");
  EXPECT_EQ(goodsJournalRows(gtext::defineJournal() + "pen\"red" + gtext::warehouseTag() + "main_1" + gtext::codeTag() +
                             QString::number(r.code)),
            1);
  // The opening stock stands as an invoice line under the opening-stock person, tied to the
  // article by its code.
  EXPECT_EQ(count("SELECT count(*) FROM faktorl WHERE kalacode = ? AND esm = ? AND tedad = 5",
                  {r.code, words::personOpeningStock()}),
            1);
  // 5 × 1,000 = 5,000, carried by the capital account with a minus sign.
  EXPECT_DOUBLE_EQ(db().scalar("SELECT mondeh FROM mashkhas2 WHERE esm = ?", {words::personCapital()}).toDouble(),
                   -5000);
}

TEST_P(GoodsItemTest, ClerkCannotSetAnInitialStock) {
  // The clerk's save goes through, but the typed 9 is dropped without refusing the item: the stock
  // is 0 and no invoice line is written.
  logInClerk(true);
  ScriptedMessages m;
  GoodsItemForm f = form("cup");
  f.initialStock = "9";
  const GoodsSaveResult r = saveNewGoodsItem(ctx(), f);
  ASSERT_TRUE(r.saved);
  EXPECT_DOUBLE_EQ(value("tedad", r.code), 0);
  EXPECT_EQ(count("SELECT count(*) FROM faktorl"), 0);
}

// One bad input and what must come of it. An empty message marks the case where the user declines
// the zero-price question, so there is no refusal text to look for.
struct Refusal {
  const char* name;
  std::function<void(GoodsItemForm&)> edit;
  QString message;
  GoodsField focus;
  // The default lets most cases below leave this field out of their braces.
  QString yes = QString();  // a question answered Yes on the way
};

TEST_P(GoodsItemTest, BadInputIsRefusedWithItsMessageAndSavesNothing) {
  // Each edit is applied to a form that is otherwise good. Several cases sit close to a limit,
  // such as a percent of 101.
  const std::vector<Refusal> cases = {
      {"empty name", [](GoodsItemForm& f) { f.name = "  "; }, gtext::noName(), GoodsField::Name},
      {"bracket", [](GoodsItemForm& f) { f.name = "a[1]"; }, gtext::wrongName(), GoodsField::Name},
      {"vat article", [](GoodsItemForm& f) { f.name = words::articleVat(); }, gtext::vatArticleHint(), GoodsField::Name},
      {"personnel service", [](GoodsItemForm& f) { f.name = words::articlePersonnelService(); },
       gtext::cannotCreatePersonnel(), GoodsField::Name},
      {"warehouse tag in name", [](GoodsItemForm& f) { f.name = "x" + gtext::warehouseTag() + "1"; },
       gtext::warehouseTagInName(), GoodsField::Name},
      {"no group", [](GoodsItemForm& f) { f.group.clear(); }, gtext::noGroup(), GoodsField::Group},
      {"vat percent", [](GoodsItemForm& f) { f.vatPercent = "101"; }, gtext::vatPercentWrong(), GoodsField::VatPercent},
      {"sstid of 12", [](GoodsItemForm& f) { f.sstid = "123456789012"; }, gtext::sstidWrong(), GoodsField::Sstid},
      {"price no number", [](GoodsItemForm& f) { f.salePrice = "12x"; }, digitConversionErrorText(),
       GoodsField::SalePrice},
      {"stock of a service", [](GoodsItemForm& f) { f.group = words::goodsServices(); f.initialStock = "5"; },
       gtext::nonStockInitialStock(), GoodsField::InitialStock},
      {"negative stock", [](GoodsItemForm& f) { f.initialStock = "-1"; }, gtext::negativeInitialStock(),
       GoodsField::InitialStock},
      {"stock without price", [](GoodsItemForm& f) { f.buyPrice = "0"; f.initialStock = "5"; },
       gtext::initialStockNeedsPrice(), GoodsField::BuyPrice, gtext::zeroBuyQuestion()},
      {"zero price declined", [](GoodsItemForm& f) { f.buyPrice = "0"; }, QString(), GoodsField::BuyPrice},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so wasShown cannot be satisfied by a message from an earlier one.
    ScriptedMessages m;
    // For "stock without price" the zero price is first accepted with Yes; the refusal then comes
    // from the later check that a stock needs a price.
    if (!c.yes.isEmpty()) m.expect(c.yes, MR_YES);
    // The declined case gets No, and the focus must go back to the buy price.
    if (c.message.isEmpty()) m.expect(gtext::zeroBuyQuestion(), MR_NO);
    GoodsItemForm f = form("item");
    c.edit(f);
    const GoodsSaveResult r = saveNewGoodsItem(ctx(), f);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.focus, c.focus);
    if (!c.message.isEmpty()) {
      EXPECT_TRUE(m.wasShown(c.message)) << m.last().toStdString();
    }
    // The database is shared by the whole loop, so an article saved by mistake would also fail the
    // cases after it.
    EXPECT_EQ(goodsCount(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE nov = ?", {words::bookGoods()}), 0);
  }
}

TEST_P(GoodsItemTest, SameNameIsAskedPerWarehouseAndRefusedInItsOwn) {
  // Planted straight into the table, so both exist without any question having been asked.
  addGoods("tea", "w1", 0, 10);
  addGoods("tea", "w2", 0, 10);
  ScriptedMessages m;
  m.expect("w1", MR_YES);
  m.expect("w2", MR_YES);
  // A same name elsewhere is only a question, one for each warehouse that has it, and w3 is free,
  // so two answers of Yes save it.
  EXPECT_TRUE(saveNewGoodsItem(ctx(), form("tea", "w3")).saved);

  // Its own warehouse is refused, also after Yes for the others.
  m.expect("w1", MR_YES);
  // By now the name is in w1, w2 and w3. Yes is a way past the other warehouses only, never past
  // w2 itself.
  const GoodsSaveResult again = saveNewGoodsItem(ctx(), form("tea", "w2"));
  EXPECT_FALSE(again.saved);
  EXPECT_TRUE(m.wasShown(gtext::cannotCreateAgain()));
  // No to another warehouse stops.
  m.expect("w1", MR_NO);
  EXPECT_FALSE(saveNewGoodsItem(ctx(), form("tea", "w4")).saved);
  // The two planted rows and the one saved in w3.
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = 'tea'"), 3);
}

TEST_P(GoodsItemTest, ChangeRenamesInvoiceRowsAndMovesTheInitialStock) {
  ScriptedMessages m;
  GoodsItemForm f = form("lamp", "w1");
  f.initialStock = "5";
  const qint64 code = saveNewGoodsItem(ctx(), f).code;
  // An invoice row in a second table, bound to the article by kalacode, to see that a rename
  // reaches it too.
  db().exec(planted, "INSERT INTO bfaktorl (fakcode, ghymat_2, vahed, kalacode, kala, anbarnum) VALUES (9, 1, 'u', ?, 'lamp', 'w1')",
            {code});

  // The opening pairs the editable form with a record of what was read. The save needs both: the
  // form for the new values, the record to find the old stock line and to notice later changes.
  GoodsChangeOpening o = *openGoodsChange(db(), code);
  EXPECT_EQ(o.change.oldInitCount, "5");
  EXPECT_EQ(o.change.oldTable, "faktorl");
  o.form.name = "lamp2";
  o.form.initialStock = "8";
  ASSERT_TRUE(saveChangedGoodsItem(ctx(), o.form, o.change).saved);
  EXPECT_DOUBLE_EQ(value("tedad", code), 8);
  // The opening line is brought to the new count and name; it does not stay beside a second one.
  EXPECT_EQ(count("SELECT count(*) FROM faktorl WHERE kalacode = ? AND kala = 'lamp2' AND tedad = 8", {code}), 1);
  EXPECT_EQ(count("SELECT count(*) FROM bfaktorl WHERE kalacode = ? AND kala = 'lamp2'", {code}), 1);
  EXPECT_EQ(goodsJournalRows(gtext::changeJournal() + "lamp" + gtext::warehouseTag() + "w1" + gtext::toWord() + "lamp2" +
                             gtext::warehouseTag() + "w1" + gtext::codeTag() + QString::number(code)),
            1);
  // 8 × 1,000 = 8,000. If the old 5,000 were not taken back first, the balance would be -13,000.
  EXPECT_DOUBLE_EQ(db().scalar("SELECT mondeh FROM mashkhas2 WHERE esm = ?", {words::personCapital()}).toDouble(),
                   -8000);

  // A second change opened on the old line is refused and changes nothing.
  o.form.initialStock = "2";
  EXPECT_FALSE(saveChangedGoodsItem(ctx(), o.form, o.change).saved);
  EXPECT_DOUBLE_EQ(value("tedad", code), 8);
}

TEST_P(GoodsItemTest, ChangeNeedsTheRightAndAFreeNameAndKeepsReservedRows) {
  const qint64 a = addGoods("a", "w", 0, 1);
  addGoods("b", "w", 0, 1);
  ScriptedMessages m;
  GoodsChangeOpening o = *openGoodsChange(db(), a);
  // "b" is taken in the same warehouse. Later "c" is used, a free name, so that only the missing
  // right can refuse that save.
  o.form.name = "b";
  EXPECT_FALSE(saveChangedGoodsItem(ctx(), o.form, o.change).saved);
  EXPECT_TRUE(m.wasShown(gtext::cannotCreateAgain()));

  // ctx() reads the session's user at each call, so the next save already runs as the clerk.
  logInClerk(false);
  o.form.name = "c";
  EXPECT_FALSE(saveChangedGoodsItem(ctx(), o.form, o.change).saved);
  EXPECT_TRUE(m.wasShown(sessiontext::changeDeleteRefused()));
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = 'a'"), 1);

  // The personnel service (code 1) keeps its name and group whatever is typed.
  logInAdministrator();
  // Turns the planted row into the reserved one, which is known by its code of 1. It is opened
  // again below, since the earlier opening belongs to the old code and name.
  db().exec(planted, "UPDATE anbar SET cod = 1, kala = ?, gooroh = ? WHERE cod = ?",
            {words::articlePersonnelService(), words::goodsServices(), a});
  GoodsChangeOpening p = *openGoodsChange(db(), 1);
  p.form.name = "renamed";
  p.form.group = "g";
  // A price among the forbidden edits shows that the save is not refused as a whole: 77 is stored
  // while name and group stay.
  p.form.salePrice = "77";
  ASSERT_TRUE(saveChangedGoodsItem(ctx(), p.form, p.change).saved);
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = 1").toString(), words::articlePersonnelService());
  EXPECT_EQ(db().scalar("SELECT gooroh FROM anbar WHERE cod = 1").toString(), words::goodsServices());
  EXPECT_DOUBLE_EQ(value("ghymatf", 1), 77);
}

TEST_P(GoodsItemTest, ATransactionLeftOpenIsRolledBackBeforeTheSave) {
  // Opens a transaction by a bare statement, the state a failed piece of work could leave on the
  // connection.
  execBehindTheGuards(db(), db().dialect().beginTransaction());
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES ('x', 'left-open')");
  ScriptedMessages m;
  ASSERT_TRUE(saveNewGoodsItem(ctx(), form("soap")).saved);
  // The left-open row is gone and the soap is there, so the save ran in a transaction of its own
  // and did not commit what it found pending.
  EXPECT_EQ(count("SELECT count(*) FROM gooroh WHERE esm = 'left-open'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = 'soap'"), 1);
}

TEST_P(GoodsItemTest, DeleteCountsDeletedAndRefusedRows) {
  const qint64 plain = addGoods("plain", "0", 0, 1);
  const qint64 archived = addGoods("old", "0", 0, 1);
  const qint64 vat = addGoods(words::articleVat(), "0", 0, 0);
  // The invoice row refers to "old" by code alone, which is enough to block its deletion.
  db().exec(planted, "INSERT INTO bfaktorl (fakcode, ghymat_2, vahed, kalacode) VALUES (3, 1, 'u', ?)", {archived});
  // Each entry carries the code with the name and warehouse as a list would show them.
  const QList<GoodsRef> rows = {{plain, "plain", "0"}, {archived, "old", "0"}, {vat, words::articleVat(), "0"}};

  ScriptedMessages m;
  // One question covers the whole selection; the rows are then judged one by one, so a refused row
  // does not hold back the others.
  m.expect(gtext::deleteQuestion(), MR_YES);
  const GoodsDeleteResult r = deleteGoodsItems(ctx(), rows);
  EXPECT_EQ(r.deleted, 1);
  EXPECT_EQ(r.refused, 2);
  EXPECT_TRUE(m.wasShown(gtext::usedByInvoices() + "old" + gtext::warehouseTag() + "0"));
  EXPECT_TRUE(m.wasShown(gtext::cannotDeleteVat()));
  EXPECT_EQ(m.last(), gtext::deleteCounts(1, 2));
  // The plain success text is kept for a run without refusals; here the counts take its place.
  EXPECT_FALSE(m.wasShown(gtext::deleteDone()));
  EXPECT_EQ(count("SELECT count(*) FROM anbar"), 2);
  // The deletion is logged with the code as text, which is why the number is converted before it
  // is compared.
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'anbar' AND FKey = ?", {QString::number(plain)}),
            1);
  EXPECT_EQ(goodsJournalRows(gtext::deleteJournal() + "plain" + gtext::warehouseTag() + "0" + gtext::codeTag() +
                             QString::number(plain)),
            1);

  // A row deleted by someone else meanwhile is refused, not reported as deleted.
  m.expect(gtext::deleteQuestion(), MR_YES);
  const GoodsDeleteResult gone = deleteGoodsItems(ctx(), {{plain, "plain", "0"}});
  EXPECT_EQ(gone.deleted, 0);
  EXPECT_EQ(gone.refused, 1);

  logInClerk(false);
  const GoodsDeleteResult denied = deleteGoodsItems(ctx(), {{archived, "old", "0"}});
  // The right is checked before the question, so a user without it is never asked.
  EXPECT_FALSE(denied.asked);
  EXPECT_EQ(m.last(), sessiontext::changeDeleteRefused());
}

// Two computers change one item from the same read: the first is saved; the
// second is refused as changed by another user and writes nothing, whichever
// fields each changed.
TEST_P(GoodsItemTest, TwoChangesFromOneReadSaveOnlyTheFirst) {
  // Two edits made from one read. The mixed pairs matter most: they touch different fields, so
  // comparing only the edited field would let both through.
  struct Edit {
    const char* name;
    std::function<void(GoodsItemForm&)> first, second;
  };
  auto rename = [](GoodsItemForm& f) { f.name += QStringLiteral(" نو"); };
  auto reprice = [](GoodsItemForm& f) { f.salePrice = QStringLiteral("5,000"); };
  auto reprice2 = [](GoodsItemForm& f) { f.salePrice = QStringLiteral("7,000"); };
  const Edit edits[] = {{"name, then price", rename, reprice},
                        {"price, then name", reprice, rename},
                        {"price, then price", reprice, reprice2}};
  int n = 0;
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    // Every round gets its own article, so no round starts from what the last one left.
    const qint64 code = addGoods(QStringLiteral("lamp%1").arg(++n), "w1", 4, 1'000, 1'200);
    GoodsChangeOpening one = *openGoodsChange(db(), code);
    // Both openings are read before either is saved; that is what makes the second one stale.
    GoodsChangeOpening other = *openGoodsChange(db(), code);
    ScriptedMessages m;
    e.first(one.form);
    ASSERT_TRUE(saveChangedGoodsItem(ctx(), one.form, one.change).saved) << m.shown().join('\n').toStdString();
    // Read again after the first save, as the state the refused save must leave untouched. The
    // day-book count is taken at the same point.
    const GoodsChangeOpening saved = *openGoodsChange(db(), code);
    const int journal = count("SELECT count(*) FROM sandoogh");
    e.second(other.form);
    EXPECT_FALSE(saveChangedGoodsItem(ctx(), other.form, other.change).saved);
    EXPECT_TRUE(m.last().contains(dbtext::rowChangedOrDeleted())) << m.last().toStdString();
    const GoodsChangeOpening now = *openGoodsChange(db(), code);
    EXPECT_EQ(now.form.name, saved.form.name);
    EXPECT_EQ(now.form.salePrice, saved.form.salePrice);
    EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), journal);
  }
  // A row another computer deleted meanwhile is refused the same way.
  const qint64 gone = addGoods("vase", "w1", 0, 1'000, 1'200);
  // The opening must come before the deletion, as afterwards there would be no row to open.
  GoodsChangeOpening late = *openGoodsChange(db(), gone);
  db().exec(planted, "DELETE FROM anbar WHERE cod = ?", {gone});
  ScriptedMessages m;
  late.form.salePrice = QStringLiteral("9,000");
  EXPECT_FALSE(saveChangedGoodsItem(ctx(), late.form, late.change).saved);
  EXPECT_TRUE(m.last().contains(dbtext::rowChangedOrDeleted())) << m.last().toStdString();
}

// Two computers press OK at the same moment on changes of one item they read
// alike: the row is held while it is compared, so one change is written and
// the other refused as changed by another user, round after round.
TEST_P(GoodsItemTest, TwoComputersChangingOneItemAtOnceWriteOne) {
  // Taken before the race, so that neither competing body uses the fixture's ctx(), which is bound
  // to the fixture's own connection.
  const QString user = ctx().user;
  // Several rounds, because the two may not truly overlap in any single one.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const QString name = QStringLiteral("pen%1").arg(round);
    const qint64 code = addGoods(name, "w1", 0, 1'000, 1'200);
    // Read once and handed to both, so they compare the row with the same earlier state.
    const GoodsChange read = changeOf(code);
    // Atomic because both bodies raise it, perhaps at once. Each gets its own price, 2,000 or
    // 2,001, so the two changes are never equal.
    std::atomic<int> price{2'000};
    const RacedChange r = raceOnConnections(fresh().info(), 2, [&](Database& conn, BooksTransaction& tx) -> std::optional<QString> {
      GoodsItem g;
      g.kala = name;
      g.anbarnum = QStringLiteral("w1");
      g.gooroh = QStringLiteral("g");
      g.vahed1 = QStringLiteral("u");
      g.ghymat = 1'000;
      g.ghymatf = price++;
      writeGoodsItemChange(PostingContext{conn, user, QString()}, tx, g, 0, read);
      return std::nullopt;
    });
    // The loser must come back as a refusal with its text. A database error, such as a lock
    // failure, would fail here even if only one change was written.
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(r.done, 1) << r.refusals.join('\n').toStdString();
    ASSERT_EQ(r.refusals.size(), 1);
    EXPECT_TRUE(r.refusals.first().startsWith(dbtext::rowChangedOrDeleted())) << r.refusals.first().toStdString();
  }
}

// A list read before another computer renamed an item or moved it to another
// warehouse: its delete is refused as changed by others, and the item stays
// with nothing logged; an item as the list read it is deleted.
TEST_P(GoodsItemTest, ADeleteFromAListReadBeforeAChangeIsRefused) {
  const qint64 renamed = addGoods("lamp", "w1", 0, 1'000);
  const qint64 moved = addGoods("desk", "w1", 0, 1'000);
  const qint64 kept = addGoods("cup", "w1", 0, 1'000);
  // The list as it was on screen before the other connection changes two of its rows.
  const QList<GoodsRef> listed = {{renamed, "lamp", "w1"}, {moved, "desk", "w1"}, {kept, "cup", "w1"}};
  // Done on a second connection, so the delete below meets the changes as it would those of
  // another computer.
  onAnotherConnection([&](Database& other, BooksTransaction&) {
    other.exec(planted, "UPDATE anbar SET kala = 'lamp2' WHERE cod = ?", {renamed});
    other.exec(planted, "UPDATE anbar SET anbarnum = 'w2' WHERE cod = ?", {moved});
  });
  const int journal = count("SELECT count(*) FROM sandoogh");
  ScriptedMessages m;
  m.expect(gtext::deleteQuestion(), MR_YES);
  const GoodsDeleteResult r = deleteGoodsItems(ctx(), listed);
  EXPECT_EQ(r.deleted, 1);
  EXPECT_EQ(r.refused, 2);
  EXPECT_EQ(m.last(), gtext::deleteCounts(1, 2));
  // One refusal for the new name and one for the new warehouse. The code still matches in both, so
  // the delete must compare more than the code.
  EXPECT_EQ(m.shown().filter(dbtext::rowChangedOrDeleted()).size(), 2) << m.shown().join('\n').toStdString();
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE cod IN (?, ?)", {renamed, moved}), 2);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE cod = ?", {kept}), 0);
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'anbar'"), 1);
  // A single new row, for "cup"; the refused ones leave no trace.
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), journal + 1);
}

TEST(GoodsItemText, ScaleBarcodesKeepTheirFirstSevenDigits) {
  // With the flag at 1 and a code starting with 25, the first seven digits are kept. The next two
  // lines change one condition each, the prefix to 26 or the flag to 0, and the code stays whole.
  EXPECT_EQ(scaleBarcode("2512345678901", 1), "2512345");
  EXPECT_EQ(scaleBarcode("2612345678901", 1), "2612345678901");
  EXPECT_EQ(scaleBarcode("2512345678901", 0), "2512345678901");
  // Outer spaces go and the hyphen becomes "_", but the quotes stay.
  EXPECT_EQ(cleanWarehouseText("'a-b' "), "'a_b'");
}

}  // namespace

// A name of 70 characters ending in an emoji (71 UTF-16 units) fits the
// 70-character column whole; a longer one loses the emoji whole, never half
// of it. Both engines store the same and find it by its name.
TEST_P(GoodsItemTest, NamesAreCutBetweenWholeCharacters) {
  ScriptedMessages m;
  // One character, which a QString holds as two units. A cut counted in units could fall between
  // them.
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString whole = QString(69, QChar(0x0628)) + smile;
  // 71 characters in 72 units. The 70 letters fill the column, so the emoji has to go in full.
  const QString longer = QString(70, QChar(0x067E)) + smile;
  const GoodsSaveResult a = saveNewGoodsItem(ctx(), form(whole));
  const GoodsSaveResult b = saveNewGoodsItem(ctx(), form(longer));
  ASSERT_TRUE(a.saved && b.saved);
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = ?", {a.code}).toString(), whole);
  // Found again by comparing in SQL, which would fail if the engine had stored the last character
  // changed or cut.
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = ?", {whole}), 1);
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = ?", {b.code}).toString(), QString(70, QChar(0x067E)));
  // 51 characters against a limit of 50 for units: the first emoji is the 50th character and
  // stays, the second goes. The result has 51 units, so a limit counted in units would lose the
  // first one too.
  const QString unit = QString(49, QChar(0x0628)) + smile + smile;
  GoodsItemForm f = form(QStringLiteral("unit test"));
  f.unit1 = unit;
  const GoodsSaveResult c = saveNewGoodsItem(ctx(), f);
  ASSERT_TRUE(c.saved);
  EXPECT_EQ(db().scalar("SELECT vahed1 FROM anbar WHERE cod = ?", {c.code}).toString(),
            QString(49, QChar(0x0628)) + smile);
}

// Gives the TEST_P cases their engines, the one outside the namespace included; GoodsItemText is a
// plain TEST and runs once.
INSTANTIATE_ENGINES(GoodsItemTest);
