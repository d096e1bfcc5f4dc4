// The program's entry point.

#include "shell/ui/program.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
