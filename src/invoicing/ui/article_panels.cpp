/*
 * Implements two frames that stay hidden until open() fills them for one article, shows them,
 * raises them and takes the focus. One edits and stores four sale prices, the other lists history
 * rows. Buttons and Escape leave through dismiss(), which hides the panel and runs onHidden; the
 * focus watcher hides it without that call, so the focus stays where the user has just put it. In
 * both panels closing_ keeps hidePanel() from running inside itself.
 */
#include "invoicing/ui/article_panels.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/entry_guard.h"
#include "foundation/messages.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "goods/goods_texts.h"
#include "invoicing/article_tools_texts.h"
#include "invoicing/invoice_texts.h"
#include "printing/ui/column_chooser_dialog.h"

namespace {

const QString kHistoryGridName = QStringLiteral("gF2Gardesh");

// The panel hides once the focus goes to another control of its window (a
// message box or a menu of its own takes nothing away).
void hideWhenFocusLeaves(QFrame* panel, const std::function<void()>& dismiss) {
  // The signal covers the whole application; with the panel as context object, the connection ends
  // when the panel is destroyed.
  QObject::connect(qApp, &QApplication::focusChanged, panel, [panel, dismiss](QWidget*, QWidget* now) {
    // `now` is null when no widget of the application has the focus, as after a switch to another
    // program, and the panel then stays open. Moves between its own children do not count as
    // leaving.
    if (!panel->isVisible() || !now || panel->isAncestorOf(now) || now->window() != panel->window()) return;
    dismiss();
  });
}

}  // namespace

// ---------------------------------------------------------------- sale prices

SalePricePanel::SalePricePanel(Database& db, bool decimalsAllowed, bool fourPrices, QWidget* parent)
    : QFrame(parent), db_(db) {
  setObjectName(QStringLiteral("Panel2"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* head = new QLabel(tooltext::salePanelHead(), this);
  QFont bold = head->font();
  bold.setBold(true);
  head->setFont(bold);
  layout->addWidget(head);
  layout->addWidget(new QLabel(tooltext::salePanelNote(), this));
  auto* grid = new QGridLayout;
  edtp1 = new AmountEdit(this);
  edtP2 = new AmountEdit(this);
  EdtP3 = new AmountEdit(this);
  edtP4 = new AmountEdit(this);
  const QList<AmountEdit*> edits = {edtp1, edtP2, EdtP3, edtP4};
  for (int i = 0; i < edits.size(); ++i) {
    AmountEdit* e = edits[i];
    e->setMaxDigits(15);
    e->setDecimalsAllowed(decimalsAllowed);
    e->setMinimumWidth(130);
    e->installEventFilter(this);
    QLabel* label = buddyLabel(itext::priceColumn(i), e, this);
    // Each price takes two grid columns, label then field: i = 2 gives columns 4 and 5. The last
    // field sits in column 7, which leaves column 8 to take the spare width.
    grid->addWidget(label, 0, i * 2);
    grid->addWidget(e, 0, i * 2 + 1);
    // Prices 2-4 only with four prices.
    if (i > 0) {
      label->setVisible(fourPrices);
      e->setVisible(fourPrices);
    }
  }
  grid->setColumnStretch(8, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  btnok = captioned(new QPushButton(this), tooltext::okButton());
  btncancel = captioned(new QPushButton(this), tooltext::cancelButton());
  for (QPushButton* b : {btnok, btncancel}) {
    b->installEventFilter(this);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btnok, &QPushButton::clicked, this, [this] { guard(tooltext::salePricesItem(), [this] { confirm(); }); });
  connect(btncancel, &QPushButton::clicked, this, &SalePricePanel::dismiss);
  hideWhenFocusLeaves(this, [this] { hidePanel(false); });
  // An explicitly hidden child does not appear together with its parent; only open() shows it.
  hide();
}

// The order in which Enter walks the panel: the price fields in use, then OK, then Cancel. With
// one price it is edtp1, btnok, btncancel. isVisibleTo() asks about the field's own state, so the
// answer holds even while the panel itself is hidden.
QList<QWidget*> SalePricePanel::chain() const {
  QList<QWidget*> c{edtp1};
  for (QWidget* w : {static_cast<QWidget*>(edtP2), static_cast<QWidget*>(EdtP3), static_cast<QWidget*>(edtP4)})
    if (w->isVisibleTo(const_cast<SalePricePanel*>(this))) c << w;
  c << btnok << btncancel;
  return c;
}

void SalePricePanel::open(qint64 code) {
  code_ = code;
  const std::optional<SalePrices> p = salePricesOf(db_, code);
  // An article without a price record shows the defaults of SalePrices; confirm() looks it up
  // again and refuses to write for it.
  const SalePrices prices = p.value_or(SalePrices{});
  edtp1->setValue(prices.p1);
  // Prices 2-4 are loaded even when their fields are hidden, because confirm() writes all four;
  // otherwise leftovers from another article would be stored.
  edtP2->setValue(prices.p2);
  EdtP3->setValue(prices.p3);
  edtP4->setValue(prices.p4);
  show();
  raise();
  edtp1->setFocus(Qt::TabFocusReason);
  edtp1->selectAll();
}

void SalePricePanel::confirm() {
  // code_ is 0 while no article is open. The second lookup catches an article that has gone since
  // open(); after the warning the panel is not dismissed, and nothing is written.
  if (code_ <= 0 || !salePricesOf(db_, code_)) {
    warn(tooltext::salePricesItem(), tooltext::wrongArticle());
    return;
  }
  writeSalePrices(db_, code_, SalePrices{edtp1->value(), edtP2->value(), EdtP3->value(), edtP4->value()});
  dismiss();
}

void SalePricePanel::dismiss() { hidePanel(true); }

void SalePricePanel::hidePanel(bool giveFocus) {
  // hide() and onHidden can both move the focus, which calls back here through the focus watcher;
  // closing_ turns that nested call away.
  if (closing_ || !isVisible()) return;
  closing_ = true;
  hide();
  // Cleared before the callback, so code() already returns 0 inside onHidden.
  code_ = 0;
  if (giveFocus && onHidden) onHidden();
  closing_ = false;
}

bool SalePricePanel::eventFilter(QObject* watched, QEvent* event) {
  if (handleEnterKey(watched, event, btnok, btncancel, [this](QWidget* from, bool back) -> QWidget* {
        const QList<QWidget*> c = chain();
        const int at = static_cast<int>(c.indexOf(from));
        if (at < 0) return nullptr;
        // Steps one place along the chain and gives null past either end: from edtp1 at index 0,
        // forward gives index 1, backward gives -1 and so null.
        const int to = back ? at - 1 : at + 1;
        return to >= 0 && to < c.size() ? c[to] : nullptr;
      }))
    return true;
  // The filter sits on the fields and both buttons, so Escape works from each of them; returning
  // true stops the key before it reaches the invoice window.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    dismiss();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------- article history

ArticleHistoryPanel::ArticleHistoryPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Panel1"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("gF2Gardesh"));
  // The model must be set before the column widths, since a header without sections ignores them.
  DBGrid1->setModel(&model_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setColumnWidth(kHistDate, 140);
  DBGrid1->setMinimumHeight(150);
  DBGrid1->setMaximumHeight(220);
  // The columns the user chose are kept for the next time (GSize\gF2Gardesh).
  restoreGridColumns(DBGrid1, kHistoryGridName);
  DBGrid1->installEventFilter(this);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), this, [this] { chooseGridColumns(DBGrid1, kHistoryGridName); }),
              gtext::visibleColumns());
    popup.exec(DBGrid1->viewport()->mapToGlobal(at));
    // Escape is watched on the grid only, so the focus returns there after the menu or the column
    // chooser.
    DBGrid1->setFocus();
  });
  layout->addWidget(DBGrid1);
  auto* buttons = new QHBoxLayout;
  btnclose = captioned(new QPushButton(this), tooltext::closeHistory());
  buttons->addWidget(btnclose);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btnclose, &QPushButton::clicked, this, &ArticleHistoryPanel::dismiss);
  hideWhenFocusLeaves(this, [this] { hidePanel(false); });
  hide();
}

void ArticleHistoryPanel::open(Database& db, const QString& person, qint64 code, bool percentDiscount,
                               bool discountShown) {
  model_.setPercentDiscount(percentDiscount);
  model_.fill(db, person, code);
  // Set at each opening, after the stored columns were restored, so the caller's choice overrides
  // an earlier state of the discount column.
  DBGrid1->setColumnHidden(kHistDiscount, !discountShown);
  show();
  raise();
  DBGrid1->setFocus(Qt::TabFocusReason);
  if (model_.rowCount() > 0) DBGrid1->selectRow(0);
}

void ArticleHistoryPanel::dismiss() { hidePanel(true); }

bool ArticleHistoryPanel::eventFilter(QObject* watched, QEvent* event) {
  // Escape closes the panel, not the invoice.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    dismiss();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

// Works like the price panel's hidePanel(), but leaves the model filled; the next open() loads it
// anew.
void ArticleHistoryPanel::hidePanel(bool giveFocus) {
  if (closing_ || !isVisible()) return;
  closing_ = true;
  hide();
  if (giveFocus && onHidden) onHidden();
  closing_ = false;
}
