// The program's entry point: the shell runs the program with the subsystems
// the installers list.

#include "app/installers.h"
#include "shell/ui/program.h"

int main(int argc, char** argv) { return runProgram(argc, argv, installSubsystems); }
