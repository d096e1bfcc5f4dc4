/*
 * Adds barcode entry, price helpers, article history, profit and person review to an invoice
 * window, working directly on that window's boxes, menus and current article. The constructor
 * places the controls and event filters; afterwards key presses, focus changes and clicks lead to
 * the tool methods. A barcode goes from eventFilter through barcodeEnter, or straight to
 * lookUpBarcode, which picks the article in the window; articlePicked and automaticQuantity then
 * supply the quantity, and rowAdded ends the reading. A weighed reading is kept in scale_ between
 * those calls and counts only while the window's lastedt_ is the barcode box.
 */
#include "invoicing/ui/invoice_article_tools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "goods/consumer_prices.h"
#include "goods/goods_common.h"
#include "invoicing/article_tools_texts.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/ui/article_choice_dialog.h"
#include "invoicing/ui/article_panels.h"
#include "invoicing/ui/interest_calculator_dialog.h"
#include "invoicing/ui/invoice_window.h"
#include "persons/statement_tools.h"
#include "persons/ui/account_review_menu.h"

InvoiceArticleTools::InvoiceArticleTools(InvoiceWindow& w, Database& db, QVBoxLayout* page)
    : QObject(&w), w_(w), db_(db) {
  const StartupSettings& s = startupSettings();
  // The barcode row, above the entry row.
  auto* row = new QHBoxLayout;
  edtbarcode = new QLineEdit(&w);
  edtbarcode->setObjectName(QStringLiteral("edtbarcode"));
  edtbarcode->setMaximumWidth(220);
  edtbarcode->setAlignment(Qt::AlignLeft);
  lblbarcode = buddyLabel(tooltext::barcodeLabel(), edtbarcode, &w);
  row->addWidget(lblbarcode);
  row->addWidget(edtbarcode);
  row->addStretch();
  lblbarcode->setVisible(s.useBarcode);
  edtbarcode->setVisible(s.useBarcode);
  edtbarcode->installEventFilter(this);
  const int listAt = page->indexOf(w.lvprn);
  // Inserting at the index of the item just above the list pushes that item down. With the list at
  // index 4, the barcode row takes 3, the entry row moves to 4 and the list to 5.
  page->insertLayout(listAt - 1, row);

  // The panels over the row list.
  Panel2 = new SalePricePanel(db_, s.decimalsAllowed, s.useMultiPrice, &w);
  Panel1 = new ArticleHistoryPanel(&w);
  // The list's index is asked again for each insertion because the barcode row, and then Panel2,
  // have moved it. Panel1 ends up between Panel2 and the list.
  page->insertWidget(page->indexOf(w.lvprn), Panel2);
  page->insertWidget(page->indexOf(w.lvprn), Panel1);
  Panel2->onHidden = [this] { focusLastEntry(); };
  Panel1->onHidden = [this] { focusLastEntry(); };

  // The buttons, after the price-column box on the right panel.
  auto* panel = static_cast<QVBoxLayout*>(w.pnlRight->layout());
  btnGardesh = captioned(new QPushButton(w.pnlRight), tooltext::historyButton());
  btnSood = captioned(new QPushButton(w.pnlRight), tooltext::profitButton());
  btnGhesti = captioned(new QPushButton(w.pnlRight), tooltext::installmentButton());
  btnConsumerPrice = captioned(new QPushButton(w.pnlRight), tooltext::consumerPriceButton());
  int at = panel->indexOf(w.btnDiscount);
  for (QPushButton* b : {btnGardesh, btnSood, btnGhesti, btnConsumerPrice}) {
    // Without a focus of their own, the buttons leave it in the entry box when clicked. With
    // btnDiscount at index 3, at++ gives them 3 to 6 in this order and btnDiscount moves to 7.
    b->setFocusPolicy(Qt::NoFocus);
    panel->insertWidget(at++, b);
  }
  btnSood->setVisible(Session::instance().userSeesProfit());
  btnGhesti->setVisible(s.useInstallments);
  btnConsumerPrice->setVisible(s.showConsumerPrice);
  connect(btnGardesh, &QPushButton::clicked, this, guarded(&w, [this] { articleHistory(); }));
  connect(btnSood, &QPushButton::clicked, this, guarded(&w, [this] { instantProfit(); }));
  connect(btnGhesti, &QPushButton::clicked, this, guarded(&w, [this] { installmentPrice(); }));
  connect(btnConsumerPrice, &QPushButton::clicked, this, guarded(&w, [this] { consumerPrice(); }));
  auto* ghesti = new QMenu(&w);
  mnuGhesti = captioned(ghesti->addAction(QString()), tooltext::installmentItem());
  connect(mnuGhesti, &QAction::triggered, this, guarded(&w, [this] { installmentPrice(); }));
  btnGhesti->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(btnGhesti, &QWidget::customContextMenuRequested, this,
          [this, ghesti](const QPoint& p) { ghesti->exec(btnGhesti->mapToGlobal(p)); });

  // The review of the person, among the invoice's commands.
  review = new AccountReviewMenu(db_, &w, [this] { return w_.esm->currentText().trimmed(); },
                                 [] { return FiscalYearGuard::today(); });
  QMenu* more = w.btnMore->menu();
  more->addSeparator();
  mnuReviewPerson = captioned(more->addAction(QString()), tooltext::reviewPersonButton());
  connect(mnuReviewPerson, &QAction::triggered, this, guarded(&w, [this] { reviewPerson(); }));

  // The settings: sale prices from a purchase, the barcodes.
  QMenu* options = w.btnOptions->menu();
  options->addSeparator();
  mnuSetPrices = captioned(options->addAction(QString()), tooltext::salePricesItem());
  mnuSetPrices->setCheckable(true);
  mnuSetPrices->setChecked(w.prefs_.setSalePrices);
  // On other kinds the item is hidden but may still be ticked from the preferences, so rowAdded
  // tests the invoice kind as well as the tick.
  mnuSetPrices->setVisible(w.fakkind == InvoiceKind::Purchase);
  connect(mnuSetPrices, &QAction::toggled, this, [this](bool on) { w_.prefs_.setSalePrices = on; });
  mnuReadByKilo = captioned(options->addAction(QString()), tooltext::readByKiloItem());
  mnuReadByKilo->setCheckable(true);
  mnuReadByKilo->setChecked(getReadBarcodeByKilo());
  connect(mnuReadByKilo, &QAction::toggled, this, [](bool on) { setReadBarcodeByKilo(on); });
  mnuStoreBarcode = captioned(options->addAction(QString()), tooltext::storeBarcodeItem());
  connect(mnuStoreBarcode, &QAction::triggered, this, guarded(&w, [this] { askStoreBarcode(); }));
  for (QAction* a : {mnuReadByKilo, mnuStoreBarcode}) a->setVisible(s.useBarcode);
  // Touching automatic entry by hand: it is not ticked again by a scale barcode.
  connect(w.mnuAutomaticEntry, &QAction::triggered, this, [this] { autoCheckBrCode = false; });

  // Keys of the quantity and price boxes: R the consumer price in the
  // quantity box; in the price box R the installment price and L the
  // consumer price (the same keys on a Persian layout).
  w.Tedad->installEventFilter(this);
  w.Ghymat->installEventFilter(this);
}

// ---------------------------------------------------------------- the window's entry

bool InvoiceArticleTools::scaleEntry() const { return scale_.has_value() && w_.lastedt_ == edtbarcode; }

bool InvoiceArticleTools::articlePicked() {
  if (!scaleEntry()) return false;
  w_.Tedad->setText(scaleQuantityText(*scale_, mnuReadByKilo->isChecked()));
  return true;
}

// For a weighed article the text is read back from the quantity box, so articlePicked has to have
// filled it first; barcodeEnter then writes the same text back.
QString InvoiceArticleTools::automaticQuantity() const {
  return scaleEntry() ? w_.Tedad->text() : QStringLiteral("1");
}

bool InvoiceArticleTools::rowAdded(qint64 code) {
  scale_.reset();
  if (w_.lastedt_ == edtbarcode) edtbarcode->clear();
  // Automatic entry paused by a barcode entered by hand runs again.
  if (autoCheckBrCode) {
    autoCheckBrCode = false;
    w_.mnuAutomaticEntry->setChecked(true);
  }
  if (w_.fakkind == InvoiceKind::Purchase && mnuSetPrices->isChecked()) {
    // The window must leave the focus alone after this. When the panel hides, its onHidden calls
    // focusLastEntry.
    Panel2->open(code);
    return true;
  }
  return false;
}

void InvoiceArticleTools::articleBoxEntered() {
  scale_.reset();
  edtbarcode->clear();
}

void InvoiceArticleTools::focusLastEntry() {
  // If a panel hides while the window is not shown, no focus is moved. Otherwise the last entry
  // box gets it, or the article box when there is no last one or it is hidden.
  if (!w_.isVisible()) return;
  (w_.lastedt_ && w_.lastedt_->isVisible() ? w_.lastedt_ : static_cast<QWidget*>(w_.cmbkala))
      ->setFocus(Qt::TabFocusReason);
}

void InvoiceArticleTools::personResolved() {
  if (startupSettings().showPersonTotals) showOpenDocuments();
}

void InvoiceArticleTools::showOpenDocuments() {
  const QString person = w_.esm->currentText().trimmed();
  if (person.isEmpty()) return;
  const QString from = reviewFromDate(FiscalYearGuard::today(), startupSettings().personTotalsDays);
  if (const auto notice = openDocumentsNotice(db_, w_.fakkind, person, from, startupSettings().currencyWord))
    inform(notice->title, notice->text);
}

// ---------------------------------------------------------------- barcodes

void InvoiceArticleTools::barcodeEnter() {
  const QString text = edtbarcode->text().trimmed();
  // The store barcode saves the invoice in cash, whatever the entry holds.
  if (!text.isEmpty() && text == w_.prefs_.storeBarcode) {
    edtbarcode->clear();
    if (w_.btntasnaghd->isEnabled()) w_.settle(SettlementRoad::Cash);
    return;
  }
  // On failure lookUpBarcode has already placed the focus, so nothing here may move it. An empty
  // box skips the lookup and goes on to the quantity box.
  if (!text.isEmpty() && !lookUpBarcode()) return;
  // Automatic entry adds the row at once, with the scale barcode's quantity
  // or 1, as entering the quantity box would.
  if (!text.isEmpty() && w_.mnuAutomaticEntry->isChecked() && w_.article_.code > 0) {
    w_.Tedad->setText(automaticQuantity());
    w_.btnradifClick();
    return;
  }
  // Moving to the quantity box takes the focus from the barcode box, whose FocusOut branch could
  // then look the same barcode up again. The flag holds that off for this one move.
  skipBarcodeLeave_ = true;
  w_.focusBox(EntryFocus::Quantity);
  skipBarcodeLeave_ = false;
}

bool InvoiceArticleTools::lookUpBarcode() {
  const QString caption = w_.windowTitle();
  // Cleared first, so that no early return below leaves the weight of an earlier barcode behind.
  scale_.reset();
  const BarcodeReading r = readBarcode(edtbarcode->text(), getBarcodeFormat());
  auto again = [this] {
    edtbarcode->clear();
    edtbarcode->setFocus(Qt::TabFocusReason);
  };
  switch (r.kind) {
    case BarcodeReading::Kind::ByHand:
      // The article is typed; automatic entry waits for this one row.
      edtbarcode->clear();
      if (w_.mnuAutomaticEntry->isChecked()) {
        w_.mnuAutomaticEntry->setChecked(false);
        // setChecked does not emit triggered, so the constructor's handler for a change by hand
        // does not clear this flag. rowAdded finds it set and ticks automatic entry again.
        autoCheckBrCode = true;
      }
      w_.cmbkala->setFocus(Qt::TabFocusReason);
      return false;
    case BarcodeReading::Kind::Unreadable:
      fail(caption, tooltext::scaleQuantityUnreadable());
      again();
      return false;
    case BarcodeReading::Kind::Scale:
      edtbarcode->setText(r.lookup);
      break;
    case BarcodeReading::Kind::Plain:
      break;
  }
  const QList<ArticleRow> rows = articlesByBarcode(db_, r.lookup);
  if (rows.isEmpty()) {
    w_.clearArticleBox();
    warn(caption, tooltext::barcodeNotFound() + r.lookup);
    again();
    return false;
  }
  std::optional<ArticleRow> chosen = rows.first();
  // Several articles can share a barcode, so the user chooses. Leaving without a choice keeps the
  // window's current article, whereas a barcode that is not found clears the article box.
  if (rows.size() > 1) {
    chosen = chooseArticleOf(rows, &w_);
    w_.activateWindow();
    if (!chosen) {
      // The next barcode read replaces this one.
      edtbarcode->setFocus(Qt::TabFocusReason);
      edtbarcode->selectAll();
      return false;
    }
  }
  // With chksanbar ticked, the text searched for carries the warehouse number as well as the
  // article. findText gives -1 when the list has no such entry; with onlyGrids_ set the list is
  // not searched.
  const QString item = w_.chksanbar->isChecked() ? articleInWarehouse(chosen->kala, chosen->anbarnum) : chosen->kala;
  if (!w_.onlyGrids_ && w_.cmbkala->findText(item) < 0) {
    warn(caption, tooltext::notInArticleList());
    edtbarcode->setFocus(Qt::TabFocusReason);
    edtbarcode->selectAll();
    return false;
  }
  // Set before pickArticleRow, because articlePicked tests scale_ to decide whether a weight goes
  // into the quantity box.
  if (r.kind == BarcodeReading::Kind::Scale) scale_ = r;
  w_.clearArticleBox();
  w_.pickArticleRow(*chosen);
  return true;
}

void InvoiceArticleTools::askStoreBarcode() {
  InputBoxRequest r;
  r.caption = w_.windowTitle();
  r.prompt = tooltext::storeBarcodePrompt();
  r.maxDigits = 50;
  const QString typed = inputBox(r).trimmed();
  // An empty answer keeps the present store barcode, so it can be replaced here but not removed. A
  // new one goes to prefs_, where barcodeEnter compares it from the next reading on, and is saved
  // too.
  if (typed.isEmpty()) return;
  w_.prefs_.storeBarcode = typed;
  saveStoreBarcode(typed);
}

// ---------------------------------------------------------------- prices

void InvoiceArticleTools::consumerPrice() {
  if (w_.article_.code <= 0) {
    inform(w_.windowTitle(), itext::chooseArticleFirst());
    w_.cmbkala->setFocus(Qt::TabFocusReason);
    return;
  }
  inform(tooltext::consumerPriceTitle(), consumerPriceMessage(consumerPriceOf(db_, w_.article_.code), w_.article_.name));
}

void InvoiceArticleTools::installmentPrice() {
  // Tested here as well as in eventFilter, so no way of calling this opens the calculator while
  // installments are off.
  if (!startupSettings().useInstallments) return;
  const double factor = installmentFactor(toFloat(w_.edtjoz->text()), w_.options_.firstUnitPricing);
  const double quantity = w_.Tedad->value();
  // A zero quantity would make the total zero and leave nothing to spread the deferred total over.
  if (quantity == 0) {
    warn(w_.windowTitle(), tooltext::enterQuantity());
    w_.focusBox(EntryFocus::Quantity);
    return;
  }
  // The calculator starts from the row's total: quantity 2, price 500 and factor 1 give 1000. Its
  // deferred total is turned back into a row price below with the same quantity and factor.
  InterestCalculatorDialog calculator(quantity * w_.Ghymat->value() * factor, tooltext::addRowFromCalculator(), &w_);
  const int result = calculator.exec();
  w_.activateWindow();
  if (result != QDialog::Accepted || !w_.btnradif->isEnabled()) return;
  // A failed price calculation is reported here and adds no row. btnradifClick stays outside the
  // try, so its own exceptions go on to the caller.
  try {
    w_.Ghymat->setText(formatAmount(installmentRowPrice(calculator.deferredTotal(), quantity, factor)));
  } catch (const std::exception& e) {
    failWith(w_.windowTitle(), itext::processError(), e);
    return;
  }
  w_.btnradifClick();
}

// ---------------------------------------------------------------- history, profit, review

void InvoiceArticleTools::articleHistory() {
  const QString person = w_.esm->currentText().trimmed();
  if (person.isEmpty() || w_.article_.code <= 0) {
    warn(w_.windowTitle(), tooltext::historyNeedsBoth());
    (person.isEmpty() ? static_cast<QWidget*>(w_.esm) : w_.cmbkala)->setFocus(Qt::TabFocusReason);
    return;
  }
  const int mode = w_.options_.rowDiscountMode;
  // The last argument is false only for mode 2 with getDistributionDiscount() off; mode 2 with it
  // on, or another mode, gives true.
  Panel1->open(db_, person, w_.article_.code, w_.mnuDiscountPercent_->isChecked(),
               mode != 2 || getDistributionDiscount());
}

void InvoiceArticleTools::instantProfit() {
  if (w_.fakkind != InvoiceKind::Sale) {
    warn(w_.windowTitle(), tooltext::profitSaleOnly());
    return;
  }
  // The stored lines count only while their list is shown: sums of 100 and 50 under t give 150
  // with ListView1 visible, and 0 without.
  const double discounts = w_.ListView1->isVisible() ? w_.storedLines_.sum(QLatin1Char('t')) : 0;
  // The leading :: picks the free function; without it the name would mean this method, which
  // takes no arguments.
  inform(w_.windowTitle(), instantProfitMessage(::instantProfit(w_.rows_, discounts)));
}

void InvoiceArticleTools::reviewPerson() {
  if (!isDefinedPersonCode(w_.personCode())) {
    warn(w_.windowTitle(), itext::noPersonChosen());
    w_.esm->setFocus(Qt::TabFocusReason);
    return;
  }
  review->prepare();
  // The point (0, height) is the button's lower left corner, so the menu opens beneath it. popup
  // returns at once instead of waiting for a choice.
  review->menu()->popup(w_.btnMore->mapToGlobal(QPoint(0, w_.btnMore->height())));
}

// ---------------------------------------------------------------- keys

bool InvoiceArticleTools::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtbarcode) {
    switch (event->type()) {
      case QEvent::FocusIn:
        // Recording the box here is what lets scaleEntry hold for a barcode read in it. Focus
        // changes that userMovedFocus turns down leave the last entry box as it was.
        if (userMovedFocus(event)) w_.lastedt_ = edtbarcode;
        break;
      case QEvent::FocusOut:
        // Leaving by hand reads the barcode; Enter read it already.
        if (userMovedFocus(event) && !skipBarcodeLeave_ && !edtbarcode->text().trimmed().isEmpty())
          guard(w_.windowTitle(), [this] { lookUpBarcode(); });
        break;
      case QEvent::KeyPress:
        if (isEnter(static_cast<QKeyEvent*>(event))) {
          guard(w_.windowTitle(), [this] { barcodeEnter(); });
          return true;
        }
        break;
      default:
        break;
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress || (watched != w_.Tedad && watched != w_.Ghymat)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The key code is tested together with the typed text so that either layout matches. A handled
  // key returns true and its letter does not reach the amount box; with installments off, R in the
  // price box passes on to it.
  const bool r = key->key() == Qt::Key_R || key->text() == QStringLiteral("ق");
  const bool l = key->key() == Qt::Key_L || key->text() == QStringLiteral("م");
  if (watched == w_.Tedad && r) {
    guard(w_.windowTitle(), [this] { consumerPrice(); });
    return true;
  }
  if (watched == w_.Ghymat && r && startupSettings().useInstallments) {
    guard(w_.windowTitle(), [this] { installmentPrice(); });
    return true;
  }
  if (watched == w_.Ghymat && l) {
    guard(w_.windowTitle(), [this] { consumerPrice(); });
    return true;
  }
  return false;
}
