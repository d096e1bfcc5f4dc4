#include "foundation/ui/file_dialogs.h"

#include <QComboBox>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include "foundation/db/books_files.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/file_dialog_texts.h"
#include "foundation/ui/option_texts.h"

namespace {

class NameOnlyIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;

  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName(), icon(File)));
  }

  // In Persian, which Qt's translation leaves out; Qt's own provider reads
  // a file whose name says nothing to tell its kind.
  QString type(const QFileInfo& info) const override {
    if (info.isRoot()) return filetext::driveKind();
    if (info.isDir()) return filetext::folderKind();
    return filetext::fileKind(info.suffix());
  }
};

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kKindColumn = 2;
constexpr int kModifiedColumn = 3;

// The dialog's lists see the model through this proxy: a size and a date in
// the program's words, the rest as the model has it. The size and the time
// are the model's own, read when it listed the folder; nothing here asks the
// system again. A sort goes on to the model, which orders by the numbers.
class ProgramFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && (index.column() == kSizeColumn || index.column() == kModifiedColumn)) {
      const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
      const QModelIndex source = mapToSource(index);
      if (files && source.isValid()) {
        // A folder has no size: the model leaves the cell empty.
        if (index.column() == kSizeColumn) return files->isDir(source) ? QString() : fileSizeText(files->size(source));
        return fileMomentText(files->lastModified(source));
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// A name filter as it is drawn: its patterns, the part in brackets at the end
// ("متن (*.txt)"), or the whole text when it is patterns alone ("*.txt"), as
// one left-to-right piece, which a right-to-left line turns round ("(txt.*)")
// otherwise.
QString drawnNameFilter(const QString& text) {
  const int open = text.lastIndexOf(QLatin1Char('('));
  if (open < 0 || !text.endsWith(QLatin1Char(')'))) return ltrIsolate(text);
  return text.left(open) + ltrIsolate(text.mid(open));
}

// Draws the texts of a combo box and its list so that a path or a pattern
// keeps its order. The painter lays a text out in the application's
// direction, whatever the combo's own: a path drawn right to left shows its
// leading slash at the end ("root/Documents/").
class ComboTexts : public QProxyStyle {
 public:
  enum class Kind { Path, NameFilter };
  explicit ComboTexts(Kind kind) : kind_(kind) {}

  // A path is drawn left to right whole, the icon beside it on the left as
  // in the box; a filter's patterns are isolated within its right-to-left line.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const bool drawn = withOptionText(element, option, [&](QStyleOption& copy, QString& text) {
      if (kind_ == Kind::NameFilter) {
        text = drawnNameFilter(text);
        return QProxyStyle::drawControl(element, &copy, painter, widget);
      }
      copy.direction = Qt::LeftToRight;
      painter->save();
      painter->setLayoutDirection(Qt::LeftToRight);
      QProxyStyle::drawControl(element, &copy, painter, widget);
      painter->restore();
    });
    if (!drawn) QProxyStyle::drawControl(element, option, painter, widget);
  }

 private:
  Kind kind_;
};

// The styles of the dialogs' path and filter boxes; never freed, as a widget
// may paint with them until the end of the run.
QStyle* comboTexts(ComboTexts::Kind kind) {
  static auto* const paths = new ComboTexts(ComboTexts::Kind::Path);
  static auto* const filters = new ComboTexts(ComboTexts::Kind::NameFilter);
  return kind == ComboTexts::Kind::Path ? paths : filters;
}

// The dialogs' own state, kept by the program in its data folder: the
// sidebar, the folders visited, the view and the widths of the detail view's
// columns (never the folder last shown: a dialog starts where its caller
// says). Qt's settings file keeps none of it (keepQtSettingsOffTheDisk).
QString dialogStatePath() { return dataPath(QStringLiteral("filedialogs.ini")); }
const QString kStateSection = QStringLiteral("FileDialog");
const QString kStateKey = QStringLiteral("state");
constexpr qint32 kStateVersion = 1;

QTreeView* detailView(QFileDialog& dialog) { return dialog.findChild<QTreeView*>(QStringLiteral("treeView")); }
QSplitter* sidebarSplitter(QFileDialog& dialog) { return dialog.findChild<QSplitter*>(QStringLiteral("splitter")); }

void restoreDialogState(QFileDialog& dialog) {
  const QByteArray stored = QByteArray::fromBase64(
      IniFile::read(dialogStatePath(), kStateSection, kStateKey).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (stored.isEmpty()) return;
  QDataStream in(stored);
  qint32 version = 0;
  QList<QUrl> sidebar;
  QStringList history;
  qint32 viewMode = 0;
  QByteArray header;
  QByteArray splitter;
  in >> version >> sidebar >> history >> viewMode >> header >> splitter;
  if (in.status() != QDataStream::Ok || version != kStateVersion) return;
  dialog.setSidebarUrls(sidebar);
  dialog.setHistory(history);
  dialog.setViewMode(viewMode == QFileDialog::List ? QFileDialog::List : QFileDialog::Detail);
  if (QTreeView* view = detailView(dialog)) view->header()->restoreState(header);
  if (QSplitter* split = sidebarSplitter(dialog)) split->restoreState(splitter);
}

void storeDialogState(QFileDialog& dialog) {
  QByteArray state;
  QDataStream out(&state, QIODevice::WriteOnly);
  QTreeView* view = detailView(dialog);
  QSplitter* split = sidebarSplitter(dialog);
  out << kStateVersion << dialog.sidebarUrls() << dialog.history() << qint32(dialog.viewMode())
      << (view ? view->header()->saveState() : QByteArray()) << (split ? split->saveState() : QByteArray());
  try {
    IniFile ini(dialogStatePath());
    ini.writeString(kStateSection, kStateKey, QString::fromLatin1(state.toBase64()));
    ini.save();
  } catch (const AppError&) {
    // The next dialog opens as Qt lays it out.
  }
}

// The detail view's columns as wide as the program's texts in them: Qt sizes
// them for its English ones ("128.88 GB"). A width the user chose, which the
// dialog keeps from one run to the next, is kept when it is wider.
void widenColumns(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return;
  QHeaderView* header = view->header();
  const QFontMetrics metrics(view->font());
  // The widest text of each column: four digits before the longest unit,
  // a date and time in the widest digits, and a kind with a long suffix.
  int sizeWidth = 0;
  for (const QString& unit : {filetext::byteUnit(), filetext::kilobyteUnit(), filetext::megabyteUnit(),
                              filetext::gigabyteUnit(), filetext::terabyteUnit()})
    sizeWidth = std::max(sizeWidth, metrics.horizontalAdvance(QStringLiteral("1,000 ") + unit));
  const int widest[] = {0, sizeWidth, metrics.horizontalAdvance(filetext::fileKind(QStringLiteral("xlsx"))),
                        metrics.horizontalAdvance(QStringLiteral("8888/88/88-88:88:88"))};
  // The cell's margins and the header's sort arrow beside its caption.
  const int margins = 4 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  for (int column : {kSizeColumn, kKindColumn, kModifiedColumn}) {
    const int needed = std::max(widest[column] + margins, header->sectionSizeHint(column));
    if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
  }
}

// The extensions a name filter's patterns add ("*.xlsx" gives "xlsx"): a
// caller that adds the chosen filter's extension to a name without one
// writes that file.
QStringList filterExtensions(const QString& filter) {
  const int open = filter.lastIndexOf(QLatin1Char('('));
  const QString patterns = open >= 0 && filter.endsWith(QLatin1Char(')')) ? filter.mid(open + 1).chopped(1) : filter;
  QStringList extensions;
  for (const QString& pattern : patterns.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts)) {
    if (!pattern.startsWith(QLatin1String("*."))) continue;
    const QString extension = pattern.mid(2);
    if (!extension.isEmpty() && !extension.contains(QLatin1Char('*')) && !extension.contains(QLatin1Char('?')))
      extensions << extension;
  }
  return extensions;
}

// The refusal of a chosen file by the judge (foundation/picked_files.h): to
// open, its use for reading (one of the books' files or what is not a plain
// file, a FIFO or a device, which its reader would wait on or read without
// end); to save, its use for writing (a file whose write would open, replace
// or make one of the books' files, a link to one included), by the name as
// chosen and with the chosen filter's extension, which the caller may write
// instead.
QString refusalOfChosen(const QString& path, bool save, const QString& filter) {
  if (!save) return fileRefusal(path, FileUse::Read);
  QString refusal = fileRefusal(path, FileUse::Write);
  if (!refusal.isEmpty()) return refusal;
  for (const QString& extension : filterExtensions(filter)) {
    if (path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)) continue;
    refusal = fileRefusal(path + QLatin1Char('.') + extension, FileUse::Write);
    if (!refusal.isEmpty()) return refusal;
  }
  return QString();
}

// Qt's dialog takes a pattern typed into a save dialog for a name and saves
// a file called "*.xlsx", which no list of files can be told apart from a
// pattern afterwards; its open dialog already refuses a name it finds no file
// of. A save refuses a wildcard, in Persian. Neither takes one of the books'
// files, typed or double-clicked: the dialog says so and stays open, and no
// caller gets a path whose reading or writing would drop the connections'
// locks (foundation/db/books_files.h); nor does an open take what is not a
// plain file, which its caller's reader would wait on for ever (a FIFO) or
// read without end (a device).
class ProgramFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    if (!selectedFiles().isEmpty()) {
      const QFileInfo chosen(selectedFiles().first());
      // A folder is entered, as Qt's dialog enters any folder.
      if (!chosen.isDir()) {
        const bool save = acceptMode() == AcceptSave;
        const QString name = chosen.fileName();
        if (save && (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))) {
          warn(windowTitle(), filetext::wildcardInName());
          return;
        }
        const QString refusal = refusalOfChosen(chosen.filePath(), save, selectedNameFilter());
        if (!refusal.isEmpty()) {
          warn(windowTitle(), refusal);
          return;
        }
        if (save) return acceptSave(chosen.filePath());
      }
    }
    QFileDialog::accept();
  }

 private:
  // The file a save writes is the name as typed, or, typed without the
  // chosen filter's extension, that name with it (every caller adds it).
  // When that file is there the program asks of it, its path on a line of its
  // own, and No keeps the dialog open. Qt's own question is never asked: it
  // names the file as typed, which may not be the one written, and begins
  // its line with that Latin name, which sets the whole line left to right.
  void acceptSave(const QString& path) {
    const QStringList extensions = filterExtensions(selectedNameFilter());
    const bool typedWhole = extensions.isEmpty() || std::any_of(extensions.begin(), extensions.end(), [&](const QString& e) {
                              return path.endsWith(QLatin1Char('.') + e, Qt::CaseInsensitive);
                            });
    const QString written = typedWhole ? path : path + QLatin1Char('.') + extensions.first();
    const bool asks = !testOption(DontConfirmOverwrite);
    // stat() alone: the file is not opened.
    if (asks && QFileInfo::exists(written) &&
        !confirm(windowTitle(), filetext::overwriteQuestion() + QStringLiteral("\r\n") + ltrIsolate(written),
                 DefaultAnswer::No))
      return;
    setOption(DontConfirmOverwrite, true);
    QFileDialog::accept();
    setOption(DontConfirmOverwrite, !asks);
  }

 protected:
  // As wide as the detail view's columns, within the screen: at Qt's own
  // size a date lies past the view's edge, to be scrolled to. Measured once
  // the dialog is laid out, before it is drawn.
  void showEvent(QShowEvent* event) override {
    QFileDialog::showEvent(event);
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (fitted_ || !view) return;
    fitted_ = true;
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int missing = view->header()->length() + scrollBar - view->viewport()->width();
    if (missing <= 0) return;
    const QRect room = screen() ? screen()->availableGeometry() : QRect(x(), y(), width() + missing, height());
    const int wider = std::min(width() + missing, room.width());
    setGeometry(std::clamp(x() - (wider - width()) / 2, room.left(), room.right() - wider + 1), y(), wider, height());
  }

 public:
  // What the user made of the dialog (its view, its columns' widths) is
  // there in the next one.
  ~ProgramFileDialog() override { storeDialogState(*this); }

 private:
  bool fitted_ = false;
};

// `name` as one file's name: the path separators it holds ("1405/09/26")
// become "-".
QString plainFileName(const QString& name) {
  QString plain = name.trimmed();
  plain.replace(QLatin1Char('/'), QLatin1Char('-'));
  plain.replace(QLatin1Char('\\'), QLatin1Char('-'));
  if (plain == QLatin1String(".") || plain == QLatin1String("..")) return QString();
  return plain;
}

// The folder a dialog starts in: `folder` when it is one, else the documents
// folder. Never the working folder: Qt's dialog falls back on it for a folder
// that is not there, and the working folder may be anywhere (the data folder
// included).
QString startFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (!folder.isEmpty() && info.isAbsolute() && info.isDir()) return info.absoluteFilePath();
  return documentsFolder();
}

QString run(QWidget* parent, const QString& caption, const QString& folder, const QString& name,
            const QString& filter, bool save, bool askOverwrite = true) {
  keepQtSettingsOffTheDisk();
  // Built on the folder alone, the file named only once the icons are the
  // program's: a file named at the start is looked up at once.
  ProgramFileDialog dialog(parent, caption, folder, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(nameOnlyIcons());
  dialog.setProxyModel(new ProgramFileColumns(&dialog));
  restoreDialogState(dialog);
  widenColumns(dialog);
  dialog.setDirectory(folder);
  if (!askOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!name.isEmpty()) dialog.selectFile(name);
  // A path reads left to right even in a right-to-left dialog: the bidi
  // algorithm would otherwise move its slashes ("root/Documents/").
  if (auto* lookIn = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
    lookIn->setLayoutDirection(Qt::LeftToRight);
    lookIn->setStyle(comboTexts(ComboTexts::Kind::Path));
  }
  if (auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    filters->setStyle(comboTexts(ComboTexts::Kind::NameFilter));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace

QString fileSizeText(qint64 bytes) {
  const QString units[] = {filetext::byteUnit(), filetext::kilobyteUnit(), filetext::megabyteUnit(),
                           filetext::gigabyteUnit(), filetext::terabyteUnit()};
  const int last = int(std::size(units)) - 1;
  int unit = 0;
  double value = double(std::max<qint64>(bytes, 0));
  // Judged as shown: 1023.96 of a unit shows as 1 of the next, not 1,024.
  const auto shown = [](double v) { return v < 10 ? roundTo(v, 1) : roundTo(v, 0); };
  while (unit < last && shown(value) >= 1024) {
    value /= 1024;
    ++unit;
  }
  return formatAmount(unit == 0 ? value : shown(value)) + QLatin1Char(' ') + units[unit];
}

QString fileMomentText(const QDateTime& moment) {
  if (!moment.isValid()) return QString();
  const QDateTime local = moment.toLocalTime();
  return shamsiFromGregorian(local.date()) + QLatin1Char('-') + local.time().toString(QStringLiteral("HH:mm:ss"));
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName,
                       bool askOverwrite) {
  QString folder;
  QString name = plainFileName(suggestedName);
  if (QDir::isAbsolutePath(suggestedName)) {
    const QFileInfo given(suggestedName);
    folder = given.absolutePath();
    name = suggestedName.endsWith(QLatin1Char('/')) ? QString() : given.fileName();
    if (name.isEmpty()) folder = suggestedName;
  }
  return run(parent, caption, startFolder(folder), name, filter, true, askOverwrite);
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& filter, const QString& folder) {
  return run(parent, caption, startFolder(folder), QString(), filter, false);
}

void keepQtSettingsOffTheDisk() {
  // Below a file that is no folder: no file is ever there, none can be made,
  // and Qt's lock file beside it fails at once.
  static const QString nowhere = QStringLiteral("/dev/null/no-settings");
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, nowhere);
}

QAbstractFileIconProvider* nameOnlyIcons() {
  // Never freed: a model may ask it until the very end of the run.
  static auto* const icons = new NameOnlyIconProvider;
  return icons;
}
