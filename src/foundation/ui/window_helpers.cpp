#include "foundation/ui/window_helpers.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>

#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/grid_utils.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/window_state.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

namespace {
const char* kAlpha = "daftarFadeAlpha";
const char* kFading = "daftarFading";

QString sectionOf(QWidget* window, const QString& section) {
  return section.isEmpty() ? window->objectName() : section;
}

// Keeps a child window's normal place and its maximised state as they change.
class ChildWindowKeeper : public QObject {
 public:
  ChildWindowKeeper(QMdiSubWindow* child, const QString& section)
      : QObject(child), child_(child), section_(section), normal_(child->geometry()) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        if (!(child_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) normal_ = child_->geometry();
        break;
      case QEvent::WindowStateChange:
        store();
        break;
      case QEvent::Close:
        store();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void store() {
    if (child_->windowState() & Qt::WindowMinimized) return;
    storeChildWindowState(section_, {normal_, bool(child_->windowState() & Qt::WindowMaximized)});
  }
  QMdiSubWindow* child_;
  QString section_;
  QRect normal_;
};

class SelectAllOnce : public QObject {
 public:
  explicit SelectAllOnce(QLineEdit* edit) : QObject(edit), edit_(edit) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      done_ = false;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      // The press has placed the caret for the click; selected now, before
      // the edit sees the release, the whole text is what the next key
      // typed replaces, however soon it comes. A text the user dragged over
      // stays as selected.
      if (!edit_->hasSelectedText() && !done_) edit_->selectAll();
      done_ = true;
    }
    return false;
  }

 private:
  QLineEdit* edit_;
  bool done_ = false;
};
}  // namespace

void saveFormPos(QWidget* window, const QString& section) {
  if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  storeFormPos(sectionOf(window, section), QRect(window->pos(), window->size()));
}

void loadFormPos(QWidget* window, const QString& section, bool withPosition) {
  const QRect r = restoreFormPos(sectionOf(window, section), QRect(window->pos(), window->size()), withPosition);
  window->resize(r.size());
  if (withPosition) window->move(r.topLeft());
}

namespace {
QString gridWidthsPath(const QString& name) { return dataPath(QStringLiteral("GSize/") + name); }
QString columnTitle(const QTableView* grid, int column) {
  return grid->model() ? grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
}
}  // namespace

void loadGridWidths(QTableView* grid, const QString& name, bool shown) {
  if (!grid->model()) return;
  const QList<GridColumn> stored = loadGridColumns(gridWidthsPath(name));
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    for (const GridColumn& s : stored)
      if (s.field == columnTitle(grid, c)) {
        if (shown) grid->setColumnHidden(c, !s.visible);
        if (s.width > 0) grid->setColumnWidth(c, s.width);
      }
}

void saveGridWidths(const QTableView* grid, const QString& name) {
  if (!grid->model()) return;
  QList<GridColumn> columns;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    columns << GridColumn{columnTitle(grid, c), columnTitle(grid, c), grid->columnWidth(c), !grid->isColumnHidden(c)};
  const QString path = gridWidthsPath(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  saveGridColumns(path, columns);  // a failed write keeps the old widths
}

namespace {

// The widest of a column's amounts, in pixels of `metrics`. Measuring every
// text costs microseconds a row, too much for a list of many thousand rows:
// an amount's width is the sum of its characters' (digits, separators, a
// sign, kept apart from each other), each measured once, and only the texts
// within a few pixels of the widest sum are measured whole.
int widestAmount(const QAbstractItemModel& model, int column, const QFontMetrics& metrics) {
  QHash<char16_t, int> advances;
  auto summed = [&](const QString& text) {
    int width = 0;
    for (const QChar c : text) {
      auto it = advances.constFind(c.unicode());
      if (it == advances.constEnd()) it = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
      width += *it;
    }
    return width;
  };
  constexpr int kNear = 4;
  int widestSum = 0;
  QList<std::pair<int, QString>> near;
  for (int r = 0, rows = model.rowCount(); r < rows; ++r) {
    QString text = model.index(r, column).data(Qt::DisplayRole).toString();
    const int sum = summed(text);
    if (sum < widestSum - kNear) continue;
    if (sum > widestSum) {
      widestSum = sum;
      near.removeIf([&](const auto& n) { return n.first < widestSum - kNear; });
    }
    if (!std::any_of(near.cbegin(), near.cend(), [&](const auto& n) { return n.second == text; }))
      near.append({sum, std::move(text)});
  }
  int widest = widestSum;
  for (const auto& n : near) widest = std::max(widest, metrics.horizontalAdvance(n.second));
  return widest;
}

}  // namespace

void widenToAmounts(QTableView* grid, const QList<int>& columns) {
  const QAbstractItemModel* model = grid->model();
  if (!model) return;
  const QFontMetrics metrics(grid->font());
  // The view draws a cell's text inside a margin on either side, and a grid
  // line takes a pixel of the cell; a few pixels more keep a text whose
  // advance was rounded down from being cut.
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  for (const int column : columns) {
    if (column < 0 || column >= model->columnCount() || grid->isColumnHidden(column) || grid->columnWidth(column) <= 0)
      continue;
    const int widest = widestAmount(*model, column, metrics);
    if (widest == 0) continue;
    const int needed = widest + 2 * margin + 4;
    if (grid->columnWidth(column) < needed) grid->setColumnWidth(column, needed);
  }
}

void keepChildWindowState(QMdiSubWindow* child, const QPoint& at) {
  QWidget* inner = child->widget();
  const QString section = inner && !inner->objectName().isEmpty() ? inner->objectName() : child->objectName();
  QMdiArea* area = child->mdiArea();
  const QSize room = area ? area->viewport()->size() : QSize();
  const std::optional<ChildWindowState> stored = restoreChildWindowState(section);
  QRect r = stored ? stored->geometry : QRect(at, child->sizeHint());
  if (!stored && room.isValid() && !room.isEmpty()) {
    // The first time: three quarters of the area at least, from `at` on.
    r.setSize(r.size().expandedTo(room * 3 / 4).boundedTo(room - QSize(at.x(), at.y())));
  }
  if (room.isValid() && !room.isEmpty()) {
    // Inside the area, whatever the screen was when the place was kept.
    r.setSize(r.size().boundedTo(room));
    r.moveLeft(std::clamp(r.left(), 0, std::max(0, room.width() - r.width())));
    r.moveTop(std::clamp(r.top(), 0, std::max(0, room.height() - r.height())));
  }
  child->setGeometry(r);
  child->installEventFilter(new ChildWindowKeeper(child, section));
  if (stored && stored->maximized) child->showMaximized();
  else child->show();
}

void sizeChildWindow(QMdiSubWindow* child, const QSize& size) {
  if (child && !child->isMaximized()) child->resize(size);
}

void savePanelSettings(const QString& iniPath, const QString& section, QWidget* panel) {
  IniFile ini(iniPath);
  for (QObject* child : panel->children()) {
    if (auto* check = qobject_cast<QCheckBox*>(child)) ini.writeBool(section, check->objectName(), check->isChecked());
    else if (auto* edit = qobject_cast<QLineEdit*>(child)) ini.writeString(section, edit->objectName(), edit->text());
  }
  try {
    ini.save();
  } catch (const AppError&) {
    // Panel states are a convenience; the window goes on without them.
  }
}

void loadPanelSettings(const QString& iniPath, const QString& section, QWidget* panel) {
  const IniFile ini(iniPath);
  bool present = false;
  for (const QString& s : ini.sections()) present = present || s.compare(section, Qt::CaseInsensitive) == 0;
  if (!present) return;
  for (QObject* child : panel->children()) {
    if (auto* check = qobject_cast<QCheckBox*>(child))
      check->setChecked(ini.readBool(section, check->objectName(), true));
    else if (auto* edit = qobject_cast<QLineEdit*>(child))
      edit->setText(ini.readString(section, edit->objectName(), QStringLiteral("0")));
  }
}

void startFadeIn(QWidget* window, QTimer* timer) {
  window->setProperty(kAlpha, kFadeStart);
  window->setProperty(kFading, true);
  window->setWindowOpacity(kFadeStart / 255.0);
  timer->start();
}

void fadeInStep(QWidget* window, QTimer* timer) {
  const FadeStep step = fadeInNext(windowAlpha(window));
  window->setProperty(kAlpha, step.alpha);
  if (step.done) {
    timer->stop();
    window->setProperty(kFading, false);
    window->setWindowOpacity(1.0);
  } else {
    window->setWindowOpacity(step.alpha / 255.0);
  }
}

int windowAlpha(const QWidget* window) {
  const QVariant v = window->property(kAlpha);
  return v.isValid() ? v.toInt() : 255;
}

bool isFading(const QWidget* window) { return window->property(kFading).toBool(); }

bool enterToNext(QWidget* window, QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  QWidget* current = QApplication::focusWidget();
  if (!current || current->window() != window->window()) return false;
  for (QWidget* w = current->nextInFocusChain(); w && w != current; w = w->nextInFocusChain()) {
    if (w->window() == current->window() && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->focusProxy()) {
      w->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

void repaintOnAltKey(int key, QWidget* window) {
  if (key != Qt::Key_Alt) return;
  window->update();
  for (QWidget* w : window->findChildren<QWidget*>()) w->update();
}

void normalizeControlDigits(QWidget* control, DigitPass& pass) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // A password keeps every character as typed; a combo box's own edit goes
    // with the combo box.
    if (edit->echoMode() != QLineEdit::Normal || qobject_cast<QComboBox*>(edit->parentWidget())) return;
    const QString t = pass.warnPersianDigits(edit->text());
    if (t != edit->text()) edit->setText(t);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    const QString t = pass.warnPersianDigits(memo->toPlainText());
    if (t != memo->toPlainText()) memo->setPlainText(t);
  } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
    if (rich->isReadOnly()) return;
    const QString t = pass.warnPersianDigits(rich->toPlainText());
    if (t != rich->toPlainText()) rich->setPlainText(t);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    if (!combo->isEditable()) return;  // a drop-down list keeps its items
    const QString t = pass.warnPersianDigits(combo->currentText());
    if (t != combo->currentText()) combo->setEditText(t);
  }
}

void normalizeFormDigits(QWidget* window) {
  DigitPass pass;
  try {
    for (QWidget* w : window->findChildren<QWidget*>()) normalizeControlDigits(w, pass);
  } catch (const std::exception&) {
    showDlg(0, QString(), digitConversionErrorText(), MB_OK);
  }
}

void sortOnHeaderClicks(QTableView* view, QSortFilterProxyModel* model) {
  QHeaderView* header = view->horizontalHeader();
  header->setSectionsClickable(true);
  // The order last sorted by, kept here: the header flips its own indicator
  // before it reports the click, so the indicator cannot tell a second click.
  auto last = std::make_shared<std::pair<int, Qt::SortOrder>>(-1, Qt::AscendingOrder);
  QObject::connect(header, &QHeaderView::sectionClicked, view, [header, model, last](int column) {
    const bool again = last->first == column && last->second == Qt::AscendingOrder;
    const Qt::SortOrder order = again ? Qt::DescendingOrder : Qt::AscendingOrder;
    *last = {column, order};
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    model->sort(column, order);
  });
}

bool isComboNumeric(const QComboBox* combo) { return isDigits(combo->currentText()); }

void installSelectAllOnce(QLineEdit* edit) { edit->installEventFilter(new SelectAllOnce(edit)); }

namespace {
// The open list of a combo box closes just before the box reports the item
// chosen there; an item reported on its own (arrows, letters) was not chosen
// in the list.
class ListChoice : public QObject {
 public:
  ListChoice(QComboBox* combo, std::function<void()> chosen) : QObject(combo), chosen_(std::move(chosen)) {
    combo->view()->window()->installEventFilter(this);
    connect(combo, &QComboBox::activated, this, [this] {
      if (!justClosed_) return;
      justClosed_ = false;
      // Once the list has gone: the choice may open a window of its own.
      QMetaObject::invokeMethod(this, [this] { chosen_(); }, Qt::QueuedConnection);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      justClosed_ = true;
      QTimer::singleShot(0, this, [this] { justClosed_ = false; });
    }
    return false;
  }

 private:
  std::function<void()> chosen_;
  bool justClosed_ = false;
};
}  // namespace

void runOnListChoice(QComboBox* combo, std::function<void()> chosen) { new ListChoice(combo, std::move(chosen)); }

void rightToLeftText(QPlainTextEdit* memo) {
  QTextOption option = memo->document()->defaultTextOption();
  option.setTextDirection(Qt::RightToLeft);
  option.setAlignment(Qt::AlignRight);
  memo->document()->setDefaultTextOption(option);
}

QWidget* visibleMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

QWidget* askingWindow(QWidget* fallback) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return fallback;
}
