#pragma once
// A read-only list of archived rows in the columns of the list that opened
// it, until the fiscal tools' archive window serves the lists. One at a time
// for each list it serves (by its name); a child of the main window; Escape
// closes it.

#include <QString>
#include <QWidget>

class QAbstractItemModel;
class QTableView;

class ArchiveListWindow : public QWidget {
  Q_OBJECT
 public:
  // Takes `model`; closes the open one of the same `name` first. The columns
  // take the widths of `like` when given.
  ArchiveListWindow(const QString& name, const QString& caption, QAbstractItemModel* model,
                    const QTableView* like = nullptr, QWidget* parent = nullptr);
  ~ArchiveListWindow() override;

  // The open one of that name, or null.
  static ArchiveListWindow* instance(const QString& name);

  QTableView* view() const { return view_; }
  QAbstractItemModel* model() const { return model_; }
  // Selects the row and shows it.
  void selectRow(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Its child window of the main window goes with it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void forget();
  QString name_;
  QAbstractItemModel* model_;
  QTableView* view_;
};
