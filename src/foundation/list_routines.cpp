/*
 * Marks and reloads list windows after a data change, finds a list's selected records again after
 * a reload, reads and writes column widths as little-endian 32-bit integers, and packs dragged
 * rows into mime data. For the selection, listRecordsOf runs on the model before the reload and
 * rowsOfListRecords after it; both number rows of equal key from the top, so they must count
 * alike. Drag data is written by listRowsMimeData and parsed by one reader that both drop queries
 * share. The refresh switch is one flag for the whole process.
 */
#include "foundation/list_routines.h"

#include "foundation/db/judged_files.h"
#include "foundation/text/bidi_text.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QMimeData>
#include <QtEndian>
#include <algorithm>

namespace {
bool g_autoRefresh = true;
}  // namespace

void setAutoRefreshLists(bool on) { g_autoRefresh = on; }
bool autoRefreshLists() { return g_autoRefresh; }

// The callback holds `this`. remember_ and marksUpdate_ are declared before subscription_, so they
// are set before a change can arrive.
RefreshableList::RefreshableList(const QStringList& tables, Remember remember, bool marksUpdate)
    : remember_(remember),
      marksUpdate_(marksUpdate),
      subscription_(tables, [this](const Change& change) { changed(change); }) {}

RefreshableList::~RefreshableList() = default;

void RefreshableList::changed(const Change& change) {
  if (!g_autoRefresh) return;
  switch (remember_) {
    case Remember::Selected:
      lvindex = kKeepSelectedRecords;
      break;
    case Remember::LastRowWhenAppended:
      // The count is taken before the reload: a list of 10 rows, 0 to 9, gets 10, the index of the
      // first row appended.
      lvindex = change.appended ? listRowCount() : kKeepSelectedRecords;
      break;
    case Remember::Nothing:
      break;
  }
  if (marksUpdate_) update = true;
  // The marks come first because activateList reloads by them; an inactive list keeps them until
  // it is activated.
  if (isActiveList()) activateList();
}

namespace {
QString listRowKey(const QAbstractItemModel& model, int row) {
  const QVariant key = model.data(model.index(row, 0), kListRowKeyRole);
  return key.isValid() ? key.toString() : QString();
}
}  // namespace

// The separator keeps {"1", "23"} and {"12", "3"} apart; joined bare, both would be "123".
QString compositeListKey(const QStringList& parts) { return parts.join(QChar(0x1F)); }

ListRecords listRecordsOf(const QAbstractItemModel& model, const QList<int>& rows, int currentRow) {
  ListRecords records;
  QList<int> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (sorted.isEmpty()) return records;
  records.place = sorted.contains(currentRow) ? currentRow : sorted.first();
  // Rows of the same key before each one, counted up to the last of them and
  // the first row not chosen after the current one.
  QHash<QString, int> seen;
  int next = 0;
  const int count = model.rowCount();
  for (int r = 0; r < count && (next < sorted.size() || records.following.first.isNull()); ++r) {
    const bool chosen = next < sorted.size() && sorted.at(next) == r;
    if (chosen) ++next;
    const QString key = listRowKey(model, r);
    if (key.isNull()) continue;
    // Rows A, B, A, C with row 2 chosen and current give the key (A, 1), place 2 and following (C,
    // 0). Rows not chosen are counted too, or the second A would pass for the first.
    const int before = seen[key]++;
    if (chosen) {
      if (r == currentRow) records.current = int(records.keys.size());
      records.keys.append({key, before});
    } else if (r > records.place && records.following.first.isNull()) {
      records.following = {key, before};
    }
  }
  return records;
}

QList<int> rowsOfListRecords(const QAbstractItemModel& model, const ListRecords& records) {
  QList<int> rows;
  if (records.isEmpty()) return rows;
  QHash<QString, QList<int>> wanted;  // key: the occurrences wanted
  for (const auto& [key, before] : records.keys) wanted[key].append(before);
  const QPair<QString, int> current = records.current >= 0 ? records.keys.at(records.current) : QPair<QString, int>();
  QHash<QString, int> seen;
  int currentRow = -1;
  int followingRow = -1;
  const int count = model.rowCount();
  for (int r = 0; r < count; ++r) {
    const QString key = listRowKey(model, r);
    if (key.isNull()) continue;
    const auto it = wanted.constFind(key);
    // Qt compares a null string equal to an empty one, so without the null test a row with an
    // empty key could pass for the following record.
    const bool following = !records.following.first.isNull() && key == records.following.first;
    if (it == wanted.constEnd() && !following) continue;
    const int before = seen[key]++;
    if (following && before == records.following.second) followingRow = r;
    if (it == wanted.constEnd() || !it->contains(before)) continue;
    if (key == current.first && before == current.second) currentRow = r;
    else rows << r;
  }
  if (currentRow >= 0) rows.prepend(currentRow);
  if (!rows.isEmpty()) return rows;
  // Every record chosen is gone: the row now at the current one's place.
  const int place = followingRow >= 0 ? followingRow : clampListIndex(records.place, count);
  if (place >= 0) rows << place;
  return rows;
}

int clampListIndex(int index, int count) {
  // qBound needs a lower bound not above the upper, so an empty list is answered first. With 5
  // rows, 7 gives 4 and -3 gives 0.
  if (count <= 0) return -1;
  return qBound(0, index, count - 1);
}

bool readWidthFile(const QString& path, int start, int count, QList<int>* widths, QString* error) {
  JudgedFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = fileErrorText(path, f.errorString());
    return false;
  }
  const QByteArray data = f.readAll();
  widths->clear();
  for (int i = 0; i < count; ++i) {
    const qint64 at = (qint64(start) + i) * 4;
    // From start 2 the second integer sits at byte 12 and needs a file of 16 bytes; a record cut
    // short at the end reads 0 too.
    widths->append(at + 4 <= data.size() ? qFromLittleEndian<qint32>(data.constData() + at) : 0);
  }
  return true;
}

bool writeWidthFile(const QString& path, int start, const QList<int>& widths, bool truncate, QString* error) {
  QByteArray out(widths.size() * 4, '\0');
  for (int i = 0; i < widths.size(); ++i) qToLittleEndian<qint32>(widths.at(i), out.data() + i * 4);
  if (truncate) {
    // A whole file is written beside and put in place at once: a failed write
    // leaves the old widths.
    JudgedSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
      if (error) *error = fileErrorText(path, f.errorString());
      return false;
    }
    // Zeros fill the records before `start`, 12 bytes for start 3, so the widths land where
    // readWidthFile looks for them.
    f.write(QByteArray(qsizetype(start) * 4, '\0'));
    f.write(out);
    if (!f.commit()) {
      if (error) *error = fileErrorText(path, f.errorString());
      return false;
    }
    return true;
  }
  JudgedFile f(path);
  // ReadWrite keeps the records outside the written range; with QFile, WriteOnly alone would empty
  // the file.
  if (!f.open(QIODevice::ReadWrite)) {
    if (error) *error = fileErrorText(path, f.errorString());
    return false;
  }
  if (!f.seek(qint64(start) * 4)) {
    if (error) *error = fileErrorText(path, f.errorString());
    return false;
  }
  if (f.write(out) != out.size()) {
    if (error) *error = fileErrorText(path, f.errorString());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- rows dragged onto buttons

namespace {

const QString kListRowsMimeType = QStringLiteral("application/x-daftar-list-rows");

// The drag's source: the process and the model, as numbers.
struct ListRowsDrag {
  qint64 process = 0;
  quint64 model = 0;
  QList<int> rows;
};

ListRowsDrag readListRowsDrag(const QMimeData* data) {
  ListRowsDrag drag;
  if (!data || !data->hasFormat(kListRowsMimeType)) return drag;
  QDataStream in(data->data(kListRowsMimeType));
  in >> drag.process >> drag.model >> drag.rows;
  // The stream keeps its first error, so one check covers all three reads. The empty result has
  // process 0, which isListRowsDrop refuses.
  if (in.status() != QDataStream::Ok) return ListRowsDrag{};
  return drag;
}

}  // namespace

QStringList listRowsMimeTypes() { return {kListRowsMimeType}; }

QMimeData* listRowsMimeData(const QAbstractItemModel* model, const QModelIndexList& indexes) {
  QList<int> rows;
  for (const QModelIndex& i : indexes)
    if (i.isValid() && i.model() == model) rows << i.row();
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Order and integer widths must match readListRowsDrag. The model's address is only compared as
  // a number, never turned back into a pointer.
  out << qint64(QCoreApplication::applicationPid()) << quint64(reinterpret_cast<quintptr>(model)) << rows;
  auto* data = new QMimeData;
  data->setData(kListRowsMimeType, bytes);
  return data;
}

bool isListRowsDrop(const QMimeData* data, const QAbstractItemModel* model) {
  const ListRowsDrag drag = readListRowsDrag(data);
  return model && drag.process == QCoreApplication::applicationPid() &&
         drag.model == quint64(reinterpret_cast<quintptr>(model));
}

// Does not ask where the drag began: the numbers fit a model only once isListRowsDrop has accepted
// the data for it.
QList<int> listRowsOfDrop(const QMimeData* data) { return readListRowsDrag(data).rows; }
