/*
 * Besides whole messages there are pieces that the commands join into one sentence, so the spaces
 * at their ends are part of the text. In captions `&` marks the Alt key letter, and `\r` breaks a
 * line of a message. The create, change, to and delete words go into the journal row as well, so
 * editing them alters what is written to the books from then on.
 */
#pragma once
// Texts of the groups window and its commands, as the program shows them.

#include <QString>

namespace grouptext {

inline QString defineGroupCaption() { return QStringLiteral("تعریف گروه"); }
inline QString groupsCaption() { return QStringLiteral("گروه..."); }
// The four button captions mark different letters, so that each Alt key reaches one button.
inline QString newGroupButton() { return QStringLiteral("تعريف گروه &جديد"); }
inline QString renameGroupButton() { return QStringLiteral("ت&غيير گروه انتخاب شده"); }
inline QString deleteGroupsButton() { return QStringLiteral("&حذف گروه(هاي) انتخاب شده"); }
inline QString backButton() { return QStringLiteral("&بازگشت"); }
inline QString codeColumn() { return QStringLiteral("كد"); }
inline QString rowColumn() { return QStringLiteral("رديف"); }
inline QString newGroupCaption() { return QStringLiteral("گروه جدید"); }
inline QString groupNamePrompt() { return QStringLiteral("نام گروه را وارد كنید"); }
// Comes before the quoted name, with groupExistsTail after it.
inline QString groupWord() { return QStringLiteral("گروه "); }
inline QString groupExistsTail() { return QStringLiteral(" در لیست گروهها وجود دارد"); }
inline QString cannotCreateAgain() { return QStringLiteral("امكان ایجاد مجدد آن وجود ندارد"); }
inline QString notSaved() { return QStringLiteral("اطلاعات ثبت نشد"); }
inline QString createWord() { return QStringLiteral("ایجاد "); }
// Ends by saying that nothing was saved, which holds for create and rename, each a single
// transaction.
inline QString processErrorNotSaved() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }
inline QString noChangeRight() { return QStringLiteral("امكان حذف یا تغییر دادن اطلاعات\rبرای كاربر فعلی غیر فعال می باشد"); }
inline QString noGroupSelected() { return QStringLiteral("هیچ گروهی انتخاب نشده\rگروه مورد نظر را انتخاب كنید و مجدداسعی كنید"); }
inline QString manyGroupsSelected() { return QStringLiteral("بیش از یك گروه را انتخاب كرده اید\rلطفا یك گروه را انتخاب كنید و مجدداسعی كنید"); }
inline QString cannotRenameGroup() { return QStringLiteral("امكان تغییر دادن گروه انتخاب شده نمی باشد"); }
inline QString renameGroupCaption() { return QStringLiteral("تغییر گروه"); }
inline QString changeWord() { return QStringLiteral("تغییر "); }
// Stands between the old and the new name in the journal text of a rename, hence a space on both
// sides.
inline QString toWord() { return QStringLiteral(" به "); }
inline QString deleteGroupsQuestion() { return QStringLiteral("آیا گروه(های) انتخاب شده حذف شود؟"); }
inline QString deleteGroupsCaption() { return QStringLiteral("حذف گروه(ها)"); }
inline QString cannotDeleteGroup() { return QStringLiteral("امكان حذف گروه انتخاب شده نمی باشد"); }
inline QString deleteWord() { return QStringLiteral("حذف "); }
// Used by the delete command without the words "not saved", since other groups of the selection
// may already be deleted.
inline QString processErrorCr() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }

}  // namespace grouptext
