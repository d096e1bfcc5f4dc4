#pragma once
// The project's expense list ("ليست هزينه ها") and materials list ("ليست
// مصالح"), opened from the construction toolbar for the projects list's
// current project: the rows their "مرتب سازي" dialog chooses, the totals of
// the selected rows by unit, print, Excel export, change and delete. Each
// list is modal, opens maximized and loaded with its dialog's first
// settings; the dialog lives as long as its list, so do its settings.

#include <QDialog>
#include <QList>
#include <functional>

#include "construction/project_lists.h"
#include "construction/ui/sort_and_dates.h"
#include "printing/ui/list_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class Database;
class DateEdit;

// The "مرتب سازي" dialog of a list: order, the two date ranges, the name
// (expense or material), section, person and kind boxes. Its OK runs the
// list's load with the choices and closes it.
class ProjectListFilterDialog : public QDialog, public ProjectSortAndDates {
  Q_OBJECT
 public:
  struct Setup {
    QString objectName;
    QStringList sortItems;
    QString nameCaption;
    QString nameFile;  // the suggestions of the name box
    QString personCaption;
    QStringList kinds;
    int kindIndex = 0;
  };
  ProjectListFilterDialog(Database& db, const Setup& setup, std::function<void()> load, QWidget* parent);

  ProjectListFilter choices() const;
  void btnokClick();

  QCheckBox* chkhazineh;
  QComboBox* cmbhazineh;
  QCheckBox* chkbakhsh;
  QComboBox* cmbbakhsh;
  QCheckBox* chkperson;
  QComboBox* cmbpersons;
  QCheckBox* chknov;
  QComboBox* cmbnov;

 private:
  std::function<void()> load_;
};

// What the two lists share: the grid, the notes box, the buttons and menu,
// the totals of the selected rows by unit, print and the delete's checks.
class ProjectListWindow : public ListWindow {
  Q_OBJECT
 public:
  QStandardItemModel* model() const { return model_; }
  ProjectListFilterDialog* filterDialog() const { return sort_; }

  // "مجموع": the totals text of the selected rows.
  QString totalsText(const QString& separator) const;
  void showSum();
  void printList();
  virtual void viewOrChange() = 0;
  virtual void deleteRow() = 0;

  QLineEdit* DBEdit1;
  QPushButton* BitBtn10;
  QPushButton* BitBtn3;
  QPushButton* BitBtn15;
  QPushButton* BitBtn5;
  QPushButton* BitBtn16;
  QPushButton* BitBtn7;

 protected:
  ProjectListWindow(Database& db, qint64 projectId, const QString& projectName, const QStringList& tables,
                    QWidget* parent);
  // Lays the window out with the grid's captions; the column widths are kept
  // in `widthFile` of the program folder.
  void build(const QStringList& captions, const QString& widthFile);
  // The row's amount, unit and quantity for the totals.
  virtual void totalOf(int row, UnitTotals& totals) const = 0;
  virtual QString notesOf(int row) const = 0;
  // The checks before a delete: the right, a current row. The current row, or -1.
  int rowToDelete();
  void closeEvent(QCloseEvent* event) override;
  void reload() override;

  Database& db_;
  qint64 projectId_;
  QString projectName_;
  ProjectListFilterDialog* sort_ = nullptr;
  QStandardItemModel* model_;
};

class ProjectExpenseListWindow : public ProjectListWindow {
  Q_OBJECT
 public:
  ProjectExpenseListWindow(Database& db, qint64 projectId, const QString& projectName, QWidget* parent = nullptr);
  ~ProjectExpenseListWindow() override;
  static ProjectExpenseListWindow* instance();

  // Reads the rows the dialog's choices give.
  void load(const ExpenseListFilter& filter);
  ExpenseListFilter filter() const;
  const QList<ProjectExpenseRow>& rows() const { return rows_; }
  void viewOrChange() override;
  void deleteRow() override;

 protected:
  void totalOf(int row, UnitTotals& totals) const override;
  QString notesOf(int row) const override;

 private:
  QList<ProjectExpenseRow> rows_;
};

class ProjectMaterialsListWindow : public ProjectListWindow {
  Q_OBJECT
 public:
  ProjectMaterialsListWindow(Database& db, qint64 projectId, const QString& projectName, QWidget* parent = nullptr);
  ~ProjectMaterialsListWindow() override;
  static ProjectMaterialsListWindow* instance();

  void load(const MaterialsListFilter& filter);
  MaterialsListFilter filter() const;
  const QList<ProjectMaterialsRow>& rows() const { return rows_; }
  // A transfer row is not opened.
  void viewOrChange() override;
  // A deal line deletes the whole deal; a transfer row both rows of its pair.
  void deleteRow() override;

 protected:
  void totalOf(int row, UnitTotals& totals) const override;
  QString notesOf(int row) const override;

 private:
  QList<ProjectMaterialsRow> rows_;
};

// Opens a list for the project, loaded with its dialog's first settings.
void openProjectExpenseList(Database& db, qint64 projectId, const QString& projectName, QWidget* parent);
void openProjectMaterialsList(Database& db, qint64 projectId, const QString& projectName, QWidget* parent);
