// The settlement of an invoice typed as a shopkeeper types it: the advanced
// settlement window from F12 with its lines and save, the quick keys F5, F8
// and F10, a stored invoice opened for a change and saved again, and the
// marketer dialog from F7; the questions before typed lines or changes are
// dropped, and the print after every save road when the print box is ticked.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "banking/cheque_writers.h"
#include "banking/ui/bank_box.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "banking/ui/voucher_dialog.h"
#include "books/cash_box.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/tax_state.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/window_registry.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/invoicing_host.h"
#include "invoicing/ui/marketer_dialog.h"
#include "invoicing/ui/settlement_window.h"
#include "persons/statement_windows.h"
#include "persons/ui/person_picker_dialog.h"
#include "printing/ui/report_print.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

QWidget* focus() { return QApplication::focusWidget(); }
void type(const QString& text) { typeText(text); }
void enter() {
  pressKey(Qt::Key_Return);
  QApplication::processEvents();
}
// A pause long enough that the next letter typed into a list starts a new
// search rather than going on with the last one.
void pauseTyping() { QTest::qWait(QApplication::keyboardInputInterval() + 50); }

// Runs `act` on the next modal window other than `besides` once it is shown
// and active, while the code that showed it waits in its own loop.
template <typename W>
void whenModal(std::function<void(W*)> act, QWidget* besides = nullptr) {
  auto* timer = new QTimer(pendingModalDrivers());
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act, besides] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* w = qobject_cast<W*>(modal);
    if (!w || modal == besides || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    if (!activate(modal)) ADD_FAILURE() << "the window did not become active";
    act(w);
  });
  timer->start();
}

// While it lives, every print preview that opens is saved as a PDF through its
// button and the file dialog, typed into as a user does.
class PreviewWatch {
 public:
  PreviewWatch() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (!preview || !preview->isVisible() || preview->property("watched").toBool()) return;
      preview->setProperty("watched", true);
      const QString pdf = dir_.filePath(QStringLiteral("printout%1.pdf").arg(files_.size()));
      files_ << pdf;
      QAction* pdfAction = preview->findChild<QAction*>(QStringLiteral("actPdf"));
      ASSERT_NE(pdfAction, nullptr);
      onNextModal([pdf](QWidget*) {
        typeText(pdf);
        pressKey(Qt::Key_Return);
      });
      pdfAction->trigger();
    });
    timer_.start();
  }
  ~PreviewWatch() { timer_.stop(); }
  int previews() const { return static_cast<int>(files_.size()); }
  // The text of each printout, in order.
  QStringList printouts() const {
    QStringList texts;
    for (const QString& f : files_) texts << pdfText(f);
    return texts;
  }

 private:
  QTemporaryDir dir_;
  QTimer timer_;
  QStringList files_;
};

class SettlementWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books.db()));
    books.addPerson(12, QStringLiteral("علی"));
    ArticleSpec tea{QStringLiteral("چای")};
    tea.stock = 50;
    tea.salePrice = 1000;
    tea.buyPrice = 800;
    teaCode = books.addArticle(tea);
  }
  void TearDown() override {
    WindowRegistry::provide(kInvoiceCardTransferDialog, nullptr);
    WindowRegistry::provide(kSettlementChequeDialog, nullptr);
    WindowRegistry::provide(kSettlementTransferInDialog, nullptr);
    WindowRegistry::provide(kSettlementVoucherDialog, nullptr);
    WindowRegistry::provide(kSettlementTransferOutDialog, nullptr);
    closeInvoicingHost(host);
  }
  InvoiceWindow* open(const char* action) {
    host->action(action)->trigger();
    auto* w = qobject_cast<InvoiceWindow*>(host->mdiArea()->activeSubWindow()->widget());
    w->mnuPartialPerson->setChecked(false);
    w->mnuPartialSearch->setChecked(false);
    w->mnuAutomaticEntry->setChecked(false);
    w->chkprn->setChecked(false);
    w->chkDiscount->setChecked(false);
    QApplication::processEvents();
    return w;
  }
  // Ali buys 3 teas at 1,000.
  InvoiceWindow* saleToAli() {
    InvoiceWindow* w = open("actfooroosh");
    type(QStringLiteral("12"));
    enter();
    type(QString::number(teaCode));
    enter();
    type(QStringLiteral("3"));
    enter();
    type(QStringLiteral("1000"));
    enter();
    EXPECT_EQ(w->rows().count(), 1);
    return w;
  }
  int count(const QString& sql) { return books.count(sql); }
  double number(const QString& sql) { return books.number(sql); }

  TempDataFolder folder;  // the windows keep their choices in the program's ini file
  InvoiceBooks books{Engine::SQLite};
  std::unique_ptr<TestHost> host;
  qint64 teaCode = 0;
};

TEST_F(SettlementWindowTest, AdvancedSettlementSplitsThePaymentAndSaves) {
  ScriptedMessages msgs;
  InvoiceWindow* w = saleToAli();
  bool seen = false;
  whenModal<SettlementWindow>([&](SettlementWindow* s) {
    seen = true;
    EXPECT_EQ(s->windowTitle(), QStringLiteral("تسويه-علی-فروش"));
    TRY_EXPECT_EQ(focus(), s->cmbkt);
    pauseTyping();
    EXPECT_EQ(s->edtmkol->text(), QStringLiteral("3,000"));
    // Cash: the box's first item beginning with "ن".
    type(QStringLiteral("ن"));
    EXPECT_EQ(s->cmbkt->currentText(), settletext::itemCash());
    msgs.expectInput(settletext::cashPrompt(), QStringLiteral("2000"));
    enter();
    EXPECT_EQ(s->edtmremain->text(), QStringLiteral("1,000"));
    // Up three times: "تخفیف" stands three items above "نقد".
    for (int i = 0; i < 3; ++i) pressKey(focus(), Qt::Key_Up);
    EXPECT_EQ(s->cmbkt->currentText(), settletext::itemDiscount());
    msgs.expectInput(settletext::discountPrompt(), QStringLiteral("500"));
    enter();
    EXPECT_EQ(s->edtmremain->text(), QStringLiteral("500"));
    ASSERT_EQ(s->settlement().count(), 2);
    // The rest goes on Ali's account after the question.
    msgs.expect(settletext::remainderToAccountLead(), MR_YES);
    QTest::mouseClick(s->button2, Qt::LeftButton);
  });
  pressKey(Qt::Key_F12);
  QApplication::processEvents();
  ASSERT_TRUE(seen);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE naghd=2000 AND mondehfkh=500 AND ghymatkolyfkh=3000"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM hazineh WHERE kind='تخفیف' AND mablagh=500"), 1);
  EXPECT_DOUBLE_EQ(number("SELECT mondeh FROM mashkhas WHERE code=12"), 500);
  EXPECT_DOUBLE_EQ(readCashBalance(books.db()), 2000);
  // The window starts the next invoice.
  EXPECT_EQ(w->rows().count(), 0);
  EXPECT_EQ(w->Faknum->text(), QStringLiteral("2"));
}

TEST_F(SettlementWindowTest, AWayToPayClickedInTheListIsEnteredAsEnterEntersIt) {
  ScriptedMessages msgs;
  saleToAli();
  bool seen = false;
  whenModal<SettlementWindow>([&](SettlementWindow* s) {
    seen = true;
    QAbstractItemView* list = s->cmbkt->view();
    [&] {
      TRY_ASSERT_EQ(focus(), s->cmbkt);
      s->cmbkt->showPopup();
      TRY_ASSERT_TRUE(list->isVisible());
      const QModelIndex cash = list->model()->index(s->cmbkt->findText(settletext::itemCash()), 0);
      ASSERT_TRUE(cash.isValid());
      msgs.expectInput(settletext::cashPrompt(), QStringLiteral("2000"));
      // A click so soon after the list opened would count as the one that opened it.
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cash).center());
      TRY_ASSERT_EQ(s->settlement().count(), 1);
      EXPECT_EQ(s->edtmremain->text(), QStringLiteral("1,000"));
      TRY_EXPECT_FALSE(list->isVisible());
    }();
    // Closed also when a check above failed, so the test goes on.
    if (list->isVisible()) s->cmbkt->hidePopup();
    if (s->settlement().count() > 0) msgs.expect(settletext::dropLinesOnClose(), MR_YES);
    s->btncan->click();
  });
  QTest::keyClick(focus(), Qt::Key_F12);
  QApplication::processEvents();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(msgs.wasShown(settletext::cashPrompt()));
}

TEST_F(SettlementWindowTest, ChequeTransferAndVoucherLinesAreTypedInTheirDialogs) {
  ScriptedMessages msgs;
  books.addBank();
  const QString due = todayShamsi();
  QString dueDigits = due;
  dueDigits.remove(QLatin1Char('/'));
  InvoiceWindow* w = saleToAli();
  bool seen = false;
  whenModal<SettlementWindow>([&](SettlementWindow* s) {
    seen = true;
    // A received cheque on another's bank, every field typed.
    type(QStringLiteral("چ"));
    EXPECT_EQ(s->cmbkt->currentText(), settletext::itemCheque());
    bool cheque = false;
    whenModal<ChequeDialog>(
        [&](ChequeDialog* d) {
          cheque = true;
          EXPECT_EQ(d->windowTitle(), QStringLiteral("فرم دریافت چك-تسویه فاكتور فروش"));
          EXPECT_EQ(d->sharh->text(), QStringLiteral("فاكتور فروش1"));
          EXPECT_FALSE(d->shomarehhesab->isReadOnly());  // another's bank
          TRY_EXPECT_EQ(focus(), static_cast<QWidget*>(d->tarikhch));
          type(dueDigits);
          enter();
          type(QStringLiteral("ملی"));
          enter();
          type(QStringLiteral("1234"));
          enter();
          enter();  // the description as given
          type(QStringLiteral("55"));
          enter();
          type(QStringLiteral("1000"));
          enter();  // the amount's Enter answers the dialog
        },
        s);
    enter();
    ASSERT_TRUE(cheque);
    ASSERT_EQ(s->settlement().count(), 1);
    EXPECT_EQ(s->settlement().line(0).letter, QLatin1Char('c'));
    EXPECT_EQ(s->edtmremain->text(), QStringLiteral("2,000"));

    // Changed from the list: the dialog starts with the line's cheque.
    bool changed = false;
    whenModal<ChequeDialog>(
        [&](ChequeDialog* d) {
          changed = true;
          EXPECT_EQ(d->tarikhch->text(), due);
          EXPECT_EQ(d->Bank->currentText(), QStringLiteral("ملی"));
          EXPECT_EQ(d->shoomarehch->text(), QStringLiteral("1234"));
          EXPECT_EQ(d->shomarehhesab->text(), QStringLiteral("55"));
          EXPECT_EQ(d->mablaghch->text(), QStringLiteral("1,000"));
          for (int i = 0; i < 5; ++i) enter();
          TRY_EXPECT_EQ(focus(), static_cast<QWidget*>(d->mablaghch));
          pressKey(focus(), Qt::Key_A, Qt::ControlModifier);
          type(QStringLiteral("800"));
          enter();
        },
        s);
    pressKey(focus(), Qt::Key_Slash, Qt::ControlModifier);
    enter();
    ASSERT_TRUE(changed);
    ASSERT_EQ(s->settlement().count(), 1);
    EXPECT_EQ(s->edtmremain->text(), QStringLiteral("2,200"));

    // A transfer received into an own account; Shift+Enter leaves the list
    // for the line kinds.
    TRY_EXPECT_EQ(focus(), static_cast<QWidget*>(s->ListView1));
    pressKey(focus(), Qt::Key_Return, Qt::ShiftModifier);
    TRY_EXPECT_EQ(focus(), s->cmbkt);
    pauseTyping();
    type(QStringLiteral("ح"));
    EXPECT_EQ(s->cmbkt->currentText(), settletext::itemTransfer());
    bool transfer = false;
    whenModal<TransferDialog>(
        [&](TransferDialog* d) {
          transfer = true;
          EXPECT_EQ(d->windowTitle(), QStringLiteral("فرم دریافت حواله-تسویه فاكتور فروش"));
          TRY_EXPECT_EQ(focus(), static_cast<QWidget*>(d->htarikh));
          type(dueDigits);
          enter();
          type(QStringLiteral("77"));
          enter();
          type(QStringLiteral("ملت"));
          enter();
          EXPECT_EQ(d->Hshhesab->text(), QStringLiteral("1-2"));
          type(QStringLiteral("1200"));
          enter();
          enter();
          enter();
        },
        s);
    enter();
    ASSERT_TRUE(transfer);
    ASSERT_EQ(s->settlement().count(), 2);
    EXPECT_EQ(s->edtmremain->text(), QStringLiteral("1,000"));

    // A voucher of 1,000 less 10 %, changed from the list: its dialog starts
    // with its face amount, percent and sign.
    pauseTyping();
    type(QStringLiteral("بن"));
    EXPECT_EQ(s->cmbkt->currentText(), settletext::itemVoucher());
    whenModal<VoucherDialog>(
        [&](VoucherDialog* d) {
          TRY_EXPECT_EQ(focus(), static_cast<QWidget*>(d->Mablagh));
          type(QStringLiteral("1000"));
          enter();
          type(QStringLiteral("10"));
          enter();
          enter();
          enter();
        },
        s);
    enter();
    ASSERT_EQ(s->settlement().count(), 3);
    EXPECT_EQ(s->edtmremain->text(), QStringLiteral("100"));
    bool voucher = false;
    whenModal<VoucherDialog>(
        [&](VoucherDialog* d) {
          voucher = true;
          EXPECT_EQ(d->Mablagh->text(), QStringLiteral("1,000"));
          EXPECT_EQ(d->cmbdarsad->text(), QStringLiteral("10"));
          EXPECT_EQ(d->cmbid->currentIndex(), 0);
          EXPECT_EQ(d->edtlast->text(), QStringLiteral("900"));
          QTest::mouseClick(d->btnok, Qt::LeftButton);
        },
        s);
    pressKey(focus(), Qt::Key_Slash, Qt::ControlModifier);
    enter();
    ASSERT_TRUE(voucher);
    ASSERT_EQ(s->settlement().count(), 3);
    EXPECT_EQ(s->edtmremain->text(), QStringLiteral("100"));

    msgs.expect(settletext::remainderToAccountLead(), MR_YES);
    QTest::mouseClick(s->button2, Qt::LeftButton);
  });
  pressKey(Qt::Key_F12);
  QApplication::processEvents();
  ASSERT_TRUE(seen);
  const QString key = QString::number(number("SELECT fakcode FROM faktor01"));
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE mondehfkh=100 AND naghd=0"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM checkk WHERE kind='دریافتی' AND status='پاس نشده' AND bank='ملی' AND "
                  "shoomarehch='1234' AND shhesab='55' AND mablaghch=800 AND tarikh='" + due +
                  "' AND sharh='فاكتور فروش1' AND fakcode=" + key),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM checkk WHERE status='h' AND bank='ملت' AND shoomarehch='77' AND "
                  "shhesab='1-2' AND mablaghch=1200 AND fakcode=" + key),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM checkk"), 2);
  EXPECT_DOUBLE_EQ(number("SELECT moojodi FROM bank WHERE Esmbank='ملت'"), 1200);
  EXPECT_EQ(count("SELECT count(*) FROM bon WHERE mablagh=1000 AND darsad=-10 AND mablaghNet=900 AND fakcode=" + key),
            1);
  // The received bank is remembered for Ali with its number and account.
  EXPECT_EQ(count("SELECT count(*) FROM obank WHERE bank='ملی' AND shoomarehch='1234' AND shhesab='55'"), 1);
  EXPECT_EQ(w->rows().count(), 0);
}

TEST_F(SettlementWindowTest, QuickKeysSaveAtOnce) {
  ScriptedMessages msgs;
  // The main window binds F5, F8 and F10 to actions of the whole program;
  // inside an invoice the invoice's keys win.
  int mainActions = 0;
  for (int key : {Qt::Key_F5, Qt::Key_F8, Qt::Key_F10}) {
    auto* a = new QAction(host.get());
    a->setShortcut(key);
    a->setShortcutContext(Qt::ApplicationShortcut);
    host->addAction(a);
    QObject::connect(a, &QAction::triggered, [&mainActions] { ++mainActions; });
  }
  // Every save asks for the sales upload after its commit.
  int uploads = 0;
  WindowRegistry::provide(kLedgerDataUpload, [&uploads] { ++uploads; });
  InvoiceWindow* w = saleToAli();
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE naghd=3000 AND mondehfkh=0"), 1);
  EXPECT_EQ(w->rows().count(), 0);

  // F8: on Ali's account.
  w->esm->setFocus(Qt::TabFocusReason);
  type(QStringLiteral("12"));
  enter();
  type(QString::number(teaCode));
  enter();
  type(QStringLiteral("1"));
  enter();
  enter();
  pressKey(Qt::Key_F8);
  QApplication::processEvents();
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE mondehfkh=1000"), 1);
  EXPECT_DOUBLE_EQ(number("SELECT mondeh FROM mashkhas WHERE code=12"), 1000);

  // F10: the card's details from their dialog, into the bank.
  books.addBank();
  WindowRegistry::provide(kInvoiceCardTransferDialog, [](const CardTransferRequest& r) {
    formcheckh t;
    t.bank = QStringLiteral("ملت");
    t.tarikhcheck = QStringLiteral("1402/05/10");
    t.shoomarehch = QStringLiteral("0");
    t.sharh = QStringLiteral("فاكتور ") + r.invoiceCaption + r.invoiceNumber;
    return std::optional<formcheckh>(t);
  });
  w->esm->setFocus(Qt::TabFocusReason);
  type(QStringLiteral("12"));
  enter();
  type(QString::number(teaCode));
  enter();
  type(QStringLiteral("2"));
  enter();
  enter();
  pressKey(Qt::Key_F10);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(number("SELECT moojodi FROM bank WHERE Esmbank='ملت'"), 2000);
  EXPECT_EQ(count("SELECT count(*) FROM checkk WHERE status='h' AND mablaghch=2000 AND sharh='فاكتور فروش3'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 3);
  EXPECT_EQ(mainActions, 0);
  EXPECT_EQ(uploads, 3);
  WindowRegistry::provide(kLedgerDataUpload, nullptr);
}

TEST_F(SettlementWindowTest, CreditWithoutADefinedPersonIsCancelled) {
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actkharid");  // a purchase goes on without a person
  w->cmbkala->setFocus(Qt::TabFocusReason);
  type(QString::number(teaCode));
  enter();
  type(QStringLiteral("1"));
  enter();
  type(QStringLiteral("800"));
  enter();
  pressKey(Qt::Key_F8);
  QApplication::processEvents();
  EXPECT_EQ(msgs.last(), settletext::mustBeSettled());
  EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 0);
  EXPECT_EQ(w->rows().count(), 1);
}

TEST_F(SettlementWindowTest, StoredInvoiceIsChangedThroughItsWindow) {
  ScriptedMessages msgs;
  saleToAli();
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  const qint64 key = number("SELECT fakcode FROM faktor01");
  bool changed = false;
  whenModal<InvoiceWindow>([&](InvoiceWindow* w) {
    EXPECT_EQ(w->new_chg, DocChange);
    EXPECT_FALSE(w->viewOnly());
    TRY_EXPECT_TRUE(w->ListView1->isVisible());
    EXPECT_EQ(w->ListView1->model()->data(w->ListView1->model()->index(0, 2)).toString(), settletext::cash());
    EXPECT_FALSE(w->btntasnaghd->isEnabled());
    whenModal<SettlementWindow>(
        [&](SettlementWindow* s) {
          ASSERT_EQ(s->settlement().count(), 1);  // the stored cash line
          type(QStringLiteral("ن"));
          msgs.expectInput(settletext::cashPrompt(), QStringLiteral("1000"));
          enter();
          msgs.expect(settletext::remainderToAccountLead(), MR_YES);
          QTest::mouseClick(s->button2, Qt::LeftButton);
        },
        w);
    QTest::keyClick(w->cmbkala, Qt::Key_F12);
  });
  changed = openStoredInvoice(books.db(), key, host.get());
  EXPECT_TRUE(changed);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE naghd=1000 AND mondehfkh=2000 AND faknum=1"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE fakcode=" + QString::number(key)), 0);
  EXPECT_DOUBLE_EQ(number("SELECT mondeh FROM mashkhas WHERE code=12"), 2000);
}

TEST_F(SettlementWindowTest, MarketerIsPickedByTypingAndItsKindNeedsTheRight) {
  books.addPerson(20, QStringLiteral("بازاریاب"));
  books.db().exec(planted, "INSERT INTO M_Marketer_Percent (articleId, marketerId, percent) VALUES (NULL, NULL, 10)");
  Session::instance().logIn(QStringLiteral("clerk"), [] {
    Rights r = fullRights();
    r["b9"] = false;
    return r;
  }());
  ScriptedMessages msgs;
  InvoiceWindow* w = saleToAli();
  TRY_ASSERT_TRUE(w->btnMarketer->isVisible());
  bool seen = false;
  whenModal<MarketerDialog>([&](MarketerDialog* d) {
    seen = true;
    EXPECT_FALSE(d->cmbCalcKind->isEnabled());  // the kind needs b9
    EXPECT_EQ(d->getWageCalcKind(), 4);  // the remembered index 3
    d->setWageCalcKind(2);
    d->edtMarketerCode->setFocus();
    // The first key opens the picker with it; the rest is typed there.
    whenModal<PersonPickerDialog>(
        [&](PersonPickerDialog* picker) {
          EXPECT_EQ(picker->cmbesm->text(), QStringLiteral("2"));
          type(QStringLiteral("0"));
          enter();
        },
        d);
    type(QStringLiteral("2"));
    QApplication::processEvents();
    EXPECT_EQ(d->edtMarketerName->text(), QStringLiteral("بازاریاب"));
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
  });
  pressKey(Qt::Key_F7);
  QApplication::processEvents();
  ASSERT_TRUE(seen);
  EXPECT_EQ(w->marketer.id, 20);
  EXPECT_DOUBLE_EQ(w->marketer.wageAmount, 300);
  TRY_EXPECT_TRUE(w->edtMarketer->isVisible());
  EXPECT_EQ(w->edtMarketer->text(), QStringLiteral("بازاریاب\r\n300"));
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(number("SELECT wageAmount FROM M_Invoice_Marketer"), 300);
  EXPECT_DOUBLE_EQ(number("SELECT mondeh FROM mashkhas WHERE code=20"), -300);
  EXPECT_FALSE(w->marketer.isSet());
}

TEST_F(SettlementWindowTest, ClosingTheSettlementWithTypedLinesAsksFirst) {
  ScriptedMessages msgs;
  InvoiceWindow* w = saleToAli();
  // Nothing typed: Escape closes it at once.
  bool seen = false;
  whenModal<SettlementWindow>([&](SettlementWindow*) {
    seen = true;
    pressKey(Qt::Key_Escape);
  });
  pressKey(Qt::Key_F12);
  QApplication::processEvents();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.last().toStdString();
  focusOn(w->cmbkala);

  // A cash line typed: Escape, the cancel button and the title bar's close
  // each ask; No keeps the window with its line, Yes drops it.
  int asked = 0;
  whenModal<SettlementWindow>([&](SettlementWindow* s) {
    pauseTyping();
    type(QStringLiteral("ن"));
    msgs.expectInput(settletext::cashPrompt(), QStringLiteral("2000"));
    enter();
    ASSERT_EQ(s->settlement().count(), 1);
    const std::function<void()> roads[] = {
        [] { pressKey(Qt::Key_Escape); },
        [s] { QTest::mouseClick(s->btncan, Qt::LeftButton); },
        [s] { s->close(); },
    };
    for (const auto& close : roads) {
      msgs.expect(settletext::dropLinesOnClose(), MR_NO);
      close();
      QApplication::processEvents();
      if (!s->isVisible()) return;  // closed without the question
      ++asked;
    }
    EXPECT_EQ(s->settlement().count(), 1);
    msgs.expect(settletext::dropLinesOnClose(), MR_YES);
    pressKey(Qt::Key_Escape);
  });
  pressKey(Qt::Key_F12);
  QApplication::processEvents();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 0);
  EXPECT_EQ(w->rows().count(), 1);  // the invoice waits as it was
}

TEST_F(SettlementWindowTest, ClosingAChangedStoredInvoiceAsksToSaveIt) {
  ScriptedMessages msgs;
  saleToAli();
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  const QString key = QString::number(number("SELECT fakcode FROM faktor01"));
  const QString description = QStringLiteral("تحویل فردا");

  // Opened and closed as it was: no question.
  whenModal<InvoiceWindow>([&](InvoiceWindow* w) {
    EXPECT_FALSE(w->chkprn->isChecked());  // a change prints by the settlement's print button only
    pressKey(Qt::Key_Escape);
  });
  EXPECT_FALSE(openStoredInvoice(books.db(), key.toLongLong(), host.get()));
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.last().toStdString();

  // A description typed; a settlement opened and left unsaved leaves the
  // change unsaved. Cancel goes back to it, No drops it.
  bool asked = false;
  whenModal<InvoiceWindow>([&](InvoiceWindow* w) {
    focusOn(w->tozihat);
    type(description);
    whenModal<SettlementWindow>([](SettlementWindow*) { pressKey(Qt::Key_Escape); }, w);
    pressKey(Qt::Key_F12);
    QApplication::processEvents();
    focusOn(w->tozihat);
    msgs.expect(itext::changeSaveOnClose(), MR_CANCEL);
    pressKey(Qt::Key_Escape);
    QApplication::processEvents();
    if (!w->isVisible()) return;  // closed without the question
    asked = true;
    msgs.expect(itext::changeSaveOnClose(), MR_NO);
    pressKey(Qt::Key_Escape);
  });
  EXPECT_FALSE(openStoredInvoice(books.db(), key.toLongLong(), host.get()));
  EXPECT_TRUE(asked);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE fakcode=" + key), 1);

  // Yes settles it again; once saved the window closes.
  whenModal<InvoiceWindow>([&](InvoiceWindow* w) {
    focusOn(w->tozihat);
    type(description);
    whenModal<SettlementWindow>(
        [w](SettlementWindow* s) {
          EXPECT_EQ(s->parentWidget(), w);  // over the invoice, not over the main window
          QTest::mouseClick(s->button2, Qt::LeftButton);
        },
        w);
    msgs.expect(itext::changeSaveOnClose(), MR_YES);
    pressKey(Qt::Key_Escape);
  });
  EXPECT_TRUE(openStoredInvoice(books.db(), key.toLongLong(), host.get()));
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE fakcode=" + key), 0);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE tozihat='" + description + "'"), 1);
}

TEST_F(SettlementWindowTest, PrintBoxPrintsTheInvoiceOnEveryRoadThatSavesIt) {
  overridePrinterInstalled(false);
  struct Road {
    const char* name;
    bool ticked;
    Qt::Key key;
    QPushButton* SettlementWindow::*button;  // the settlement window's button; none on a quick road
    int printouts;
  } const roads[] = {
      {"cash key, box ticked", true, Qt::Key_F5, nullptr, 1},
      {"advanced save, box ticked", true, Qt::Key_F12, &SettlementWindow::button2, 1},
      {"advanced print, box ticked", true, Qt::Key_F12, &SettlementWindow::btnprint, 1},
      {"cash key, box clear", false, Qt::Key_F5, nullptr, 0},
      {"advanced save, box clear", false, Qt::Key_F12, &SettlementWindow::button2, 0},
      {"advanced print, box clear", false, Qt::Key_F12, &SettlementWindow::btnprint, 1},
  };
  for (const Road& r : roads) {
    ScriptedMessages msgs;
    // Back from the preview and the file dialog of the last road.
    ASSERT_TRUE(activate(host.get()));
    InvoiceWindow* w = saleToAli();
    if (r.ticked) QTest::mouseClick(w->chkprn, Qt::LeftButton);
    ASSERT_EQ(w->chkprn->isChecked(), r.ticked) << r.name;
    PreviewWatch watch;
    if (r.button) {
      whenModal<SettlementWindow>([&](SettlementWindow* s) {
        pauseTyping();
        type(QStringLiteral("ن"));
        msgs.expectInput(settletext::cashPrompt(), QStringLiteral("3000"));
        enter();
        QTest::mouseClick(s->*r.button, Qt::LeftButton);
      });
    }
    pressKey(r.key);
    QApplication::processEvents();
    EXPECT_EQ(w->rows().count(), 0) << r.name;  // saved, the window is ready for the next
    EXPECT_EQ(watch.previews(), r.printouts) << r.name;
    for (const QString& text : watch.printouts()) {
      EXPECT_TRUE(text.contains(QStringLiteral("چای"))) << r.name << "\n" << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("علی"))) << r.name;
    }
  }
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE naghd=3000"), 6);
  overridePrinterInstalled(std::nullopt);
}

TEST_F(SettlementWindowTest, InstallmentsTypedInThePanelAreSavedAndPrintedUnderTheInvoice) {
  overridePrinterInstalled(false);
  const StartupSettings saved = startupSettings();
  startupSettings().useInstallments = true;
  startupSettings().printInstallments = true;
  ScriptedMessages msgs;
  InvoiceWindow* w = saleToAli();
  PreviewWatch watch;
  bool seen = false;
  whenModal<SettlementWindow>([&](SettlementWindow* s) {
    seen = true;
    TRY_EXPECT_EQ(focus(), s->cmbkt);
    QTest::mouseClick(s->btnghest, Qt::LeftButton);
    TRY_EXPECT_EQ(focus(), static_cast<QWidget*>(s->edtghest));
    EXPECT_EQ(s->edtghest->text(), QStringLiteral("3,000"));
    EXPECT_EQ(s->edttarikhghest->text(), QStringLiteral("1402/06/10"));  // the invoice date and 31 days
    // Two months, every month, 5 % a month spread over the rows.
    for (const char* value : {"2", "1", "5"}) {
      enter();
      pressKey(Qt::Key_A, Qt::ControlModifier);
      type(QString::fromLatin1(value));
    }
    s->chkPakhsh->click();
    QTest::mouseClick(s->btnChapghest, Qt::LeftButton);
  });
  pressKey(Qt::Key_F12);
  QApplication::processEvents();
  ASSERT_TRUE(seen);
  EXPECT_EQ(w->rows().count(), 0) << msgs.last().toStdString();
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE ghymatkolyfkh=3300 AND mondehfkh=3300"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM faktorl WHERE ghymat_2=1100"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM tghest WHERE tarikh='1402/06/10' AND mablagh=1600 AND state=0"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM tghest WHERE tarikh='1402/07/10' AND mablagh=1700 AND state=0"), 1);
  ASSERT_EQ(watch.previews(), 1);
  const QString printout = watch.printouts().first();
  EXPECT_TRUE(printout.contains(QStringLiteral("1402/06/10"))) << printout.toStdString();
  EXPECT_TRUE(printout.contains(QStringLiteral("1,700"))) << printout.toStdString();
  startupSettings() = saved;
  overridePrinterInstalled(std::nullopt);
}

}  // namespace
