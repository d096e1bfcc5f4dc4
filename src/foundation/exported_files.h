#pragma once
// The files the program writes where the user chose: a report's PDF, a
// workbook, the chart's picture, a receipt's picture, a text, a saved query,
// the tax file. Each is written as a work file beside its target and put in
// the target's place by a rename only once it is whole, flushed and synced:
// a write that fails (a full disk, a file past the size the system allows, a
// folder that takes no file) leaves an earlier file of that name as it was,
// leaves no work file behind, and is told in Persian naming the file, with
// the system's reason.
//
// The target is judged before anything is made, by the judge's use for
// writing (foundation/picked_files.h): never one of the books' files or a
// name that would become one, and only a plain file or a name not there yet. A FIFO (whose open for writing
// waits for a reader that may never come), a device, a socket or a folder is
// refused at once. A link is judged, and its last target replaced, as a
// write through it would reach it.

#include <QFile>
#include <QImage>
#include <QString>

// One exported file on its way: open() judges the target and makes the work
// file, the writer fills it (through device(), or by its name for a library
// that opens files itself), commit() checks it and puts it in place. A work
// file that is not put in place is removed when the object goes.
class ExportedFile {
 public:
  explicit ExportedFile(const QString& target);
  ~ExportedFile();
  ExportedFile(const ExportedFile&) = delete;
  ExportedFile& operator=(const ExportedFile&) = delete;

  // Judges the target and makes an empty work file beside it, open for
  // writing; false with errorText() when refused or when none can be made.
  bool open();
  // The work file open for writing, unbuffered: the first write that fails
  // is kept, and commit() tells it.
  QIODevice* device() { return &work_; }
  // The work file's name, for a writer that opens it itself (it may write it
  // anew). Its own failures are told through fail().
  QString workPath() const { return workPath_; }
  // The writer failed, for `reason` (the system's or the library's words):
  // commit() puts nothing in place.
  void fail(const QString& reason);
  // Flushes and syncs the work file and renames it over the target; false
  // with errorText() when any write failed or the rename did not happen. The
  // work file is gone either way.
  bool commit();
  // Why open() or commit() failed: the refusal of the target, or the file
  // and the system's reason in Persian.
  QString errorText() const { return error_; }

 private:
  // The work file: keeps the first write that failed, which a later write
  // or seek of QFileDevice would forget.
  class WorkFile : public QFile {
   public:
    bool failed() const { return failed_; }
    QString failure() const { return failure_; }

   protected:
    qint64 writeData(const char* data, qint64 len) override;

   private:
    bool failed_ = false;
    QString failure_;
  };

  void setFailure(const QString& reason);
  void discard();

  QString target_;
  QString finalPath_;  // the target, its links followed
  QString workPath_;
  WorkFile work_;
  bool failed_ = false;
  QString error_;
};

// Exports `bytes` to `path` as ExportedFile does; false with the reason in
// `error`.
bool writeExportedFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Exports `picture` in the picture format `format` ("BMP", "PNG") as
// writeExportedFile does; false with the reason in `error`. A picture that
// cannot be put in the format is told with `unencodable` as the reason, or
// with the encoder's words when that is empty.
bool writeExportedPicture(const QImage& picture, const char* format, const QString& path, QString* error = nullptr,
                          const QString& unencodable = QString());
