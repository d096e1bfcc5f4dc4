/*
 * Shows and edits the rows of one KitchenBook, transfers or waste, in a window with two layouts.
 * showEntry puts a goods grid above the rows, showReport puts a search panel there instead, and
 * both then ask for a date range that leads through loadRange to reloadRows. Each grid sees its
 * model through a filtering and sorting proxy, so a grid position must be mapped to a source row
 * before the model is read. New and changed rows share one panel: btntokitchenClick or
 * btnchangeClick sets direction_ and bolDoChange_, openPanel shows it, and BitBtn6Click saves and
 * reloads.
 */
#include "goods/ui/kitchen_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_common.h"
#include "goods/kitchen_texts.h"
#include "printing/print_settings.h"
#include "printing/ui/list_window.h"
#include "printing/ui/report_print.h"

// The goods list of the entry layout: `anbar`, all or one warehouse.
class KitchenGoodsModel : public QAbstractTableModel {
 public:
  // One row of the select in load(). The select list there and the member list given to readRows
  // must stay in the same order.
  struct Row {
    qint64 cod = 0;
    QString kala;
    double tedad = 0;
    QString vahed1;
    QString vahed2;
    double joz = 0;
    double saghf = 0;
    QString gooroh;
    double ghymat = 0;
    QString anbarnum;
  };
  // Count stays last, because columnCount() returns it as the number of columns.
  enum Column { Cod = 0, Kala, Tedad, Vahed1, Vahed2, Joz, Saghf, Gooroh, Ghymat, Anbarnum, Count };
  using QAbstractTableModel::QAbstractTableModel;

  // An empty warehouse name loads all warehouses. The name is bound as a parameter, not pasted
  // into the statement.
  void load(Database& db, const QString& warehouse) {
    QString sql = QStringLiteral("SELECT cod, kala, tedad, vahed1, vahed2, joz, saghf, gooroh, ghymat, anbarnum FROM anbar");
    QVariantList values;
    if (!warehouse.isEmpty()) {
      sql += QStringLiteral(" WHERE anbarnum = ?");
      values << warehouse;
    }
    sql += QStringLiteral(" ORDER BY kala, cod");
    QSqlQuery q = db.query(sql, values);
    QList<Row> rows = readRows<Row>(q, &Row::cod, &Row::kala, &Row::tedad, &Row::vahed1, &Row::vahed2, &Row::joz,
                                    &Row::saghf, &Row::gooroh, &Row::ghymat, &Row::anbarnum);
    // The rows are read before the reset begins, so an exception from the query leaves the old
    // rows and the views untouched. The reset itself drops the grid's selection, and callers have
    // to select again.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const Row& row(int i) const { return rows_.at(i); }
  // Gives the model's own row, not the grid's, or -1 when the article is not among the loaded
  // goods.
  int rowOf(qint64 cod) const {
    for (int i = 0; i < rows_.size(); ++i)
      if (rows_.at(i).cod == cod) return i;
    return -1;
  }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Count; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return QVariant();
    const Row& r = rows_.at(index.row());
    if (role == Qt::DisplayRole) {
      switch (index.column()) {
        case Cod: return QString::number(r.cod);
        case Kala: return r.kala;
        case Tedad: return goods::numberText(r.tedad);
        case Vahed1: return r.vahed1;
        case Vahed2: return r.vahed2;
        case Joz: return goods::numberText(r.joz);
        case Saghf: return goods::numberText(r.saghf);
        case Gooroh: return r.gooroh;
        case Ghymat: return formatAmount(r.ghymat);
        case Anbarnum: return r.anbarnum;
        default: return QVariant();
      }
    }
    // Only the stock cell is coloured. The group is tested first, so an article of a non-stock
    // group never turns red, even with a stock of 0.
    if (role == Qt::BackgroundRole && index.column() == Tedad) {
      if (isNonStockGroup(r.gooroh)) return QColor(0xD1, 0xAE, 0x8B);  // the colour value 9154257
      // Reaching the limit is enough: with saghf 5, a stock of 5 is red and a stock of 6 is not.
      // When both are 0 the cell is red too.
      if (r.saghf >= r.tedad) return QColor(Qt::red);
    }
    return QVariant();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
      case Cod: return ktext::colCode();
      case Kala: return ktext::colName();
      case Tedad: return ktext::colStock();
      case Vahed1: return ktext::colUnit1();
      case Vahed2: return ktext::colUnit2();
      case Joz: return ktext::colRatio();
      case Saghf: return ktext::colReorder();
      case Gooroh: return ktext::colGroup();
      case Ghymat: return ktext::colBuyPrice();
      case Anbarnum: return ktext::colWarehouse();
      default: return QVariant();
    }
  }

 private:
  QList<Row> rows_;
};

namespace {

// A proxy whose rows pass a predicate of the window's; sorted, it orders
// numbers (with their thousands separators) as numbers.
class KitchenPredicateFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // The predicate receives source row numbers, and an empty one lets every row through. It is kept
  // and runs again whenever the proxy refilters, so it must hold copies of the values it compares,
  // not references to locals.
  void setPredicate(std::function<bool(int)> accepts) {
    accepts_ = std::move(accepts);
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override { return !accepts_ || accepts_(sourceRow); }
  // Compares the displayed texts. "1,250" and "900" become 1250 and 900, so 900 sorts first, while
  // as text "1,250" would. If either side is not a number, both are compared as text by the
  // locale's rules.
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const QString a = left.data().toString();
    const QString b = right.data().toString();
    bool numberA = false;
    bool numberB = false;
    const double x = QString(a).remove(QLatin1Char(',')).toDouble(&numberA);
    const double y = QString(b).remove(QLatin1Char(',')).toDouble(&numberB);
    if (numberA && numberB) return x < y;
    return QString::localeAwareCompare(a, b) < 0;
  }

 private:
  std::function<bool(int)> accepts_;
};

// Selects a whole row of a grid and makes it current (selectRow finds no
// cell when the columns of a right-to-left grid do not fill its width).
void selectKitchenGridRow(QTableView* grid, int row) {
  // The row is counted in the grid's own order, after sorting and filtering. A row out of range
  // gives an invalid index, and the selection then stays as it was.
  const QModelIndex i = grid->model()->index(row, 1);
  if (!i.isValid()) return;
  grid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid->scrollTo(i);
}

// The goods grid's height when none is kept.
constexpr int kGoodsGridHeight = 125;

QPushButton* kitchenButton(QWidget* parent, const QString& caption) {
  auto* b = captioned(new QPushButton(parent), caption);
  // Buttons in a QDialog are auto-default, so Enter in a field could press one of them. Here Enter
  // is handled by eventFilter instead.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

KitchenWindow::KitchenWindow(Database& db, KitchenBook book, QWidget* parent)
    : QDialog(parent), db_(db), book_(book) {
  // Both books get the same widgets. What only transfers need is created all the same and then
  // hidden, so the other methods can use every pointer without testing it.
  const bool transfers = book == KitchenBook::Transfers;
  setObjectName(transfers ? QStringLiteral("RFrmTrans") : QStringLiteral("RFrmZaye"));
  setWindowTitle(caption());
  setLayoutDirection(Qt::RightToLeft);
  setModal(false);
  model_ = new KitchenModel(book, this);
  rowsProxy_ = new KitchenPredicateFilter(this);
  rowsProxy_->setSourceModel(model_);
  goods_ = new KitchenGoodsModel(this);
  goodsProxy_ = new KitchenPredicateFilter(this);
  goodsProxy_->setSourceModel(goods_);

  auto* layout = new QVBoxLayout(this);

  // The search panel of the report layout.
  pnlsearch = new QFrame(this);
  auto* search = new QGridLayout(pnlsearch);
  CmbSearch = new QComboBox(pnlsearch);
  for (int c = kKcDate; c < kKitchenColumnCount; ++c) {
    if (!transfers && c == kKcDirection) continue;
    // The column number travels as the item's data, because skipping the direction column for
    // waste makes later list positions differ from column numbers. Readers must use currentData(),
    // not currentIndex().
    CmbSearch->addItem(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), c);
  }
  edtsearch = new QLineEdit(pnlsearch);
  chkjozi = captioned(new QCheckBox(pnlsearch), ktext::partialSearch());
  chkjozi->setChecked(true);
  chkfilter = captioned(new QCheckBox(pnlsearch), ktext::filterFound());
  btnsearch = kitchenButton(pnlsearch, ktext::searchButton());
  BitBtn1 = kitchenButton(pnlsearch, QStringLiteral("~"));
  btnok = kitchenButton(pnlsearch, ktext::reportFromButton());
  edtt1 = new QLineEdit(pnlsearch);
  edtt2 = new QLineEdit(pnlsearch);
  for (QLineEdit* e : {edtt1, edtt2}) {
    e->setReadOnly(true);
    e->setLayoutDirection(Qt::LeftToRight);
    e->setMaximumWidth(110);
  }
  search->addWidget(CmbSearch, 0, 0);
  search->addWidget(edtsearch, 0, 1);
  search->addWidget(btnsearch, 0, 2);
  search->addWidget(BitBtn1, 0, 3);
  search->addWidget(chkjozi, 0, 4);
  search->addWidget(chkfilter, 0, 5);
  search->addWidget(btnok, 1, 0);
  search->addWidget(edtt1, 1, 1);
  search->addWidget(new QLabel(ktext::toWord(), pnlsearch), 1, 2);
  search->addWidget(edtt2, 1, 3);
  layout->addWidget(pnlsearch);

  // The goods of the entry layout.
  Panel1 = new QFrame(this);
  auto* goodsLayout = new QVBoxLayout(Panel1);
  goodsLayout->setContentsMargins(0, 0, 0, 0);
  auto* goodsSearch = new QHBoxLayout;
  edtsearchkala = new QLineEdit(Panel1);
  edtcode = new QLineEdit(Panel1);
  edtcode->setMaximumWidth(90);
  cmbanbar = new QComboBox(Panel1);
  cmbanbar->addItem(ktext::allWarehouses());
  goodsSearch->addWidget(new QLabel(ktext::nameLabel(), Panel1));
  goodsSearch->addWidget(edtsearchkala, 2);
  goodsSearch->addWidget(new QLabel(ktext::codeLabel(), Panel1));
  goodsSearch->addWidget(edtcode);
  goodsSearch->addWidget(new QLabel(ktext::onlyWarehouse(), Panel1));
  goodsSearch->addWidget(cmbanbar, 1);
  goodsLayout->addLayout(goodsSearch);
  // The grids get their proxies here, before their selection models are connected further down;
  // setting another model later would replace the selection model and lose that connection.
  DBGrid2 = makeListView(Panel1, goodsProxy_);
  goodsLayout->addWidget(DBGrid2);
  // The goods over the rows, a splitter between them.
  splitter = new QSplitter(Qt::Vertical, this);
  // Neither the goods nor the rows can be dragged down to nothing.
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(Panel1);
  auto* lower = new QWidget(splitter);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter, 1);

  Panel2 = new QFrame(this);
  auto* buttons = new QHBoxLayout(Panel2);
  buttons->setContentsMargins(0, 0, 0, 0);
  btntokitchen = kitchenButton(Panel2, transfers ? ktext::toKitchenButton() : ktext::newWasteButton());
  btntokitchen->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
  btnfromkitchen = kitchenButton(Panel2, ktext::fromKitchenButton());
  btnfromkitchen->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  btnfromkitchen->setVisible(transfers);
  btntarikh = kitchenButton(Panel2, ktext::dateButton());
  btnrefresh = kitchenButton(Panel2, ktext::refreshButton());
  Label7 = new QLabel(ktext::noRangeLabel(), Panel2);
  buttons->addWidget(btntokitchen);
  buttons->addWidget(btnfromkitchen);
  buttons->addStretch();
  buttons->addWidget(Label7);
  buttons->addWidget(btntarikh);
  buttons->addWidget(btnrefresh);
  lowerLayout->addWidget(Panel2);

  dgkitchen = makeListView(this, rowsProxy_);
  dgkitchen->setColumnHidden(kKcDirection, !transfers);
  lowerLayout->addWidget(dgkitchen, 1);
  // A click on a column title sorts the grid by it.
  sortOnHeaderClicks(DBGrid2, goodsProxy_);
  sortOnHeaderClicks(dgkitchen, rowsProxy_);

  auto* bottom = new QHBoxLayout;
  DBEdit1 = new QLineEdit(this);
  DBEdit1->setReadOnly(true);
  btnchange = kitchenButton(this, ktext::changeButton());
  btndel = kitchenButton(this, ktext::deleteButton());
  BitBtn8 = kitchenButton(this, ktext::sumButton());
  BitBtn8->setVisible(transfers);
  BitBtn2 = kitchenButton(this, transfers ? ktext::printTransfersButton() : ktext::printWasteButton());
  bottom->addWidget(DBEdit1, 1);
  bottom->addWidget(btnchange);
  bottom->addWidget(btndel);
  bottom->addWidget(BitBtn8);
  bottom->addWidget(BitBtn2);
  lowerLayout->addLayout(bottom);

  // The entry panel, over the lists.
  pnlTrans = new QFrame(this);
  pnlTrans->setFrameShape(QFrame::Box);
  // The panel is in no layout and lies over the grids, so it needs its own background or they
  // would show through. openPanel gives it its place.
  pnlTrans->setAutoFillBackground(true);
  auto* panel = new QGridLayout(pnlTrans);
  Label2 = new QLabel(pnlTrans);
  Label2->setAlignment(Qt::AlignCenter);
  Edit1 = new QLineEdit(pnlTrans);
  Edit1->setReadOnly(true);
  edttedad = new AmountEdit(pnlTrans);
  cmbvahed = new QComboBox(pnlTrans);
  edtghymat = new AmountEdit(pnlTrans);
  edttarikh = new DateEdit(pnlTrans);
  // In the transfers book the date cannot be typed; it is the one set when the panel opens. Waste
  // rows may be given another date.
  edttarikh->setReadOnly(transfers);
  edtsharh = new QLineEdit(pnlTrans);
  edtsharh->setMaxLength(60);
  BitBtn6 = kitchenButton(pnlTrans, ktext::okButton());
  btncan = kitchenButton(pnlTrans, ktext::cancelButton());
  panel->addWidget(Label2, 0, 0, 1, 4);
  panel->addWidget(new QLabel(ktext::nameLabel(), pnlTrans), 1, 0);
  panel->addWidget(Edit1, 1, 1, 1, 3);
  panel->addWidget(new QLabel(ktext::quantityLabel(), pnlTrans), 2, 0);
  panel->addWidget(edttedad, 2, 1);
  panel->addWidget(new QLabel(ktext::unitLabel(), pnlTrans), 2, 2);
  panel->addWidget(cmbvahed, 2, 3);
  panel->addWidget(new QLabel(ktext::priceLabel(), pnlTrans), 3, 0);
  panel->addWidget(edtghymat, 3, 1);
  panel->addWidget(new QLabel(ktext::dateLabel(), pnlTrans), 3, 2);
  panel->addWidget(edttarikh, 3, 3);
  panel->addWidget(new QLabel(ktext::descriptionLabel(), pnlTrans), 4, 0);
  panel->addWidget(edtsharh, 4, 1, 1, 3);
  auto* panelButtons = new QHBoxLayout;
  panelButtons->addStretch();
  panelButtons->addWidget(BitBtn6);
  panelButtons->addWidget(btncan);
  panel->addLayout(panelButtons, 5, 0, 1, 4);
  pnlTrans->hide();
  // Tab leaves the grids for the next control; Enter on an article opens the entry panel.
  for (QTableView* grid : {DBGrid2, dgkitchen}) grid->setTabKeyNavigation(false);
  // The calls build one chain, each linking the next control to the one before it, from the goods
  // search through the buttons to the rows.
  setTabOrder(edtsearchkala, edtcode);
  setTabOrder(edtcode, cmbanbar);
  setTabOrder(cmbanbar, DBGrid2);
  setTabOrder(DBGrid2, btntokitchen);
  setTabOrder(btntokitchen, btnfromkitchen);
  setTabOrder(btnfromkitchen, dgkitchen);
  // eventFilter sees keys only from the widgets listed here, so a control that needs its Enter,
  // Escape or arrow handling has to be added.
  for (QWidget* w : std::initializer_list<QWidget*>{edttedad, cmbvahed, edtghymat, edttarikh, edtsharh, BitBtn6, btncan,
                                                    edtsearchkala, edtcode, DBGrid2, dgkitchen, edtsearch})
    w->installEventFilter(this);

  connect(btntarikh, &QPushButton::clicked, this, guarded(this, [this] { btntarikhClick(); }));
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { btntarikhClick(); }));
  connect(btntokitchen, &QPushButton::clicked, this, guarded(this, [this] { btntokitchenClick(1); }));
  connect(btnfromkitchen, &QPushButton::clicked, this, guarded(this, [this] { btntokitchenClick(-1); }));
  connect(BitBtn6, &QPushButton::clicked, this, guarded(this, [this] { BitBtn6Click(); }));
  connect(btncan, &QPushButton::clicked, this, [this] { hidePanel(); });
  connect(btnchange, &QPushButton::clicked, this, guarded(this, [this] { btnchangeClick(); }));
  connect(btndel, &QPushButton::clicked, this, guarded(this, [this] { btndelClick(); }));
  connect(BitBtn8, &QPushButton::clicked, this, guarded(this, [this] { BitBtn8Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, guarded(this, [this] { BitBtn2Click(); }));
  connect(btnrefresh, &QPushButton::clicked, this, guarded(this, [this] { btnrefreshClick(); }));
  connect(btnsearch, &QPushButton::clicked, this, guarded(this, [this] { btnsearchClick(); }));
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { findNext(); }));
  // textEdited fires for typing only, so the clear() done when the search column changes does not
  // start a search.
  connect(edtsearch, &QLineEdit::textEdited, this, guarded(this, [this] { btnsearchClick(); }));
  connect(chkfilter, &QCheckBox::toggled, this, [this] { applyRowFilter(); });
  connect(CmbSearch, &QComboBox::currentIndexChanged, this, [this] {
    const bool date = CmbSearch->currentData().toInt() == kKcDate;
    edtsearch->setLayoutDirection(date ? Qt::LeftToRight : Qt::RightToLeft);
    edtsearch->clear();
  });
  // A typed code outranks the name and must match whole: 12 finds article 12, not 120. Without a
  // code, any part of the name will do, in either letter case. The texts are captured by value, so
  // the filter keeps working on later reloads until one of the boxes is edited.
  auto filterGoods = [this] {
    const QString name = latinDigits(edtsearchkala->text());
    const QString code = latinDigits(edtcode->text()).trimmed();
    static_cast<KitchenPredicateFilter*>(goodsProxy_)->setPredicate([this, name, code](int r) {
      const KitchenGoodsModel::Row& row = goods_->row(r);
      if (!code.isEmpty()) return QString::number(row.cod) == code;
      return name.isEmpty() || row.kala.contains(name, Qt::CaseInsensitive);
    });
    if (goodsProxy_->rowCount() > 0) selectKitchenGridRow(DBGrid2, 0);
  };
  connect(edtsearchkala, &QLineEdit::textEdited, this, filterGoods);
  connect(edtcode, &QLineEdit::textEdited, this, filterGoods);
  connect(cmbanbar, &QComboBox::activated, this, guarded(this, [this] { reloadGoods(); }));
  // Follows the selected row: its description is shown below the grid, and for transfers in the
  // entry layout the goods grid moves to the same article. Every reload that selects a row passes
  // through here too.
  connect(dgkitchen->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const int r = currentRow();
    DBEdit1->setText(r >= 0 ? model_->row(r).sharh : QString());
    if (r >= 0 && book_ == KitchenBook::Transfers && Panel1->isVisible()) locateArticle(model_->row(r).kid);
  });

  resize(1000, 640);
}

KitchenWindow::~KitchenWindow() = default;

void KitchenWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool transfers = book_ == KitchenBook::Transfers;
  loadGridWidths(DBGrid2, ktext::goodsGridLayout(transfers));
  loadGridWidths(dgkitchen, ktext::rowsGridLayout(transfers));
  const int kept = IniFile::read(programIniPath(), ktext::heightSection(), ktext::goodsGridHeightKey(transfers),
                                 QString::number(kGoodsGridHeight))
                       .toInt();
  // A stored text that is no number reads as 0, so it falls back to the default just as a zero or
  // negative height does.
  const int height = kept > 0 ? kept : kGoodsGridHeight;
  // The splitter sizes whole panels while the kept value is the grid's height alone, so the search
  // row above the grid is added. With a kept height of 125, 40 around it and 600 in total, the
  // parts become 165 and 435. The lower part is never set below 1.
  const int around = Panel1->height() - DBGrid2->height();
  const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
  splitter->setSizes({height + around, qMax(1, total - height - around)});
}

// Counterpart of showEvent, storing under the same names. isHidden() tells whether the panel
// itself was hidden, as showReport does, so the report layout does not overwrite the kept height.
void KitchenWindow::hideEvent(QHideEvent* event) {
  const bool transfers = book_ == KitchenBook::Transfers;
  saveGridWidths(DBGrid2, ktext::goodsGridLayout(transfers));
  saveGridWidths(dgkitchen, ktext::rowsGridLayout(transfers));
  // Only the entry layout shows the goods grid.
  if (!Panel1->isHidden())
    IniFile::write(programIniPath(), ktext::heightSection(), ktext::goodsGridHeightKey(transfers),
                   QString::number(DBGrid2->height()));
  QDialog::hideEvent(event);
}

QString KitchenWindow::caption() const {
  return book_ == KitchenBook::Transfers ? ktext::transferCaption() : ktext::wasteCaption();
}

// Built anew at each call, so that a change of user or working date in the session is picked up by
// the next entry.
PostingContext KitchenWindow::context() const {
  return PostingContext{db_, Session::instance().currentUser(), Session::instance().workingDate()};
}

// Opens the entry layout. The warehouse box is refilled before reloadGoods reads it, and the
// window is shown before the date question, which has it as parent. Cancelling that question
// leaves the rows as they were.
void KitchenWindow::showEntry() {
  pnlsearch->hide();
  Panel1->show();
  Panel2->show();
  setWindowTitle(book_ == KitchenBook::Transfers ? ktext::transferEntryCaption() : ktext::wasteEntryCaption());
  cmbanbar->blockSignals(true);
  const QString chosen = cmbanbar->currentText();
  cmbanbar->clear();
  cmbanbar->addItem(ktext::allWarehouses());
  QSqlQuery q = db_.query(QStringLiteral("SELECT DISTINCT anbarnum FROM anbar ORDER BY 1"));
  while (q.next()) cmbanbar->addItem(q.value(0).toString());
  // Keeps the warehouse chosen before the refill. If it no longer occurs, findText gives -1 and
  // the choice falls back to entry 0, all warehouses.
  cmbanbar->setCurrentIndex(std::max(0, cmbanbar->findText(chosen)));
  cmbanbar->blockSignals(false);
  reloadGoods();
  show();
  raise();
  activateWindow();
  btntarikhClick();
  edtsearchkala->setFocus();
}

void KitchenWindow::showReport() {
  pnlsearch->show();
  Panel1->hide();
  Panel2->hide();
  hidePanel();
  setWindowTitle(book_ == KitchenBook::Transfers ? ktext::transferReportCaption() : ktext::wasteReportCaption());
  // Picks the third search column, or the last one if there are fewer.
  CmbSearch->setCurrentIndex(std::min(2, CmbSearch->count() - 1));
  show();
  raise();
  activateWindow();
  btntarikhClick();
}

// Cancel changes nothing, a chosen range loads just that range, and the remaining answer loads
// with empty bounds. Both dates start at the working day.
void KitchenWindow::btntarikhClick() {
  QString from;
  QString to;
  const QString today = context().today();
  const int result = getDateRangeFrom(from, to, today, today, this);
  if (result == kDateRangeCancelled) return;
  if (result == kDateRangeChosen)
    loadRange(from, to);
  else
    loadRange(QString(), QString());
}

// Keeps the bounds in from_ and to_, so that later calls of reloadRows repeat the same range. An
// empty start alone counts as no range.
void KitchenWindow::loadRange(const QString& from, const QString& to) {
  from_ = from;
  to_ = to;
  const bool ranged = !from.isEmpty();
  Label7->setText(ranged ? ktext::rangeLabel(from, to) : ktext::noRangeLabel());
  edtt1->setText(ranged ? from : QStringLiteral("____/__/__"));
  edtt2->setText(ranged ? to : QStringLiteral("____/__/__"));
  reloadRows();
}

// Needed after every change to the book. The search filter is applied again to the new rows, and
// the last row shown becomes current because the reload dropped the earlier selection.
void KitchenWindow::reloadRows() {
  model_->setRows(loadKitchenRows(db_, book_, from_, to_));
  dgkitchen->resizeColumnsToContents();
  applyRowFilter();
  if (rowsProxy_->rowCount() > 0) selectKitchenGridRow(dgkitchen, rowsProxy_->rowCount() - 1);
}

void KitchenWindow::reloadGoods() {
  // Entry 0 stands for all warehouses and becomes the empty name that load() expects.
  const QString warehouse = cmbanbar->currentIndex() > 0 ? cmbanbar->currentText() : QString();
  goods_->load(db_, warehouse);
  DBGrid2->resizeColumnsToContents();
  // Only fills a missing selection. A caller that wants a certain article current calls
  // locateArticle afterwards.
  if (goodsProxy_->rowCount() > 0 && !DBGrid2->currentIndex().isValid()) selectKitchenGridRow(DBGrid2, 0);
}

// Returns a row of model_, not of the grid: under sorting or filtering, the first grid row may
// well be source row 40. -1 means there is none.
int KitchenWindow::currentRow() const {
  // The selected row; the current one when nothing is selected.
  const QModelIndexList selected = dgkitchen->selectionModel()->selectedRows();
  const QModelIndex i = selected.isEmpty() ? dgkitchen->currentIndex() : selected.first();
  if (!i.isValid()) return -1;
  return rowsProxy_->mapToSource(i).row();
}

// Returns the article's code, or 0 when the goods grid has no row; callers treat 0 as nothing
// chosen.
qint64 KitchenWindow::currentArticle() const {
  const QModelIndexList selected = DBGrid2->selectionModel()->selectedRows();
  const QModelIndex i = selected.isEmpty() ? DBGrid2->currentIndex() : selected.first();
  if (!i.isValid()) return 0;
  return goods_->row(goodsProxy_->mapToSource(i).row()).cod;
}

// False when the article is not loaded, for instance because another warehouse is chosen, or when
// the goods search hides it. The grid's selection then stays unchanged.
bool KitchenWindow::locateArticle(qint64 cod) {
  const int r = goods_->rowOf(cod);
  if (r < 0) return false;
  const QModelIndex i = goodsProxy_->mapFromSource(goods_->index(r, KitchenGoodsModel::Kala));
  if (!i.isValid()) return false;
  selectKitchenGridRow(DBGrid2, i.row());
  return true;
}

// Shows the panel for one article and remembers its code for saving. Quantity, price, date and
// description are not touched, so the caller fills them first, along with direction_ and
// bolDoChange_.
void KitchenWindow::openPanel(const KitchenArticle& a, const QString& title, const QColor& colour) {
  panelArticle_ = a.cod;
  Label2->setText(title);
  Label2->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
  Edit1->setText(a.kala);
  cmbvahed->clear();
  cmbvahed->addItem(a.vahed1);
  // The second unit must be entry 1, since BitBtn6Click recognises it by that position. An article
  // without one leaves a single entry, and the box is disabled.
  if (!a.vahed2.isEmpty()) cmbvahed->addItem(a.vahed2);
  cmbvahed->setEnabled(cmbvahed->count() > 1);
  // The size has to be settled before centring uses it: a panel 400 wide in a window of 1000
  // starts at 300.
  pnlTrans->adjustSize();
  pnlTrans->move((width() - pnlTrans->width()) / 2, (height() - pnlTrans->height()) / 2);
  pnlTrans->show();
  pnlTrans->raise();
  edttedad->setFocus();
  edttedad->selectAll();
}

void KitchenWindow::hidePanel() {
  // Without this test, calling it with no panel open would pull the focus into the goods grid.
  if (!pnlTrans->isVisible()) return;
  pnlTrans->hide();
  if (Panel1->isVisible()) DBGrid2->setFocus();
}

// Starts a new entry for the article current in the goods grid: 1 sends to the kitchen, -1 brings
// back. The waste book knows one direction and uses 1 whatever is passed.
void KitchenWindow::btntokitchenClick(int direction) {
  const qint64 cod = currentArticle();
  std::optional<KitchenArticle> a = cod ? loadKitchenArticle(db_, cod) : std::nullopt;
  if (!a) {
    inform(caption(), ktext::chooseArticle());
    return;
  }
  // Must be reset, because a change that was cancelled leaves it set and saving would then replace
  // that old row.
  bolDoChange_ = false;
  direction_ = book_ == KitchenBook::Transfers ? direction : 1;
  // A return is checked before the panel opens, against all loaded rows, including those the
  // search filter hides.
  if (direction_ < 0 && !mayReturnFromKitchen(model_->rows(), *a)) return;
  edttedad->clear();
  edtghymat->setValue(a->ghymat);
  edtsharh->clear();
  edttarikh->setDate(context().today());
  if (book_ == KitchenBook::Waste)
    openPanel(*a, ktext::newWasteTitle(), Qt::darkGreen);
  else
    openPanel(*a, direction_ > 0 ? ktext::toKitchenButton() : ktext::fromKitchenButton(),
              direction_ > 0 ? QColor(Qt::darkGreen) : QColor(Qt::red));
}

// Opens the panel filled from the current row. Automatic transfer rows and rows whose article
// cannot be loaded are refused with a message.
void KitchenWindow::btnchangeClick() {
  const int r = currentRow();
  if (r < 0) return;
  const KitchenRow row = model_->row(r);
  if (book_ == KitchenBook::Transfers && isAutomaticKitchenRow(row)) {
    inform(caption(), ktext::automaticRow());
    return;
  }
  std::optional<KitchenArticle> a = loadKitchenArticle(db_, row.kid);
  if (!a) {
    inform(caption(), ktext::articleNotFound());
    return;
  }
  if (Panel1->isVisible()) locateArticle(row.kid);
  bolDoChange_ = true;
  // The row's tid is remembered now, since the selection may have moved by the time the panel is
  // saved.
  changedTid_ = row.tid;
  if (book_ == KitchenBook::Waste) {
    direction_ = 1;
  } else {
    direction_ = row.isReturn() ? -1 : 1;
  }
  // The quantity goes in as t1, and openPanel, refilling the unit box, leaves the first unit
  // chosen.
  edttedad->setValue(row.t1);
  edtghymat->setValue(row.ghymat);
  edtsharh->setText(row.sharh);
  edttarikh->setDate(row.tarikh);
  if (book_ == KitchenBook::Waste)
    openPanel(*a, ktext::changeWasteTitle(), Qt::darkGreen);
  else
    openPanel(*a, direction_ < 0 ? ktext::returnTitle() : ktext::toKitchenButton(),
              direction_ < 0 ? QColor(Qt::red) : QColor(Qt::darkGreen));
}

// Saves the panel as a new row or, after btnchangeClick, in place of the remembered one. A
// malformed date or a failed save returns early with the panel still open and the input kept.
void KitchenWindow::BitBtn6Click() {
  KitchenEntry e;
  e.book = book_;
  e.kid = panelArticle_;
  e.tarikh = latinDigits(edttarikh->text());
  e.quantity = edttedad->value();
  e.direction = direction_;
  // An article with one unit leaves the index at 0, so this is false.
  e.secondUnit = cmbvahed->currentIndex() == 1;
  e.price = edtghymat->value();
  e.sharh = edtsharh->text();
  if (bolDoChange_) e.replaces = changedTid_;
  if (!isWellFormedShamsiDate(e.tarikh)) {
    fail(dateMessageCaption(), badDateText());
    edttarikh->setFocus();
    return;
  }
  if (!saveKitchenEntry(context(), e)) return;
  bolDoChange_ = false;
  hidePanel();
  // Reloading resets the goods grid, so the article can be located only afterwards.
  reloadGoods();
  locateArticle(e.kid);
  reloadRows();
}

void KitchenWindow::btndelClick() {
  const int r = currentRow();
  if (r < 0) return;
  // A copy, which stays valid while the question is open and after the rows are reloaded.
  const KitchenRow row = model_->row(r);
  if (book_ == KitchenBook::Transfers && isAutomaticKitchenRow(row)) {
    inform(caption(), ktext::automaticRow());
    return;
  }
  if (!ask(caption(), ktext::deleteQuestion(), DefaultAnswer::Yes, {10})) return;
  if (!deleteKitchenRow(context(), book_, row)) return;
  // Both grids are read again, so the stock shown is the one now in the table.
  reloadGoods();
  reloadRows();
}

void KitchenWindow::BitBtn8Click() {
  QList<KitchenRow> shown;
  // Walks the proxy, so the sum covers just the rows the search filter leaves visible, each mapped
  // back to its source row.
  for (int i = 0; i < rowsProxy_->rowCount(); ++i) shown << model_->row(rowsProxy_->mapToSource(rowsProxy_->index(i, 0)).row());
  inform(ktext::sumButton(), formatAmount(netTransferValue(shown)));
}

void KitchenWindow::BitBtn2Click() {
  GridPrintOptions o;
  o.printAllRows = ask(caption(), ktext::printAllQuestion());
  o.firstColumn = kKcDate;
  o.dateColumn = kKcDate;
  o.numericColumns = {kKcUnits, kKcRatio, kKcCartons, kKcUnitPrice, kKcTotal};
  QString footer;
  // For transfers the net value of the visible rows is worked out here and passed as a finished
  // footer. For waste the printing is given a column to sum and a caption, and the footer stays
  // empty.
  if (book_ == KitchenBook::Transfers) {
    QList<KitchenRow> shown;
    for (int i = 0; i < rowsProxy_->rowCount(); ++i)
      shown << model_->row(rowsProxy_->mapToSource(rowsProxy_->index(i, 0)).row());
    footer = ktext::totalLead() + formatAmount(netTransferValue(shown));
  } else {
    o.sumCaption = ktext::totalLead();
    o.sumColumn = kKcTotal;
  }
  printGrid(dgkitchen, ktext::transfersPrintTitle(), footer, o, currentPrintSettings());
}

void KitchenWindow::btnrefreshClick() {
  // Remembered before the reloads, which drop the selection in the goods grid.
  const qint64 article = currentArticle();
  if (Panel1->isVisible()) reloadGoods();
  reloadRows();
  if (article) locateArticle(article);
  // For transfers the current row's article is located last and so wins over the remembered one.
  // If it is not in the goods grid, the earlier selection stays and a hint is shown.
  if (book_ == KitchenBook::Transfers && Panel1->isVisible()) {
    const int r = currentRow();
    if (r >= 0 && !locateArticle(model_->row(r).kid)) inform(caption(), ktext::locateHint());
  }
}

void KitchenWindow::applyRowFilter() {
  auto* filter = static_cast<KitchenPredicateFilter*>(rowsProxy_);
  // Rows are hidden only with the box ticked and a search text present; in every other case the
  // empty predicate shows them all. Search text and column are those of the last search, not what
  // the box holds now.
  if (!chkfilter->isChecked() || filterText_.isEmpty()) {
    filter->setPredicate({});
    return;
  }
  const int column = filterColumn_;
  const QString text = filterText_;
  const bool partial = chkjozi->isChecked();
  filter->setPredicate([this, column, text, partial](int r) { return kitchenRowMatches(*model_, r, column, text, partial); });
}

// Takes a model row and finds its place in the grid; a row the filter hides has none, and nothing
// happens.
void KitchenWindow::selectRow(int sourceRow) {
  const QModelIndex i = rowsProxy_->mapFromSource(model_->index(sourceRow, kKcName));
  if (!i.isValid()) return;
  selectKitchenGridRow(dgkitchen, i.row());
}

void KitchenWindow::btnsearchClick() {
  filterColumn_ = CmbSearch->currentData().toInt();
  QString text = latinDigits(edtsearch->text());
  if (filterColumn_ == kKcDate) {
    // The filled-in leading part of a masked date.
    const int blank = text.indexOf(QLatin1Char('_'));
    if (blank >= 0) text = text.left(blank);
    if (text.endsWith(QLatin1Char('/'))) text.chop(1);
  }
  // Stored before applyRowFilter, which reads it, and kept for findNext.
  filterText_ = text;
  applyRowFilter();
  if (text.isEmpty()) return;
  // Searches in the model's order, not the grid's sorted one, and stops at the first match.
  for (int r = 0; r < model_->rowCount(); ++r)
    if (kitchenRowMatches(*model_, r, filterColumn_, text, chkjozi->isChecked())) {
      selectRow(r);
      return;
    }
}

void KitchenWindow::findNext() {
  if (filterText_.isEmpty()) return;
  // Without a current row this is 0, so the search starts at the top. It runs to the last model
  // row and does not wrap round; with no further match the selection stays.
  const int from = currentRow() + 1;
  for (int r = from; r < model_->rowCount(); ++r)
    if (kitchenRowMatches(*model_, r, filterColumn_, filterText_, chkjozi->isChecked())) {
      selectRow(r);
      return;
    }
}

bool KitchenWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // While the panel is open it gets the keys first. Escape closes only the panel, and returning
    // true keeps QDialog from closing the window.
    if (pnlTrans->isVisible()) {
      if (key->key() == Qt::Key_Escape) {
        hidePanel();
        return true;
      }
      const QList<QWidget*> chain = {edttedad, cmbvahed, edtghymat, edttarikh, edtsharh, BitBtn6};
      if (handleEnterKey(watched, event, BitBtn6, btncan, [chain](QWidget* from, bool back) -> QWidget* {
            int i = static_cast<int>(chain.indexOf(from));
            if (i < 0) return nullptr;
            // Steps over disabled fields: from the quantity, position 0, a disabled unit box at 1
            // is skipped and the price at 2 comes next. Going past either end gives null.
            do {
              i += back ? -1 : 1;
            } while (i >= 0 && i < chain.size() && !chain.at(i)->isEnabled());
            return i >= 0 && i < chain.size() ? chain.at(i) : nullptr;
          }))
        return true;
    }
    if ((watched == edtsearchkala || watched == edtcode) && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
      const int step = key->key() == Qt::Key_Down ? 1 : -1;
      // The inner max keeps the clamp's bounds in order for an empty list. With three rows, down
      // from row 2 gives 3 and is held at 2; with no current row, up gives -2 and is held at 0.
      const int row = std::clamp(DBGrid2->currentIndex().row() + step, 0, std::max(0, goodsProxy_->rowCount() - 1));
      if (goodsProxy_->rowCount() > 0) selectKitchenGridRow(DBGrid2, row);
      return true;
    }
    // Enter leads on in two steps: from the search boxes to the goods grid, and from there to the
    // entry panel.
    if ((watched == edtsearchkala || watched == edtcode) && isEnter(key)) {
      DBGrid2->setFocus();
      return true;
    }
    if (watched == DBGrid2 && isEnter(key) && !pnlTrans->isVisible()) {
      btntokitchenClick(1);
      return true;
    }
    // Ctrl+Enter moves to the next match while the caret stays in the search box, so it can be
    // repeated.
    if (watched == edtsearch && isEnter(key) && (key->modifiers() & Qt::ControlModifier)) {
      findNext();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
