#include "foundation/list_routines.h"

#include <QFile>
#include <QtEndian>

ListWindow::~ListWindow() { OpenLists::remove(this); }

namespace {
QList<ListWindow*>& openLists() {
  static QList<ListWindow*> lists;
  return lists;
}
bool g_autoRefresh = true;
std::function<void()> g_goodsReopen;
}  // namespace

void OpenLists::add(ListWindow* window) {
  if (!openLists().contains(window)) openLists().append(window);
}
void OpenLists::remove(ListWindow* window) { openLists().removeAll(window); }
QList<ListWindow*> OpenLists::all() { return openLists(); }

void setAutoRefreshLists(bool on) { g_autoRefresh = on; }
bool autoRefreshLists() { return g_autoRefresh; }
void setGoodsSearchReopen(std::function<void()> reopen) { g_goodsReopen = std::move(reopen); }

namespace {
enum class Remember { Selected, StatementStyle, None };

struct Rule {
  ListKind kind;
  bool RefreshFlags::*flag;
  Remember remember;
  bool setsUpdate;
};

const Rule kRules[] = {
    {ListKind::PersonStatement, &RefreshFlags::personStatement, Remember::StatementStyle, false},
    {ListKind::PersonsList, &RefreshFlags::personsList, Remember::Selected, false},
    {ListKind::Cheques, &RefreshFlags::cheques, Remember::Selected, false},
    {ListKind::Expenses, &RefreshFlags::expenses, Remember::StatementStyle, false},
    {ListKind::Archive, &RefreshFlags::archive, Remember::Selected, false},
    {ListKind::InvoiceWindow, &RefreshFlags::invoiceWindows, Remember::None, true},
    {ListKind::InvoiceList, &RefreshFlags::invoiceList, Remember::StatementStyle, false},
    {ListKind::Goods, &RefreshFlags::goods, Remember::Selected, false},
    {ListKind::DayBook, &RefreshFlags::dayBook, Remember::Selected, false},
    {ListKind::Banks, &RefreshFlags::banks, Remember::Selected, true},
    {ListKind::InvoiceRows, &RefreshFlags::invoiceRows, Remember::StatementStyle, false},
};
}  // namespace

void refreshOpenLists(const RefreshFlags& flags) {
  if (flags.goods && g_goodsReopen) {
    try {
      g_goodsReopen();
    } catch (...) {
    }
  }
  if (!g_autoRefresh) return;
  // A copy: an activation handler may open or close windows.
  const QList<ListWindow*> windows = openLists();
  for (ListWindow* w : windows) {
    if (!openLists().contains(w)) continue;
    for (const Rule& rule : kRules) {
      if (rule.kind != w->listKind() || !(flags.*rule.flag)) continue;
      const int selected = qMax(0, w->listSelectedRow());
      switch (rule.remember) {
        case Remember::Selected:
          w->lvindex = selected;
          break;
        case Remember::StatementStyle:
          w->lvindex = flags.keepLastRow ? w->listRowCount() : selected;
          break;
        case Remember::None:
          break;
      }
      if (rule.setsUpdate) w->update = true;
      if (w->isActiveList()) w->activateList();
      break;
    }
  }
}

int clampListIndex(int index, int count) {
  if (count <= 0) return -1;
  return qBound(0, index, count - 1);
}

bool readWidthFile(const QString& path, int start, int count, QList<int>* widths, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  const QByteArray data = f.readAll();
  widths->clear();
  for (int i = 0; i < count; ++i) {
    const qint64 at = (qint64(start) + i) * 4;
    widths->append(at + 4 <= data.size() ? qFromLittleEndian<qint32>(data.constData() + at) : 0);
  }
  return true;
}

bool writeWidthFile(const QString& path, int start, const QList<int>& widths, bool truncate, QString* error) {
  QFile f(path);
  const QIODevice::OpenMode mode = truncate ? (QIODevice::WriteOnly | QIODevice::Truncate) : QIODevice::ReadWrite;
  if (!f.open(mode)) {
    if (error) *error = f.errorString();
    return false;
  }
  if (!f.seek(qint64(start) * 4)) {
    if (error) *error = f.errorString();
    return false;
  }
  QByteArray out(widths.size() * 4, '\0');
  for (int i = 0; i < widths.size(); ++i) qToLittleEndian<qint32>(widths.at(i), out.data() + i * 4);
  if (f.write(out) != out.size()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}
