/*
 * Makes a child process ask Linux, before its program runs, for SIGKILL when its starter ends.
 */
#include "foundation/child_process.h"

#include <QProcess>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

void endWithStarter(QProcess& process) {
  const pid_t starter = ::getpid();
  process.setChildProcessModifier([starter] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A starter that died before prctl() took effect sends no signal, so the parent is compared.
    if (::getppid() != starter) ::_exit(127);
  });
}
