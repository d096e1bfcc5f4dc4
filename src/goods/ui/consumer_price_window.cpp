/*
 * Lists the articles with their consumer prices, narrows the list as the user types, and opens the
 * price question for the current row. Rows go from the database into model_, through filter_,
 * which searches and sorts, and on to the grid. The grid's row numbers are therefore the filter's
 * and must be mapped back before model_ is asked for a row. After a price is changed the list is
 * either loaded again or marked as out of date. Column widths and visibility are read when the
 * window is shown and written when it closes.
 */
#include "goods/ui/consumer_price_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/failures.h"
#include "foundation/grid_utils.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/window_helpers.h"
#include "goods/price_texts.h"

namespace {

// The grid's column layout, kept in the data folder.
QString layoutFile() { return dataPath(QStringLiteral("gConsumerPrice")); }

// The names under which the columns are saved, indexed by column number, so the order must be that
// of the model's columns. A renamed entry no longer matches layouts already saved.
const char* const kFields[kConsumerPriceColumnCount] = {"cod", "kala", "gooroh", "anbarnum", "ConsumerPrice"};

}  // namespace

ConsumerPriceWindow::ConsumerPriceWindow(Database& db, QWidget* parent)
    : QDialog(parent), db_(db), model_(new ConsumerPriceModel(this)), filter_(new GridSearchFilter(this)) {
  setObjectName(QStringLiteral("frmConsumerPrice"));
  setWindowTitle(pricetext::consumerCaption());
  setLayoutDirection(Qt::RightToLeft);
  const FontSetting& f = startupSettings().formsFont;
  // An unset font or Tahoma, in any letter case, leaves the window's font alone. Another font is
  // taken two points larger than set, or at the present size if none is set.
  if (!f.name.isEmpty() && f.name.compare(QLatin1String("tahoma"), Qt::CaseInsensitive) != 0)
    setFont(QFont(f.name, f.size > 0 ? f.size + 2 : font().pointSize()));

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(pricetext::searchLabel(), this));
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  edtSearch->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffc0; }"));
  edtSearch->installEventFilter(this);
  btnClearSearch = new QToolButton(this);
  btnClearSearch->setText(QStringLiteral("×"));
  btnClearSearch->hide();
  top->addWidget(edtSearch, 1);
  top->addWidget(btnClearSearch);
  layout->addLayout(top);

  filter_->setSourceModel(model_);
  setConsumerPriceColumnKinds(*filter_);
  gConsumerPrice = new QTableView(this);
  gConsumerPrice->setObjectName(QStringLiteral("gConsumerPrice"));
  gConsumerPrice->setModel(filter_);
  gConsumerPrice->setSelectionBehavior(QAbstractItemView::SelectRows);
  gConsumerPrice->setSelectionMode(QAbstractItemView::SingleSelection);
  gConsumerPrice->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gConsumerPrice->verticalHeader()->hide();
  gConsumerPrice->verticalHeader()->setDefaultSectionSize(gConsumerPrice->fontMetrics().height() + 6);
  gConsumerPrice->horizontalHeader()->setStretchLastSection(true);
  gConsumerPrice->installEventFilter(this);
  layout->addWidget(gConsumerPrice, 1);

  lblRefreshNote = new QLabel(pricetext::refreshNote(), this);
  lblRefreshNote->setStyleSheet(QStringLiteral("color: purple; font-weight: bold;"));
  lblRefreshNote->hide();
  layout->addWidget(lblRefreshNote);

  auto* buttons = new QHBoxLayout;
  btnSetPrice = captioned(new QPushButton(this), pricetext::setPriceButton());
  btnRefresh = captioned(new QPushButton(this), pricetext::refreshButton());
  btnClose = captioned(new QPushButton(this), pricetext::closeButton());
  buttons->addWidget(btnSetPrice);
  buttons->addWidget(btnRefresh);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  resize(760, 520);

  connect(edtSearch, &QLineEdit::textChanged, this, &ConsumerPriceWindow::search);
  connect(btnClearSearch, &QToolButton::clicked, this, [this] { edtSearch->clear(); });
  connect(btnSetPrice, &QPushButton::clicked, this, &ConsumerPriceWindow::setPrice);
  connect(btnRefresh, &QPushButton::clicked, this, &ConsumerPriceWindow::refresh);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(gConsumerPrice, &QTableView::doubleClicked, this, &ConsumerPriceWindow::setPrice);
  // A click on a column title sorts the loaded rows by it.
  filter_->setSortRole(Qt::EditRole);
  sortOnHeaderClicks(gConsumerPrice, filter_);

  try {
    model_->load(db_);
  } catch (const DbError& e) {
    failWith(windowTitle(), QString(), e);
  }
  // Starting widths, which loadLayout() replaces with saved ones. The price column gets none
  // because the last section stretches.
  gConsumerPrice->setColumnWidth(kCpCod, 64);
  gConsumerPrice->setColumnWidth(kCpKala, 245);
  gConsumerPrice->setColumnWidth(kCpGroup, 89);
  gConsumerPrice->setColumnWidth(kCpWarehouse, 79);
  // With no rows nothing becomes current; currentCode() then gives 0 and setPrice() does nothing.
  if (filter_->rowCount() > 0) selectRow(0);
}

// The model and the filter were created before the grid, and Qt deletes children in order of
// creation, so they would go first. Detaching the grid keeps it from reacting to their end.
ConsumerPriceWindow::~ConsumerPriceWindow() { gConsumerPrice->setModel(nullptr); }

void ConsumerPriceWindow::search(const QString& text) {
  const QString shown = applyConsumerPriceSearch(*filter_, text);
  // The filter may take a text other than the one typed, and the field must then show that one.
  // Signals are blocked so that setText() doesn't call search() again, and the caret is put back
  // because setText() moves it to the end.
  if (shown != text) {
    const QSignalBlocker block(edtSearch);
    const int caret = edtSearch->cursorPosition();
    edtSearch->setText(shown);
    edtSearch->setCursorPosition(caret);
  }
  btnClearSearch->setVisible(!text.isEmpty());
  // Makes the first match current, so Enter in the search field acts on it at once.
  if (filter_->rowCount() > 0) selectRow(0);
}

qint64 ConsumerPriceWindow::currentCode() const {
  const QModelIndex current = gConsumerPrice->currentIndex();
  if (!current.isValid()) return 0;
  return model_->row(filter_->mapToSource(current).row()).cod;
}

void ConsumerPriceWindow::setPrice() {
  const QModelIndex current = gConsumerPrice->currentIndex();
  if (!current.isValid()) return;
  // The reference is last used in the question below; refresh() loads the model again, so it must
  // not be used after that.
  const ConsumerPriceRow& row = model_->row(filter_->mapToSource(current).row());
  if (!askConsumerPrice(db_, row.cod, row.price)) return;
  // Without the automatic reload the grid still shows the former price, and the note stays until
  // refresh() hides it.
  if (autoRefreshLists())
    refresh();
  else
    lblRefreshNote->show();
}

void ConsumerPriceWindow::refresh() {
  lblRefreshNote->hide();
  // Taken before the load, because row numbers may mean other articles afterwards; the code finds
  // the same article again.
  const qint64 cod = currentCode();
  try {
    model_->load(db_);
  } catch (const DbError& e) {
    failWith(windowTitle(), QString(), e);
    return;
  }
  const int source = model_->rowOfCode(cod);
  // An article that is gone, or that the search hides, gives an invalid index, and the first row
  // is chosen instead. One at row 7 of the model may be row 2 of the grid.
  const QModelIndex at = source >= 0 ? filter_->mapFromSource(model_->index(source, kCpKala)) : QModelIndex();
  if (at.isValid())
    selectRow(at.row());
  else if (filter_->rowCount() > 0)
    selectRow(0);
}

// Takes a row of the filter, not of the model, and expects it to exist; the callers check for an
// empty list first.
void ConsumerPriceWindow::selectRow(int proxyRow) {
  gConsumerPrice->selectionModel()->setCurrentIndex(filter_->index(proxyRow, kCpKala),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  gConsumerPrice->scrollTo(filter_->index(proxyRow, kCpKala));
}

void ConsumerPriceWindow::moveRow(int delta) {
  if (filter_->rowCount() == 0) return;
  // Stops at both ends: in five rows, Down from row 4 stays at 4. With no current row row() is -1,
  // so Down gives 0 and Up, at -2, is raised to 0. The empty list has to leave earlier, since
  // std::clamp needs its lower bound not above the upper one.
  selectRow(std::clamp(gConsumerPrice->currentIndex().row() + delta, 0, filter_->rowCount() - 1));
}

bool ConsumerPriceWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == edtSearch || watched == gConsumerPrice)) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      // Returning true ends the key press here; otherwise the dialog could also click its default
      // button on Enter.
      case Qt::Key_Enter: setPrice(); return true;
      case Qt::Key_Down:
        // The arrows move the grid's row while typing goes on in the search field. In the grid
        // itself they are left to the view, which moves by its own rules.
        if (watched == edtSearch) {
          moveRow(1);
          return true;
        }
        break;
      case Qt::Key_Up:
        if (watched == edtSearch) {
          moveRow(-1);
          return true;
        }
        break;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ConsumerPriceWindow::showEvent(QShowEvent* event) {
  // Comes after the constructor's widths, so the saved ones win.
  loadLayout();
  QDialog::showEvent(event);
  edtSearch->setFocus();
}

// The close button, Escape and the title bar's close all arrive here through reject(), so one
// place is enough to save the layout.
void ConsumerPriceWindow::done(int result) {
  saveLayout();
  QDialog::done(result);
}

void ConsumerPriceWindow::loadLayout() {
  for (const GridColumn& c : loadGridColumns(layoutFile())) {
    for (int i = 0; i < kConsumerPriceColumnCount; ++i) {
      // Columns are matched by name, not position: an unknown name in the file is ignored, and a
      // column the file lacks keeps its present state.
      if (c.field.compare(QLatin1String(kFields[i]), Qt::CaseInsensitive) != 0) continue;
      gConsumerPrice->setColumnHidden(i, !c.visible);
      // A hidden column reports a width of 0 and is saved so. Skipping 0 keeps the starting width,
      // so the column is usable when it is made visible again.
      if (c.width > 0) gConsumerPrice->setColumnWidth(i, c.width);
    }
  }
}

void ConsumerPriceWindow::saveLayout() {
  QList<GridColumn> columns;
  for (int i = 0; i < kConsumerPriceColumnCount; ++i)
    columns.append({QLatin1String(kFields[i]), model_->headerData(i, Qt::Horizontal).toString(),
                    gConsumerPrice->columnWidth(i), !gConsumerPrice->isColumnHidden(i)});
  saveGridColumns(layoutFile(), columns);  // a failed write keeps the old layout
}
