#pragma once
// The persons list: the choices of its filter and sort dialog (kept in the
// settings group "mashkhas"), the select they make (placeholders and bound
// values only), the rows it reads with their totals and colours, the sum of
// balances, the search, and the delete of persons.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <functional>

#include "books/postings.h"
#include "foundation/window_registry.h"
#include "foundation/row_store.h"
#include "persons/person_entry.h"
#include "persons/person_picker.h"

class Database;

// The choices of the filter dialog. List choices are indexes into the
// dialog's fixed lists.
struct PersonsFilterChoices {
  int sortField = 0;  // تاریخ, كد, گروه, مانده, نام
  int sortDirection = 0;  // صعودی, نزولی
  bool balanceOn = false;
  int balanceIndex = 0;  // بدهكاران, بستانكاران, مانده هاي صفر
  QString group;  // "همه افراد" for every group
  bool autoShow = false;
  bool advancedOpen = false;
  int textField = 0;  // آدرس, تلفن, توضیحات, توضیحات ضامن, گروه, نام, نام ضامن
  int likeIndex = 0;  // like, not like
  QString pattern;  // "%" and "_" are the user's wildcards
  int operatorIndex = 0;  // <, <=, <>, =, >, >=
  QString compareValue;
  int numberField = 0;  // سقف, مانده
  bool operator==(const PersonsFilterChoices&) const = default;
};

// The fixed lists of the dialog.
QStringList personsSortFieldCaptions();
QStringList personsSortDirectionCaptions();
QStringList personsBalanceCaptions();
QStringList personsTextFieldCaptions();
QStringList personsLikeCaptions();
QStringList personsNumberFieldCaptions();
QStringList personsOperators();

// The stored choices of `tbl_Pref` group "mashkhas" (a missing record reads
// "0"; a missing group reads as every group).
PersonsFilterChoices loadPersonsFilter(Database& prefDb);
void savePersonsFilter(Database& prefDb, const PersonsFilterChoices& choices);
// Record 5: the dialog shows each time a persons list is opened.
bool personsFilterAutoShow(Database& prefDb);

struct PersonsQuery {
  QString sql;
  QVariantList values;
};
// The select of the master table of `book`, one clause a line. A comparison
// value that is no number raises AppError with the system's text about
// unreadable digits.
PersonsQuery buildPersonsQuery(const PersonBook& book, const PersonsFilterChoices& choices);

// One master row, as the person picker reads it too.
using PersonListRow = PickedPerson;

// The list's columns, in order.
enum PersonsColumn : int {
  kPerSaghf = 0,  // hidden
  kPerAddress,
  kPerGroup,
  kPerPhone,
  kPerBalance,
  kPerDate,
  kPerName,
  kPerCode,
  kPerNumber,
  kPerNotes,
  kPerGuarantor,
  kPerGuarantorNotes,
  kPersonsColumns,
};
// The columns' captions as the list shows them.
QStringList personsColumnCaptions();
// The names by which a message to the listed persons refers to each column
// ("tozihat" for the notes, "esmzamen" for the guarantor...): the captions
// the list once showed, kept so that stored message texts keep working.
QStringList personsPlaceholderNames();
// The widths of the columns; "اندازه پيش فرض ستون ها" restores columns 1 to 8.
QList<int> personsDefaultColumnWidths();

// The colours of the list: a balance below 0 (the business owes the person)
// light red, otherwise light blue.
QColor personsCreditorColour();
QColor personsDebtorColour();

// The totals of the balances: D the sum of those above 0, C the sum of those
// at or below 0.
struct PersonsTotals {
  double debtors = 0;
  double creditors = 0;  // at or below 0
  // D + C of the sums rounded as amounts show: 0 when they cancel as shown.
  double net() const;
  // The net as the footer shows it with its side, none when it is 0, and its
  // colour.
  QString netText() const;
  QColor netColour() const;
};
PersonsTotals personsTotals(const QList<double>& balances);
// The sum box's four lines.
QString personsSumText(const PersonsTotals& totals, const QString& currencyWord);
// The printed list's footer: the debtors, the creditors and the net, as the
// window's totals show them.
QString personsPrintFooter(const PersonsTotals& totals);

class PersonsListModel : public QAbstractTableModel {
 public:
  explicit PersonsListModel(QObject* parent = nullptr);

  // Runs the select and replaces the rows. `step` runs every 256 rows with
  // the count read; false stops the fill, keeping what was read.
  void fill(Database& db, const PersonsQuery& query, const std::function<bool(int)>& step = {});
  void clear();

  // The rows as their values (their texts made for the caller).
  RowRange<PersonsListModel, PersonListRow> rows() const { return RowRange<PersonsListModel, PersonListRow>(this); }
  PersonListRow row(int i) const;
  // A row's name, code and balance, read without making its texts.
  QStringView name(int i) const { return texts_.view(rows_[i].esm); }
  qint64 code(int i) const { return rows_[i].code; }
  double balance(int i) const { return rows_[i].mondeh; }
  PersonsTotals totals() const;
  QString cellText(int row, int column) const;
  // The two-line details of a row.
  QString detailsText(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Rows are dragged onto the window's buttons (listRowsMimeData).
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

 private:
  // A row as the list keeps it: its numbers, and its texts in `texts_`.
  struct StoredRow {
    qint64 code = 0;
    double mondeh = 0;
    double saghf = 0;
    TextStore::Ref esm;
    TextStore::Ref phone;
    TextStore::Ref address;
    TextStore::Ref gooroh;
    TextStore::Ref tozihat;
    TextStore::Ref ezamen;
    TextStore::Ref tozihatzamen;
    TextStore::Ref tarikh;
  };

  RowStore<StoredRow> rows_;
  TextStore texts_;
};

// The first row whose name or code equals the text exactly; -1 when none.
int findPersonRow(const PersonsListModel& model, const QString& text);

// One person the delete is asked for.
struct PersonRef {
  qint64 code = 0;
  QString esm;
};
struct PersonsDeleteResult {
  bool asked = false;  // false: refused before the question, or No
  int deleted = 0;
  int refused = 0;
  bool cancelled = false;
};
// The delete command: the change/delete right, a selection, one question;
// then each person in a transaction of its own, refusing the person "0" and
// persons with live or archived ledger rows; `step` runs after each person
// and stops the command by giving false. Ends with the summary. `caption` is
// the list window's ("اشخاص" or "سرمایه").
PersonsDeleteResult deletePersons(const PostingContext& ctx, const PersonBook& book, const QList<PersonRef>& persons,
                                  const QString& caption, const std::function<bool(int)>& step = {});

// ---- short messages to the listed persons (the shell's SMS window)

// What the list hands the SMS window: the names by which a message refers to
// its columns, and its rows in column order, every row or the selected ones
// (the list selects every row for "all").
struct SmsPersonsHandOver {
  QStringList captions;
  std::function<QList<QStringList>(bool all)> rows;
};
// "(SMS) ارسال پيام کوتاه به اشخاص": the window checks the right and its own
// state, asks whether to send to every row and takes the rows.
inline const WindowKey<void(const SmsPersonsHandOver& handOver)> kSmsToPersonsWindow{"persons.smsToPersons"};
// "(SMS) ارسال پيام کوتاه به ليست": the SMS member lists.
inline const WindowKey<void()> kSmsMemberListWindow{"persons.smsMemberList"};
// The list's rows as texts, in column order.
QList<QStringList> personsRowTexts(const PersonsListModel& model, const QList<int>& rows);
